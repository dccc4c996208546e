#pragma once

#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>

// A repeating timer with the free slots its owners use: the busy gate of a poll, a tick
// counter and three values of the owner's choice.
//
// Unlike QTimer::start, start() on a running timer changes nothing: a poll that asks for
// its timer again keeps the phase it had, so the next tick does not slip a whole interval.
//
// Every CTimer runs on the program's one clock (CClock). The clock is real by default;
// tests switch it to virtual time with useVirtualTime(true) and move it on with
// advanceVirtualTime(ms), which fires every tick that falls due, in time order, at once.
// These four statics are faces of CClock's.
class CTimer : public QObject
{
    Q_OBJECT
public:
    explicit CTimer(int delay = 1000, int repeatCount = 0, QObject *parent = nullptr);
    ~CTimer() override;

    int delay() const { return _delay; }
    // Takes effect from the next start; a running timer keeps its current period.
    void setDelay(int delay);
    // 0: without end; otherwise the timer stops itself after that many ticks.
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int repeatCount) { _repeatCount = repeatCount < 0 ? 0 : repeatCount; }
    // Ticks since the last start from rest or reset.
    int currentCount() const { return _currentCount; }

    bool running() const { return _running; }
    void start();
    void stop();
    // Stops the timer and clears currentCount.
    void reset();

    // Calls fn once after ms, on the program's clock; context ends it early when destroyed.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);

    // The program's clock. Switching it affects timers started afterwards.
    static void useVirtualTime(bool on);
    static bool virtualTime();
    static qint64 virtualNow();
    static void advanceVirtualTime(qint64 ms);

    // Free slots for the owner.
    bool busy = false;
    int count = 0;
    QVariant tag;
    QVariant id = 0;
    QVariant data;

signals:
    void timer();
    void timerComplete();

private:
    void tick();
    void startClock();
    void stopClock();
    void scheduleTick();

    QTimer *_qtimer = nullptr;
    int _delay = 1000;
    int _repeatCount = 0;
    int _currentCount = 0;
    bool _running = false;
    bool _virtual = false;
    qint64 _due = 0;
    quint64 _order = 0;
    quint64 _item = 0;
};
