#include "CCardsArray.h"
#include "CCardsList.h"
#include "CTreeCards.h"
#include "CUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <unordered_map>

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

// The memoised search as it first stood: the greatest length by (node, used cards), cut
// short only when every unused continuing card and one ending card fit. Exact, but on a
// hand whose longest chain falls short of that (a stop card no chain reaches) it visits
// every state; a reference for hands too large for the walker.
struct PreviousSearch
{
    const CTreeCards &tree;
    std::vector<std::uint64_t> next;
    std::uint64_t continuing = 0, ending = 0;
    std::unordered_map<std::uint64_t, int> memo;

    explicit PreviousSearch(const CTreeCards &t)
        : tree(t)
    {
        for (int i = 0; i < tree.countNodes(); ++i) {
            std::uint64_t mask = 0;
            for (const CTreeCardsNode *s : tree.nodeAt(i)->list())
                mask |= std::uint64_t(1) << s->index();
            next.push_back(mask);
            (tree.nodeAt(i)->isContinuing() ? continuing : ending) |= std::uint64_t(1) << i;
        }
    }
    int best(int v, std::uint64_t used)
    {
        if (!next[v])
            return 1;
        const std::uint64_t key = used | (std::uint64_t(v) << 58);
        if (auto it = memo.find(key); it != memo.end())
            return it->second;
        const int bound = 1 + std::popcount(continuing & ~used) + ((ending & ~used) ? 1 : 0);
        int length = 1;
        for (const CTreeCardsNode *s : tree.nodeAt(v)->list()) {
            const std::uint64_t bit = std::uint64_t(1) << s->index();
            if (used & bit)
                continue;
            length = std::max(length, 1 + best(s->index(), used | bit));
            if (length == bound)
                break;
        }
        memo.emplace(key, length);
        return length;
    }
    QString maxList(const CPlayingCard &c)
    {
        const CTreeCardsNode *start = tree.node(c);
        if (!start)
            return QString();
        int v = start->index();
        std::uint64_t used = std::uint64_t(1) << v;
        QStringList parts{ start->card().serialize() };
        for (int remaining = best(v, used); remaining > 1; --remaining) {
            for (const CTreeCardsNode *s : tree.nodeAt(v)->list()) {
                const std::uint64_t bit = std::uint64_t(1) << s->index();
                if (!(used & bit) && 1 + best(s->index(), used | bit) == remaining) {
                    v = s->index();
                    used |= bit;
                    parts << s->card().serialize();
                    break;
                }
            }
        }
        return parts.join(' ');
    }
};

// A two-seat hand by its shape: bit k of `continuing` holds the six, seven, eight or ace
// (k / 4) of suit k % 4, bit 16 the king of spades; bit s of `stops` a nine of suit s and
// bit 3 + s the king of suit s (clubs to hearts), which also follows the king of spades.
QString shapedHand(unsigned continuing, unsigned stops)
{
    const char ranks[] = { '6', '7', '8', 'E' };
    QStringList cards;
    for (int k = 0; k < 16; ++k)
        if (continuing >> k & 1)
            cards << QString("%1%2").arg(k % 4).arg(QChar(ranks[k / 4]));
    if (continuing >> 16 & 1)
        cards << "0D";
    for (int suit = 0; suit < 4; ++suit)
        if (stops >> suit & 1)
            cards << QString("%19").arg(suit);
    for (int suit = 1; suit < 4; ++suit)
        if (stops >> (3 + suit) & 1)
            cards << QString("%1D").arg(suit);
    return cards.join(' ');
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

// The hands that defeat a search cut short only by "every card fits": continuing cards of
// three suits with stop cards no chain reaches, the shapes that need the most states of
// all two-seat hands, and hands of up to 30 cards in two, three and four seats. Each
// card's chain is the previous search's, and the work stays within a thousand states.
TEST(ChainSearch, HardHandsGiveThePreviousSearchsChainsInFewStates)
{
    QList<QPair<QString, int>> hands;
    const QString threeSuits = "06 16 26 07 17 27 08 18 28 0E 1E 2E 0D";
    for (const QString &extra : { "3A", "39 3A 3B 3C", "39 3A 3B 3C 09 1A 2B", "3A 1B" })
        hands.append({ threeSuits + " " + extra, 2 });
    hands.append({ "06 16 26 07 17 08 18 28 0E 1E 2E 0D 3A", 2 });
    // The shapes that take the most states, found over every two-seat shape.
    for (const auto &[continuing, stops] :
        { std::pair{ 0x1ef1fu, 0x0eu }, { 0x12f2fu, 0x29u }, { 0x1bcbbu, 0x0au }, { 0x1ffffu, 0x7fu } })
        hands.append({ shapedHand(continuing, stops), 2 });
    std::mt19937 rng(24);
    QStringList deck;
    for (int suit = 0; suit < 4; ++suit)
        for (const char rank : QByteArray("6789ABCDE"))
            deck << QString("%1%2").arg(suit).arg(QChar(rank));
    for (int round = 0; round < 30; ++round) {
        QStringList pool = deck;
        std::shuffle(pool.begin(), pool.end(), rng);
        hands.append({ pool.mid(0, 20 + int(rng() % 11)).join(' '), 2 + round % 3 });
    }
    for (const auto &[cards, players] : hands) {
        const CTreeCards tree(hand(cards), players);
        PreviousSearch previous(tree);
        for (const QString &from : cards.split(' ')) {
            EXPECT_EQ(text(tree.maxList(card(from))), previous.maxList(card(from)))
                << cards.toStdString() << " from " << from.toStdString() << " players " << players;
        }
        EXPECT_LT(tree.memoSize(), 1024u) << cards.toStdString();
    }
    // The first of them is small enough for the full enumeration too.
    const CTreeCards tree(hand("06 16 07 17 08 18 0E 1E 0D 3A"), 2);
    for (const QString &from : { "06", "18", "0D", "3A" })
        EXPECT_EQ(text(tree.maxList(card(from))), text(exhaustiveMaxList(tree, card(from))))
            << from.toStdString();
}
