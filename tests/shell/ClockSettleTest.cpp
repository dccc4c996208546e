// Settling the program's clock with a second thread taking part: whatever that thread does
// on its own event loop meanwhile must still be handed over before settling ends.
#include "CClock.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

TEST(ClockSettle, WorkLeftByAZeroDelayCallThatAnotherThreadRanOnItsOwnIsStillTaken)
{
    const CClock::Scope time;
    QThread worker;
    worker.start();
    QObject workerSide;
    workerSide.moveToThread(&worker);
    QObject mainSide;

    // 1: left by the worker's zero-delay call; 2: taken over by the main side.
    std::atomic<int> box{ 0 };
    QSemaphore go;
    bool firstTurn = true;
    bool waited = false;

    // Asked first: its first turn lets the worker go on; later turns take what was left.
    const quint64 taker = CClock::addSettler(&mainSide, [&] {
        if (firstTurn) {
            firstTurn = false;
            go.release();
            return false;
        }
        int left = 1;
        return box.compare_exchange_strong(left, 2);
    });
    const quint64 workerIdle = CClock::addSettler(&workerSide, [] { return false; });
    // Asked last: a slow side, done only once the worker's loop has run the call.
    const quint64 slow = CClock::addSettler(&mainSide, [&] {
        if (!waited) {
            waited = true;
            QMetaObject::invokeMethod(
                &workerSide, [] {}, Qt::BlockingQueuedConnection);
        }
        return false;
    });

    // Work the worker's loop takes by itself, as it takes a channel message: once the
    // main side has had its first turn it posts a zero-delay call on its own thread.
    QMetaObject::invokeMethod(
        &workerSide,
        [&] {
            go.acquire();
            CClock::post(&workerSide, [&] { box = 1; });
        },
        Qt::QueuedConnection);

    CClock::settle();
    EXPECT_EQ(box, 2);

    CClock::removeSettler(taker);
    CClock::removeSettler(workerIdle);
    CClock::removeSettler(slow);
    worker.quit();
    worker.wait();
}
