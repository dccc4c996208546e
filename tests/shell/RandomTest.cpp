// The game's random source: one seed gives one order, whatever else draws meanwhile.
#include "CPackPlayingCards.h"
#include "CPlayingCard.h"
#include "CRandom.h"
#include "CUtils.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QList<int> shuffled(int n)
{
    QList<int> values;
    for (int i = 0; i < n; ++i)
        values << i;
    CRandom::game().shuffle(values);
    return values;
}

// A recorded seed replays the same order on every platform and after every change of the
// code: the orders are pinned, not only compared between two runs.
TEST(RandomSource, AFixedSeedGivesAKnownOrder)
{
    struct Case
    {
        quint64 seed;
        QList<int> order;
    };
    const Case cases[] = {
        { 20260314, { 6, 1, 8, 5, 9, 4, 7, 3, 2, 0 } },
    };
    for (const Case &c : cases) {
        const CRandom::Scope seeded(c.seed);
        EXPECT_EQ(shuffled(10), c.order) << c.seed;
        CRandom::game().setSeed(c.seed);
        EXPECT_EQ(shuffled(10), c.order) << "the same seed again, " << c.seed;
    }
}

TEST(RandomSource, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers)
{
    auto draws = [](quint64 seed) {
        const CRandom::Scope seeded(seed);
        QStringList out;
        for (int i = 0; i < 40; ++i)
            out << QString::number(CRandom::game().irandom(36));
        CPackPlayingCards pack;
        pack.shuffle();
        out << pack.serialize();
        return out.join(' ');
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

// The display and the music draw from the general source; in one-thread mode they draw
// between the server's requests, on the worker at other moments. None of that may move a
// seeded game.
TEST(RandomSource, DrawsForTheDisplayDoNotShiftTheGame)
{
    QList<int> quiet, busy;
    {
        const CRandom::Scope seeded(99);
        for (int i = 0; i < 20; ++i)
            quiet << CRandom::game().irandom(1000);
    }
    {
        const CRandom::Scope seeded(99);
        for (int i = 0; i < 20; ++i) {
            CUtils::random();
            QList<int> songs{ 1, 2, 3, 4, 5, 6, 7, 8, 9 };
            CUtils::shuffle(songs);
            busy << CRandom::game().irandom(1000);
        }
    }
    EXPECT_EQ(quiet, busy);

    // Nor does seeding the general source seed the game.
    const CRandom::Scope seeded(99);
    CUtils::setSeed(5);
    QList<int> again;
    for (int i = 0; i < 20; ++i)
        again << CRandom::game().irandom(1000);
    EXPECT_EQ(again, quiet);
}

TEST(RandomSource, DrawsStayInRange)
{
    const CRandom::Scope seeded(42);
    QSet<int> seen;
    for (int i = 0; i < 400; ++i) {
        const double r = CRandom::game().random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const int v = CRandom::game().irandom(4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        EXPECT_EQ(CRandom::game().irandom(1), 0);
        EXPECT_EQ(CRandom::game().irandom(0), 0);
    }
    EXPECT_EQ(seen.size(), 4);
}

// The server's worker thread and the main thread may draw at once: every draw is whole,
// and two threads drawing under one seed share out exactly the one seeded sequence.
TEST(RandomSource, TwoThreadsShareOneSequence)
{
    constexpr int N = 2000;
    QList<std::uint64_t> expected;
    {
        const CRandom::Scope seeded(11);
        for (int i = 0; i < 2 * N; ++i)
            expected << CRandom::game().next();
    }
    const CRandom::Scope seeded(11);
    QList<std::uint64_t> mine, theirs;
    QThread *other = QThread::create([&theirs] {
        for (int i = 0; i < N; ++i)
            theirs << CRandom::game().next();
    });
    other->start();
    for (int i = 0; i < N; ++i)
        mine << CRandom::game().next();
    other->wait();
    delete other;
    QList<std::uint64_t> all = mine + theirs;
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

} // namespace
