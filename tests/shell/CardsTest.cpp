/*
 * Pins down the rules of single cards, packs and the table pile, mostly by comparing their
 * serialized texts, since these show the whole state at once. Cards are written as two characters,
 * suit then rank; a pack adds a flag to each card and one trump character at the end. The tests
 * move from the single card to the pack built of such cards and then to the pile they are laid on.
 * Shuffles run under a fixed seed, so their results can be repeated.
 */
#include "CGameDesktop.h"
#include "CGamePackPlayingCards.h"
#include "CGamePlayingCard.h"
#include "CPackPlayingCards.h"
#include "CPlayingCard.h"
#include "CRandom.h"
#include "CUtils.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using C = CPlayingCard;

// Goes through restore, which has no range test, so unlike the constructor it can also make cards
// such as FE that lie outside the known suits and ranks.
CPlayingCard card(const char *text)
{
    CPlayingCard c;
    c.restore(QString::fromLatin1(text));
    return c;
}

// The pile's cards as one text, bottom first.
QString pileText(const CGameDesktop &pile)
{
    QStringList texts;
    for (const CPlayingCard &c : pile.cards())
        texts << c.serialize();
    return texts.join(' ');
}

} // namespace

TEST(PlayingCard, TextHashAndEmptinessOfEveryKindOfCard)
{
    struct Case
    {
        int rank, suit;
        const char *text;
        int hash;
        bool empty;
    };
    // The hash is 15 * suit + rank, with ten to ace as 10 to 14: the jack of diamonds is 2 * 15 +
    // 11 = 41. Rank 15 or suit 4 makes the constructor leave the card empty with hash 0. Rank 0
    // with a valid suit is empty too but keeps the suit, so its hash is 3 * 15 + 0 = 45 while its
    // text is 00.
    const Case cases[] = {
        { C::RANK_NONE, C::SUIT_UNKNOWN, "00", 0, true },
        { C::RANK_6, C::SUIT_SPADE, "06", 6, false },
        { C::RANK_A, C::SUIT_SPADE, "0E", 14, false },
        { C::RANK_6, C::SUIT_CLUB, "16", 21, false },
        { C::RANK_10, C::SUIT_DIAMOND, "2A", 40, false },
        { C::RANK_J, C::SUIT_DIAMOND, "2B", 41, false },
        { C::RANK_Q, C::SUIT_HEART, "3C", 57, false },
        { C::RANK_A, C::SUIT_HEART, "3E", 59, false },
        { 15, C::SUIT_SPADE, "00", 0, true },
        { C::RANK_6, 4, "00", 0, true },
        { C::RANK_NONE, C::SUIT_HEART, "00", 45, true },
    };
    for (const Case &c : cases) {
        const CPlayingCard made(c.rank, c.suit);
        EXPECT_EQ(made.serialize(), QLatin1String(c.text)) << c.rank << "/" << c.suit;
        EXPECT_EQ(made.hash(), c.hash) << c.text;
        EXPECT_EQ(made.isEmpty(), c.empty) << c.text;
        // Empty cards are left out of the way back: text 00 has lost the suit that the last row
        // still holds.
        if (!c.empty) {
            const CPlayingCardPtr back = CPlayingCard::makeInstanceFromHash(c.hash);
            EXPECT_TRUE(back->isEqual(made)) << c.text;
            EXPECT_TRUE(card(c.text).isEqual(made)) << c.text;
        }
    }
}

TEST(PlayingCard, RestoreReadsOnlyTwoKnownCharacters)
{
    struct Case
    {
        const char *text;
        int rank, suit;
    };
    const Case cases[] = {
        { "0E", C::RANK_A, C::SUIT_SPADE }, { "3C", C::RANK_Q, C::SUIT_HEART }, { "00", 0, -1 },
        { "3c", 0, -1 }, // lower-case counts as 0: rank 0 is the empty card
        { "0", 0, -1 }, { "3C2", 0, -1 }, { "", 0, -1 },
        { "x6", C::RANK_6, 0 }, // an unknown suit character counts as 0
        { "FE", C::RANK_A, 15 }, // taken as read, no range test
    };
    for (const Case &c : cases) {
        // Starts as a real card, so a text that is refused must be seen to empty it, not merely to
        // leave it alone.
        CPlayingCard parsed(C::RANK_K, C::SUIT_CLUB);
        parsed.restore(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.rank(), c.rank) << c.text;
        EXPECT_EQ(parsed.suit(), c.suit) << c.text;
    }
}

// restore accepts these texts and serialize gives them back unchanged, so tableIndex has to do the
// range test. 3F would come to 3 * 15 + 15 = 60, one past 59, the index of the ace of hearts; 4E
// would come to 74.
TEST(PlayingCard, OutOfRangeCardNeverIndexesOutsideTheTable)
{
    const char *texts[] = { "FE", "4E", "3F", "FF" };
    for (const char *t : texts) {
        const CPlayingCard c = card(t);
        EXPECT_EQ(c.tableIndex(), -1) << t;
        EXPECT_EQ(c.serialize(), QLatin1String(t)) << t;
    }
    EXPECT_EQ(card("3E").tableIndex(), 59);
    EXPECT_EQ(card("06").tableIndex(), 6);
}

TEST(PlayingCard, HashSetter)
{
    struct Case
    {
        int value, rank, suit;
    };
    // Values outside 0 to 59 empty the card, and so do 15 and 30, which divide into a valid suit
    // but rank 0. The target starts as the nine of clubs, hash 24, so none of the rows is the case
    // of an unchanged hash tested below.
    const Case cases[] = {
        { 41, C::RANK_J, C::SUIT_DIAMOND },
        { 59, C::RANK_A, C::SUIT_HEART },
        { 60, 0, -1 },
        { -1, 0, -1 },
        { 30, 0, -1 },
        { 15, 0, -1 },
        { 0, 0, -1 },
        { 1000, 0, -1 },
        { 6, C::RANK_6, C::SUIT_SPADE },
    };
    for (const Case &c : cases) {
        CPlayingCard target(C::RANK_9, C::SUIT_CLUB);
        target.setHash(c.value);
        EXPECT_EQ(target.rank(), c.rank) << c.value;
        EXPECT_EQ(target.suit(), c.suit) << c.value;
    }
    // The same hash changes nothing: a hand card built as rank 0 suit 0 keeps its suit.
    CGamePlayingCard blank;
    blank.setHash(0);
    EXPECT_EQ(blank.suit(), C::SUIT_SPADE);
    EXPECT_TRUE(blank.isEmpty());
}

// A refused setCard keeps the old card, where a refused setHash empties it. Bad ranks and bad
// suits are tried one after the other, and 18 must survive all three calls.
TEST(PlayingCard, SetCardRefusesOutOfRangeValues)
{
    CPlayingCard c(C::RANK_8, C::SUIT_CLUB);
    c.setCard(15, 0);
    c.setCard(9, 4);
    c.setCard(9, -2);
    EXPECT_EQ(c.serialize(), "18");
    c.setCard(C::RANK_K, C::SUIT_SPADE);
    EXPECT_EQ(c.serialize(), "0D");
    CPlayingCard copy;
    copy.cloneCard(c);
    EXPECT_TRUE(copy.isEqual(c));
    // The cast gives the null a pointer type, so that the overload taking a pointer is chosen.
    EXPECT_FALSE(copy.isEqual(static_cast<const CPlayingCard *>(nullptr)));
}

TEST(GamePlayingCard, TextRoundTripAndTolerantRestore)
{
    CGamePlayingCard c(C::RANK_Q, C::SUIT_HEART, false, true);
    c.setHide(true);
    EXPECT_EQ(c.serialize(), R"({"card":"3C","selected":false,"enabled":true,"hide":true})");

    CGamePlayingCard back;
    back.restore(c.serialize());
    EXPECT_EQ(back.serialize(), c.serialize());

    // Text that is not JSON changes nothing, so the card still holds 3C with its flags.
    back.restore("not json");
    EXPECT_EQ(back.serialize(), c.serialize());

    // In a valid object a missing flag counts as false: enabled and hide were both true before
    // this call and are now off.
    back.restore(R"({"card":"0E"})");
    EXPECT_EQ(back.serialize(), R"({"card":"0E","selected":false,"enabled":false,"hide":false})");

    const CGamePlayingCard blank;
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_EQ(blank.hash(), 0);
    EXPECT_EQ(blank.serialize(), R"({"card":"00","selected":false,"enabled":false,"hide":false})");
}

TEST(PackPlayingCards, BuildsInSuitAndRankOrderAndRefusesOtherSizes)
{
    const CPackPlayingCards pack;
    ASSERT_TRUE(pack.isValid());
    EXPECT_EQ(pack.size(), 36);
    EXPECT_EQ(pack.count(), 36);
    const QString text = pack.serialize();
    // 36 entries of three characters, two for the card and one flag, plus the trump character: 36
    // * 3 + 1 = 109. Flag 2 marks a card that can be drawn, so the text ends in 3D2, 3E2 and a
    // trump character of 0.
    EXPECT_EQ(text.size(), 109);
    EXPECT_TRUE(text.startsWith("062072082092"));
    EXPECT_TRUE(text.endsWith("3D23E20"));
    // Each suit has nine cards, six to ace, so index 9 is the first club, and the queen of hearts
    // lies at 3 * 9 + 6 = 33.
    EXPECT_EQ(pack.peekCard(9)->serialize(), "16");
    EXPECT_EQ(pack.peekCard(36), nullptr);
    EXPECT_EQ(pack.peekCard(-1), nullptr);
    EXPECT_EQ(pack.indexOf(CPlayingCard(C::RANK_Q, C::SUIT_HEART)), 33);

    for (int size : { 52, 54 }) {
        const CPackPlayingCards big(size);
        EXPECT_TRUE(big.isValid());
        EXPECT_EQ(big.size(), size);
        // Starts with 36 cards and takes its new size from the length of the text, 157 characters
        // for 52 cards and 163 for 54.
        CPackPlayingCards restored;
        restored.restore(big.serialize());
        EXPECT_EQ(restored.size(), size);
        EXPECT_EQ(restored.serialize(), big.serialize());
    }
    for (int size : { 0, 35, 37, 104 }) {
        const CPackPlayingCards bad(size);
        EXPECT_FALSE(bad.isValid()) << size;
        EXPECT_EQ(bad.errorString(), "PackSizeNotSupported");
    }
}

// Follows the flag of a card through a game: 2 while it can be drawn, 1 once it is in play, 0 as a
// discard. count tells only how many can be drawn, so it stays 0 when a card is discarded and
// rises again with the next shuffle.
TEST(PackPlayingCards, LifecycleDrawDiscardAndShuffles)
{
    const CRandom::Scope seeded(20261227);
    CPackPlayingCards pack;
    pack.shuffle();
    QString text = pack.serialize();
    ASSERT_EQ(text.size(), 109);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(text.at(3 * i + 2), QLatin1Char('2')) << i;
    EXPECT_EQ(text.back(), QLatin1Char('0'));

    // Draws come in list order and mark the entry used and disabled.
    const CPlayingCardPtr first = pack.peekCard(0);
    const CPlayingCardPtr drawn = pack.popCard();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->isEqual(*first));
    EXPECT_EQ(pack.serialize().mid(0, 3), first->serialize() + "1");
    EXPECT_EQ(pack.count(), 35);

    QList<CPlayingCardPtr> hands{ drawn };
    // popCard returns null once nothing can be drawn, which ends the loop. The card drawn above is
    // already in the list, so it must reach 36.
    while (const CPlayingCardPtr c = pack.popCard())
        hands << c;
    EXPECT_EQ(hands.size(), 36);
    EXPECT_EQ(pack.count(), 0);
    EXPECT_EQ(pack.popCard(), nullptr);
    QSet<int> hashes;
    for (const CPlayingCardPtr &c : hands)
        hashes.insert(c->hash());
    EXPECT_EQ(hashes.size(), 36);

    // A card back from the pile becomes a discard: still not drawable.
    pack.pushCard(hands.at(5));
    // A null pointer and a two, which a pack of 36 does not have, are both ignored.
    pack.pushCard(CPlayingCardPtr());
    pack.pushCard(CPlayingCard(C::RANK_2, C::SUIT_SPADE));
    EXPECT_EQ(pack.count(), 0);
    const int discard = pack.indexOf(*hands.at(5));
    EXPECT_EQ(pack.serialize().at(3 * discard + 2), QLatin1Char('0'));

    // A soft shuffle makes it drawable again; the cards in hands stay used.
    pack.shuffle(true);
    EXPECT_EQ(pack.count(), 1);
    const CPlayingCardPtr again = pack.popCard();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEqual(*hands.at(5)));
    // With the only free card drawn again, every entry must be in use. Asking by index over the
    // whole pack makes the check independent of the order the shuffle left.
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE(pack.isUsed(i)) << i;

    // A hard shuffle brings everything back.
    pack.setTrumpCardEnabled(true);
    pack.shuffle();
    EXPECT_EQ(pack.count(), 36);
    EXPECT_FALSE(pack.trumpCardEnabled());
}

TEST(PackPlayingCards, ShuffleOrderFollowsTheSeed)
{
    auto order = [](quint64 seed) {
        // The scope is opened anew in each call, so both runs with seed 7 start from the same
        // point.
        const CRandom::Scope seeded(seed);
        CPackPlayingCards pack;
        pack.shuffle();
        return pack.serialize();
    };
    const QString a = order(7), b = order(7), c = order(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Rules out a shuffle that leaves the pack in its built order, which would also pass the first
    // check.
    EXPECT_NE(a, CPackPlayingCards().serialize());
}

// A recorded seed must replay the same deal on every platform and after every change of
// the code: the order is pinned, not only compared between two runs.
TEST(PackPlayingCards, AFixedSeedGivesAKnownOrder)
{
    const CRandom::Scope seeded(20260314);
    CPackPlayingCards pack;
    pack.shuffle();
    QStringList drawn;
    for (int i = 0; i < 8; ++i)
        drawn << pack.popCard()->cardText();
    EXPECT_EQ(drawn.join(' '), "18 0A 1D 3E 36 3C 2A 17");

    // Seeded again right before the list is shuffled, so its expected order does not hang on how
    // many random numbers the pack used.
    CUtils::setSeed(20260314);
    QList<int> values{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    CUtils::shuffle(values);
    EXPECT_EQ(values, (QList<int>{ 6, 1, 8, 5, 9, 4, 7, 3, 2, 0 }));
}

TEST(PackPlayingCards, RestoreByLengthFlagsAndTrumpCharacter)
{
    CPackPlayingCards source;
    source.popCard(); // 06 in play
    QString text = source.serialize();

    CPackPlayingCards pack;
    pack.restore(text);
    EXPECT_EQ(pack.serialize(), text);
    EXPECT_EQ(pack.count(), 35);

    // 110 characters: 36 entries, trump at 108.
    CPackPlayingCards longer;
    QString withExtra = text;
    // Index 108 is 36 * 3, the place right after the last entry. The ninth digit appended behind
    // it brings the length to 110 and must be ignored.
    withExtra[108] = QLatin1Char('1');
    longer.restore(withExtra + "9");
    EXPECT_EQ(longer.size(), 36);
    EXPECT_TRUE(longer.trumpCardEnabled());
    // With the trump character on, the trump card is 3E, the last entry of this unshuffled pack. A
    // new pack has it off and answers with the empty 00, as the end of the test shows.
    EXPECT_EQ(longer.trumpCard().serialize(), "3E");

    // Non-digit flag: neither used nor enabled; non-digit trump character: on.
    QString odd = text;
    // Entry i has its flag at 3 * i + 2, so index 2 belongs to the first card and index 5, used
    // below, to the second.
    odd[2] = QLatin1Char('x');
    odd[108] = QLatin1Char('z');
    CPackPlayingCards oddPack;
    oddPack.restore(odd);
    EXPECT_FALSE(oddPack.isUsed(0));
    EXPECT_FALSE(oddPack.isEnabled(0));
    EXPECT_TRUE(oddPack.trumpCardEnabled());

    // Flag 3 reads as used and enabled.
    QString both = text;
    // The flag is a sum of bits, 1 for used and 2 for enabled, so 3 sets both.
    both[5] = QLatin1Char('3');
    CPackPlayingCards bothPack;
    bothPack.restore(both);
    EXPECT_TRUE(bothPack.isUsed(1));
    EXPECT_TRUE(bothPack.isEnabled(1));

    // Other lengths leave the pack unchanged.
    for (const QString &bad : { text.left(100), QString(), QString("0") }) {
        CPackPlayingCards kept;
        // One card is drawn first, so that a restore which wrongly reset the pack to a new one
        // would show in the text.
        kept.popCard();
        const QString before = kept.serialize();
        kept.restore(bad);
        EXPECT_EQ(kept.serialize(), before);
    }
    EXPECT_EQ(CPackPlayingCards().trumpCard().serialize(), "00");
}

// A card may be laid when it is a queen, has the rank of the top card or has the suit in force.
// That suit can differ from the top card's: after 16 and 3C it is still clubs, so 1A goes on the
// queen of hearts while 2A matches neither suit nor rank.
TEST(GameDesktop, LayingRules)
{
    struct Step
    {
        const char *card;
        bool laid;
        int suitAfter;
        const char *fell; // "" when nothing fell off
        const char *pile;
    };
    // One pile through a run of moves; each step starts from the state the previous left.
    const Step steps[] = {
        { "16", true, C::SUIT_CLUB, "", "16" }, // empty pile: anything, sets suit
        { "3C", true, C::SUIT_CLUB, "", "16 3C" }, // queen on anything, suit stays
        { "2A", false, C::SUIT_CLUB, "", "16 3C" }, // other rank, other suit: refused
        { "1A", true, C::SUIT_CLUB, "", "16 3C 1A" }, // suit in force
        { "3A", true, C::SUIT_HEART, "", "16 3C 1A 3A" }, // same rank as the top
        { "39", true, C::SUIT_HEART, "16", "3C 1A 3A 39" }, // fifth card pushes the bottom off
        { "0C", true, C::SUIT_HEART, "3C", "1A 3A 39 0C" },
    };
    CGameDesktop pile;
    EXPECT_EQ(pile.suit(), C::SUIT_UNKNOWN);
    EXPECT_EQ(pile.top(), nullptr);
    for (const Step &s : steps) {
        const CPlayingCard c = card(s.card);
        // Asked before putCard, which changes the pile. putCard returns null both for a refused
        // card and when nothing fell off, so only the pile text tells the two apart.
        EXPECT_EQ(pile.isCanGo(c), s.laid) << s.card;
        const CPlayingCardPtr fell = pile.putCard(c);
        EXPECT_EQ(fell ? fell->serialize() : QString(), QLatin1String(s.fell)) << s.card;
        EXPECT_EQ(pile.suit(), s.suitAfter) << s.card;
        EXPECT_EQ(pileText(pile), QLatin1String(s.pile)) << s.card;
    }
    EXPECT_EQ(pile.top()->serialize(), "0C");
    EXPECT_EQ(pile.putCard(CPlayingCardPtr()), nullptr);

    // cleanup removes the cards but keeps the suit in force.
    pile.cleanup();
    EXPECT_TRUE(pile.cards().isEmpty());
    EXPECT_EQ(pile.suit(), C::SUIT_HEART);
}

TEST(GameDesktop, TextRoundTripKeepsMoreThanDeepCards)
{
    CGameDesktop pile;
    pile.putCard(card("06"));
    pile.putCard(card("3C"));
    // The bar between the cards is written as a JSON escape; restore also reads it plain, as the
    // next text shows.
    EXPECT_EQ(pile.serialize(), R"({"suit":0,"cards":"06\u007c3C"})");

    CGameDesktop back;
    // Laying cards keeps at most four, but restore does not trim: all six stay.
    back.restore(R"({"suit":2,"cards":"06|07|08|09|0A|2A"})");
    EXPECT_EQ(back.cards().size(), 6);
    EXPECT_EQ(back.suit(), 2);
    EXPECT_EQ(back.top()->serialize(), "2A");

    back.restore("garbage");
    EXPECT_EQ(back.cards().size(), 6);
    back.restore(R"({"suit":1})"); // no cards text: suit taken, cards kept
    EXPECT_EQ(back.suit(), 1);
    EXPECT_EQ(back.cards().size(), 6);
    // An empty cards text clears the pile, unlike a missing one.
    back.restore(R"({"suit":-1,"cards":""})");
    EXPECT_TRUE(back.cards().isEmpty());
    EXPECT_EQ(back.serialize(), R"({"suit":-1,"cards":""})");
}

TEST(GamePackPlayingCards, SizeText)
{
    CGamePackPlayingCards pack;
    EXPECT_EQ(pack.serialize(), R"({"size":36})");
    // Any size in the text is taken as it stands here, even 12, which is not among the sizes the
    // full pack is shown to accept.
    pack.restore(R"({"size":12})");
    EXPECT_EQ(pack.size(), 12);
    // Valid JSON, but an array and not an object, so the size stays 12.
    pack.restore("[1]");
    EXPECT_EQ(pack.size(), 12);
}
