#include "CCardsArray.h"
#include "CCardsList.h"
#include "CTreeCards.h"
#include "CUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Cards by their two-character texts ("08" eight of spades, "3C" queen of hearts).
CPlayingCard card(const QString &text)
{
    CPlayingCard c;
    c.restore(text);
    return c;
}

CCardsArray hand(const QString &texts)
{
    CCardsArray array;
    for (const QString &t : texts.split(' ', Qt::SkipEmptyParts)) {
        const CPlayingCard c = card(t);
        array.put(c.rank(), c.suit());
    }
    return array;
}

QString text(const CCardsList &chain)
{
    QStringList parts;
    for (const CPlayingCard &c : chain.cards())
        parts << c.serialize();
    return parts.join(' ');
}

// The first longest chain of the full enumeration: the chain every decision must see.
CCardsList exhaustiveMaxList(const CTreeCards &tree, const CPlayingCard &c)
{
    CCardsList best;
    CTreeCardsNode *node = tree.node(c);
    if (!node)
        return best;
    QList<CCardsList> all;
    tree.createList(node, CCardsList(), all);
    for (const CCardsList &chain : all)
        if (chain.length() > best.length())
            best.clone(chain);
    return best;
}

// The same first longest chain by a plain depth-first walk over node indexes, without
// storing every chain: fast enough for hands whose chains number in the millions.
struct Walker
{
    const CTreeCards &tree;
    std::vector<int> path, best;
    std::uint64_t used = 0;

    void walk(int v)
    {
        path.push_back(v);
        used |= std::uint64_t(1) << v;
        bool followed = false;
        for (const CTreeCardsNode *s : tree.nodeAt(v)->list()) {
            if (used & (std::uint64_t(1) << s->index()))
                continue;
            followed = true;
            walk(s->index());
        }
        if (!followed && path.size() > best.size())
            best = path;
        used &= ~(std::uint64_t(1) << v);
        path.pop_back();
    }
};

QString walkerText(const CTreeCards &tree, const CPlayingCard &c)
{
    CTreeCardsNode *node = tree.node(c);
    if (!node)
        return QString();
    Walker w{ tree, {}, {}, 0 };
    w.walk(node->index());
    QStringList parts;
    for (int i : w.best)
        parts << tree.nodeAt(i)->card().serialize();
    return parts.join(' ');
}

} // namespace

TEST(ChainSearch, CardsArrayCountsAndGivesCards)
{
    CCardsArray array = hand("06 3C");
    EXPECT_EQ(array.account(), 2);
    EXPECT_TRUE(array.card(12, 3).has_value());
    EXPECT_FALSE(array.card(12, 2).has_value());
    array.remove(6, 0);
    EXPECT_EQ(array.account(), 1);
}

TEST(ChainSearch, CardsListKeepsOneOfEachAndSumsItsKeys)
{
    CCardsList list;
    list.put(card("07"));
    list.put(card("07"));
    list.put(card("0D"));
    list.put(card("2A"));
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(list.countTakes(), 2 + 5);
    EXPECT_EQ(list.countScores(), 4 + 10);
    CCardsList copy;
    copy.clone(list);
    EXPECT_TRUE(copy.isEqual(list));
    copy.remove(card("0D"));
    EXPECT_FALSE(copy.isEqual(list));
    EXPECT_FALSE(copy.isPresent(card("0D")));
}

TEST(ChainSearch, ChainsOfKnownHands)
{
    struct Case
    {
        const char *hand;
        int players;
        const char *from;
        const char *chain;
    };
    const Case cases[] = {
        { "08 06 38 3D", 3, "08", "08 38 3D" }, // eights refer to each other, the king ends
        { "08 06 38 3D", 3, "06", "06" }, // a six continues only with two players
        { "18 19", 3, "18", "18 19" }, { "18 19", 3, "19", "19" }, { "18 19", 2, "18", "18 19" },
        { "16 18 19", 2, "16", "16 18 19" }, // the first same-suit successor counting up
        { "0D 0E 3D", 2, "0E", "0E 0D 3D" }, // the king of spades continues with two
        { "0D 3D 38", 2, "0D", "0D 3D" }, // ... the king of hearts ends
        { "0D 0E", 3, "0D", "0D" }, { "2C", 2, "2C", "2C" }, // one card
        { "28 2C 29", 2, "28", "28 29" }, // equal lengths: the first found (9 before Q)
        { "18", 2, "08", "" }, // a card the hand lacks
    };
    for (const Case &c : cases) {
        const CTreeCards tree(hand(c.hand), c.players);
        EXPECT_EQ(text(tree.maxList(card(c.from))).toStdString(), c.chain) << c.hand << " from " << c.from;
        EXPECT_EQ(text(tree.maxList(card(c.from))), text(exhaustiveMaxList(tree, card(c.from)))) << c.hand;
    }
}

TEST(ChainSearch, EnumerationFollowsSuccessorOrder)
{
    const CTreeCards tree(hand("08 06 38 3D"), 3);
    QList<CCardsList> all;
    tree.createList(tree.node(card("08")), CCardsList(), all);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(text(all[0]), "08 38 3D");
    EXPECT_EQ(text(all[1]), "08 06");
    EXPECT_EQ(tree.maxList(card("08")).countScores(), 4);
}

// The memoised search must give the very chain of the full search, on random hands of up
// to 13 continuing cards (plus stop cards) in two and three seats.
TEST(ChainSearch, MemoisedSearchMatchesTheFullSearch)
{
    const QStringList continuing = { "06", "16", "26", "36", "07", "17", "27", "37", "08", "18", "28", "38",
        "0E", "1E", "2E", "3E", "0D" };
    const QStringList stops = { "09", "1A", "2B", "3C", "1D", "29", "0C", "3A" };
    std::mt19937 rng(20261227);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        QStringList pool = continuing;
        std::shuffle(pool.begin(), pool.end(), rng);
        const int countContinuing = 1 + static_cast<int>(rng() % 13);
        QStringList cards = pool.mid(0, countContinuing);
        QStringList stopPool = stops;
        std::shuffle(stopPool.begin(), stopPool.end(), rng);
        cards += stopPool.mid(0, static_cast<int>(rng() % 4));
        const int players = (round % 2) ? 2 : 3;
        const CTreeCards tree(hand(cards.join(' ')), players);
        for (const QString &from : cards) {
            const QString memo = text(tree.maxList(card(from)));
            EXPECT_EQ(memo, walkerText(tree, card(from)))
                << cards.join(' ').toStdString() << " from " << from.toStdString() << " players " << players;
            if (countContinuing <= 6) {
                EXPECT_EQ(memo, text(exhaustiveMaxList(tree, card(from))));
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 300);
}

TEST(ChainSearch, WholeContinuingHandStaysSmall)
{
    const CTreeCards tree(hand("06 16 26 36 07 17 27 37 08 18 28 38 0E 1E 2E 3E 0D 09 1A 3C"), 2);
    for (int i = 0; i < tree.countNodes(); ++i) {
        const CCardsList chain = tree.maxList(tree.nodeAt(i)->card());
        if (tree.nodeAt(i)->isContinuing()) {
            EXPECT_EQ(chain.length(), 18);
        }
        EXPECT_LT(tree.memoSize(), 100000u);
    }
}
