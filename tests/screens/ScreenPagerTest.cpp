// The pager of the one-entry-at-a-time lobby screens: moves at the ends of lists of 0, 1
// and 3 entries, and new lists that keep or lose the entry shown.
#include "CScreenPager.h"

#include <gtest/gtest.h>

namespace {

// One run of the pager: load the list, play the moves, then compare everything it answers.
struct Move
{
    const char *name;
    QList<int> ids;
    QString moves; // 'n' next, 'p' previous
    // Counts from zero, while the counter text counts from one: index 1 of three reads "2/3".
    int index;
    // Zero stands for no entry, as with the empty list, so zero cannot serve as a real ID in these
    // tables.
    int shownID;
    bool hasPrev;
    bool hasNext;
    const char *counter;
};

class PagerMoves : public ::testing::TestWithParam<Move>
{
};

TEST_P(PagerMoves, StopAtTheEndsAndCountFromOne)
{
    const Move &m = GetParam();
    CScreenPager pager;
    pager.setIDs(m.ids);
    // Moves beyond an end are ignored and not saved up: after "nnnn" on three entries the index is
    // 2, and "nppp" stops at 0.
    for (QChar c : m.moves)
        c == u'n' ? pager.next() : pager.prev();
    EXPECT_EQ(pager.index(), m.index);
    EXPECT_EQ(pager.shownID(), m.shownID);
    EXPECT_EQ(pager.hasPrev(), m.hasPrev);
    EXPECT_EQ(pager.hasNext(), m.hasNext);
    EXPECT_EQ(pager.counterText(), QString::fromLatin1(m.counter));
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Lists, PagerMoves,
    ::testing::Values(Move{ "empty", {}, "", 0, 0, false, false, "" },
        Move{ "emptyMoved", {}, "npn", 0, 0, false, false, "" },
        Move{ "one", { 7 }, "", 0, 7, false, false, "1/1" },
        Move{ "oneMoved", { 7 }, "nnp", 0, 7, false, false, "1/1" },
        Move{ "threeFirst", { 5, 6, 9 }, "", 0, 5, false, true, "1/3" },
        Move{ "threeSecond", { 5, 6, 9 }, "n", 1, 6, true, true, "2/3" },
        Move{ "threeLast", { 5, 6, 9 }, "nn", 2, 9, true, false, "3/3" },
        Move{ "threePastTheEnd", { 5, 6, 9 }, "nnnn", 2, 9, true, false, "3/3" },
        Move{ "threeBackPastTheStart", { 5, 6, 9 }, "nppp", 0, 5, false, true, "1/3" }),
    [](const auto &info) { return std::string(info.param.name); });

struct Replacement
{
    const char *name;
    QList<QList<int>> lists; // given in turn; the pager moves to showFirst after the first
    // Zero leaves the pager on the first entry.
    int showFirst;
    bool kept; // what the last setIDs answers
    int index;
    // Parts from shownID when the list is empty: 2 is still remembered while 0 is shown.
    int rememberedID;
    int shownID;
};

class PagerReplacements : public ::testing::TestWithParam<Replacement>
{
};

TEST_P(PagerReplacements, KeepTheShownIDWhereItStillStands)
{
    const Replacement &r = GetParam();
    CScreenPager pager;
    bool kept = false;
    for (int i = 0; i < r.lists.size(); ++i) {
        // Overwritten on each turn, so only the answer for the last list is compared.
        kept = pager.setIDs(r.lists.at(i));
        if (i == 0 && r.showFirst) {
            ASSERT_TRUE(pager.showID(r.showFirst));
        }
    }
    EXPECT_EQ(kept, r.kept);
    EXPECT_EQ(pager.index(), r.index);
    EXPECT_EQ(pager.rememberedID(), r.rememberedID);
    EXPECT_EQ(pager.shownID(), r.shownID);
}

// In "shownMovesDown" ID 4 goes from index 0 to index 3 and is followed there. In
// "emptyThenOthersGivesFirst" the remembered 2 is missing from the new list, so 1 is both shown
// and remembered. A first list has nothing to keep and answers false.
INSTANTIATE_TEST_SUITE_P(Lists, PagerReplacements,
    ::testing::Values(Replacement{ "firstListShowsItsFirst", { { 4, 2, 8 } }, 0, false, 0, 4, 4 },
        Replacement{ "shownMovesUp", { { 4, 2, 8 }, { 8, 4 } }, 8, true, 0, 8, 8 },
        Replacement{ "shownMovesDown", { { 4, 2, 8 }, { 1, 3, 5, 4 } }, 4, true, 3, 4, 4 },
        Replacement{ "shownGoneGivesFirst", { { 4, 2, 8 }, { 9, 8 } }, 2, false, 0, 9, 9 },
        Replacement{ "emptyKeepsRemembered", { { 4, 2, 8 }, {} }, 2, false, 0, 2, 0 },
        Replacement{ "rememberedOutlivesEmpty", { { 4, 2, 8 }, {}, { 1, 2 } }, 2, true, 1, 2, 2 },
        Replacement{ "emptyThenOthersGivesFirst", { { 4, 2, 8 }, {}, { 1, 3 } }, 2, false, 0, 1, 1 },
        Replacement{ "neverShownStaysZero", { {}, {} }, 0, false, 0, 0, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenPager, ShowIDOfAnAbsentEntryChangesNothing)
{
    CScreenPager pager;
    pager.setIDs({ 3, 4 });
    // Steps off the first entry, so a refused showID that reset the pager would be noticed.
    pager.next();
    EXPECT_FALSE(pager.showID(99));
    EXPECT_EQ(pager.index(), 1);
    EXPECT_EQ(pager.rememberedID(), 4);
}

} // namespace
