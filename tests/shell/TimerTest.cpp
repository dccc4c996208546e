/*
 * Checks timers and the frame clock without real waiting. A test moves virtual time forward, and
 * due handlers run inside that call, so counts and recorded orders can be compared right after it.
 * Virtual time is shared by the whole process: the timer fixture switches it on and off around a
 * test, while the clock test holds a CClock::Scope for the same purpose.
 */
#include "CClock.h"
#include "CFrameClock.h"
#include "CTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <vector>

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { CTimer::useVirtualTime(true); }
    void TearDown() override { CTimer::useVirtualTime(false); }
};

TEST_F(TimerTest, StartingARunningTimerKeepsItsPhase)
{
    CTimer timer(1000);
    int ticks = 0;
    QObject::connect(&timer, &CTimer::timer, [&] { ++ticks; });
    timer.start();
    // 700 and 300 make one full period. Had the second start() begun a new one, the first tick
    // would come at 1700 and the count would still be 0.
    CTimer::advanceVirtualTime(700);
    timer.start(); // a poll asking for its timer again must not push the tick back
    CTimer::advanceVirtualTime(300);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(timer.running());
    CTimer::advanceVirtualTime(2000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, StopAndStartBeginANewPeriodAndStoppingTwiceIsHarmless)
{
    CTimer timer(1000);
    int ticks = 0;
    QObject::connect(&timer, &CTimer::timer, [&] { ++ticks; });
    timer.start();
    // Stopping drops the 900 already run. The new period needs its own 1000, so the next 900 bring
    // no tick and the last 100 do.
    CTimer::advanceVirtualTime(900);
    timer.stop();
    timer.stop();
    EXPECT_FALSE(timer.running());
    timer.start();
    CTimer::advanceVirtualTime(900);
    EXPECT_EQ(ticks, 0);
    CTimer::advanceVirtualTime(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, RepeatCountEndsWithCompleteAndDueTicksFireInTimeOrder)
{
    // The second argument limits the number of ticks. This timer fires at 300 and 600 and is then
    // complete, the other fires at 500 and 1000, which gives the mixed order expected below.
    CTimer limited(300, 2);
    CTimer other(500);
    std::vector<int> order;
    bool completed = false;
    QObject::connect(&limited, &CTimer::timer, [&] { order.push_back(300); });
    QObject::connect(&limited, &CTimer::timerComplete, [&] { completed = true; });
    QObject::connect(&other, &CTimer::timer, [&] { order.push_back(500); });
    // The clock goes on from earlier tests: measure from here.
    const qint64 start = CTimer::virtualNow();
    limited.start();
    other.start();
    CTimer::advanceVirtualTime(1100);
    EXPECT_EQ(order, (std::vector<int>{ 300, 500, 300, 500 }));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(limited.running());
    EXPECT_EQ(CTimer::virtualNow() - start, 1100);
}

TEST_F(TimerTest, HandlerMayStopOrDeleteTheTimer)
{
    auto *timer = new CTimer(100);
    int ticks = 0;
    QObject::connect(timer, &CTimer::timer, [&] {
        // The timer is deleted at 200 from inside its own signal, and the same advance then has to
        // run on to 1000 without touching it.
        if (++ticks == 2)
            delete timer;
    });
    timer->start();
    CTimer::advanceVirtualTime(1000);
    EXPECT_EQ(ticks, 2);

    bool fired = false;
    {
        QObject context;
        // The context dies at the end of this block, before the 50 have passed, and must take the
        // pending call with it.
        CTimer::singleShot(50, &context, [&] { fired = true; });
    }
    CTimer::advanceVirtualTime(100);
    EXPECT_FALSE(fired); // its context is gone

    QObject context;
    CTimer::singleShot(50, &context, [&] { fired = true; });
    CTimer::advanceVirtualTime(49);
    EXPECT_FALSE(fired);
    CTimer::advanceVirtualTime(1);
    EXPECT_TRUE(fired);

    // A call that deletes its own context takes the timer with it.
    auto *owner = new QObject;
    QPointer<QObject> ownerAlive(owner);
    CTimer::singleShot(10, owner, [&] { delete owner; });
    CTimer::advanceVirtualTime(10);
    EXPECT_TRUE(ownerAlive.isNull());
    // Runs outstanding deleteLater() calls now, so that objects left by the handlers go within
    // this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ClockTest, VirtualDatesCountFromTheScopesStartAndTheFrameClockKeepsSixtyFramesASecond)
{
    const QDateTime start(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    {
        const CClock::Scope time(start);
        EXPECT_EQ(CClock::nowUtc(), start);
        CFrameClock *frames = CFrameClock::instance();
        // The frame clock is a shared instance and may have counted before, so the test compares
        // differences.
        const int before = frames->frameCount();
        frames->start();
        // The last frame of a second falls due exactly at 1000, so one is still missing at 999. A
        // period of 1000/60 is not a whole number of milliseconds, and the full count shows that
        // rounding does not add up.
        CClock::advance(999);
        EXPECT_EQ(frames->frameCount() - before, CFrameClock::NOMINAL_FPS - 1);
        CClock::advance(1);
        EXPECT_EQ(frames->frameCount() - before, CFrameClock::NOMINAL_FPS);
        frames->stop();
        CClock::advance(1000);
        EXPECT_EQ(frames->frameCount() - before, CFrameClock::NOMINAL_FPS);
        EXPECT_EQ(CClock::nowUtc(), start.addMSecs(2000));
    }
    EXPECT_FALSE(CClock::isVirtual());
}
