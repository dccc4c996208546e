/*
 * Tests a registry of timers, looked up by number, that passes their ticks on as its own signals.
 * The fixture switches timers to virtual time and records eventID at each changed notice; tests
 * then advance the clock and compare the recorded ids. The id belongs to the notice being
 * delivered, so handlers read it while they run.
 */
#include "CTimerManager.h"

#include <gtest/gtest.h>

namespace {
class TimerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTimer::useVirtualTime(true);
        QObject::connect(&timers, &CTimerManager::changed, [this] { ids.append(timers.eventID()); });
    }
    // Virtual time is a static setting, so it is switched off again to keep it from reaching other
    // tests in the process.
    void TearDown() override { CTimer::useVirtualTime(false); }

    CTimerManager timers;
    QList<int> ids;
};

TEST_F(TimerManagerTest, AddReturnsTheRegisteredTimerUnchanged)
{
    CTimer *first = timers.add(7, 500, true);
    // The id is already registered, so the new delay and start flag are ignored.
    CTimer *again = timers.add(7, 2000, false);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->delay(), 500);
    EXPECT_TRUE(first->running());
    EXPECT_EQ(first->id.toInt(), 7);
    EXPECT_EQ(first->data.toMap().value("manager").value<QObject *>(), &timers);

    CTimer *plain = timers.add(8);
    EXPECT_EQ(plain->delay(), 1000);
    EXPECT_FALSE(plain->running());
    EXPECT_EQ(timers.timer(8), plain);
    EXPECT_EQ(timers.timer(9), nullptr);
}

TEST_F(TimerManagerTest, EveryTickRaisesOneNoticeWithItsTimersId)
{
    QList<CTimer *> ticks;
    QObject::connect(&timers, &CTimerManager::timerTick, [&](CTimer *t) { ticks.append(t); });
    timers.add(101, 1000, true);
    timers.add(104, 5000, true);
    CTimer *busy = timers.add(105, 1000, true);
    busy->busy = true;

    CTimer::advanceVirtualTime(1000);
    EXPECT_EQ(ids, (QList<int>{ 101, 105 })) << "ticks due together raise one notice each, a busy timer too";
    CTimer::advanceVirtualTime(4000);
    // The first step gave 2 notices. The next 4000 bring four ticks each from 101 and 105 and one
    // from 104, making 11.
    EXPECT_EQ(ids.size(), 2 + 4 * 2 + 1);
    // Timers due at the same moment are heard in the order they were added.
    EXPECT_EQ(ids.mid(ids.size() - 3), (QList<int>{ 101, 104, 105 }));
    EXPECT_EQ(ticks.size(), ids.size());
    EXPECT_EQ(ticks[ids.size() - 2], timers.timer(104));
}

TEST_F(TimerManagerTest, AnOwnerMayStopATimerFromItsHandler)
{
    CTimer *poll = timers.add(102, 1000, true);
    QObject::connect(&timers, &CTimerManager::changed, [&] {
        if (timers.eventID() == 102)
            timers.timer(102)->stop();
    });
    CTimer::advanceVirtualTime(3000);
    // Three intervals pass, but stopping inside the first notice prevents the other two.
    EXPECT_EQ(ids, QList<int>{ 102 });
    EXPECT_FALSE(poll->running());
}

TEST_F(TimerManagerTest, ARemovedTimerKeepsTickingUnheard)
{
    CTimer *old = timers.add(7, 100, true);
    int oldTicks = 0;
    QObject::connect(old, &CTimer::timer, [&] { ++oldTicks; });
    // Removing forgets the timer without stopping or deleting it; an unknown id such as 42 is
    // ignored.
    timers.remove(7);
    timers.remove(42);
    EXPECT_EQ(timers.timer(7), nullptr);

    CTimer::advanceVirtualTime(300);
    EXPECT_EQ(oldTicks, 3);
    EXPECT_TRUE(ids.isEmpty());

    CTimer *fresh = timers.add(7, 100, true);
    EXPECT_NE(fresh, old);
    CTimer::advanceVirtualTime(100);
    // Both timers tick here, yet just the new one is heard.
    EXPECT_EQ(ids, QList<int>{ 7 });
}
} // namespace
