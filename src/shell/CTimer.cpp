/*
 * Runs counted or endless timers on one of two clocks: a QTimer, or a per-thread virtual time that
 * moves only through advanceVirtualTime(). start() picks the clock in startClock(), and both
 * clocks lead to tick(), which counts, stops after the last repeat and emits the signals. A
 * virtual timer is listed in g_clock while it runs.
 */
#include "CTimer.h"

#include <QPointer>

#include <algorithm>
#include <vector>

// The virtual clock of one thread: the time and the timers running on it.
struct CTimerVirtualClock
{
    bool enabled = false;
    qint64 now = 0;
    quint64 sequence = 0;
    std::vector<CTimer *> timers;

    void add(CTimer *timer)
    {
        timer->_due = now + std::max(timer->_delay, 0);
        timer->_order = ++sequence;
        timers.push_back(timer);
    }

    void remove(CTimer *timer) { timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end()); }

    // The earliest due timer at or before the limit; ties go to the earliest scheduled.
    CTimer *next(qint64 limit) const
    {
        CTimer *best = nullptr;
        for (CTimer *t : timers) {
            if (t->_due > limit)
                continue;
            if (!best || t->_due < best->_due || (t->_due == best->_due && t->_order < best->_order))
                best = t;
        }
        return best;
    }
};

namespace {
thread_local CTimerVirtualClock g_clock;
}

CTimer::CTimer(int delay, int repeatCount, QObject *parent) : QObject(parent)
{
    setDelay(delay);
    setRepeatCount(repeatCount);
}

CTimer::~CTimer()
{
    // The clock holds bare pointers, so a timer must leave the list before it is gone.
    if (_virtual)
        g_clock.remove(this);
}

void CTimer::setDelay(int delay) { _delay = delay < 0 ? 0 : delay; }

void CTimer::start()
{
    if (_running)
        return;
    _running = true;
    // Only a finished count starts over. With a repeat count of 3, a timer stopped after 2 ticks
    // has one left when started again.
    if (_repeatCount > 0 && _currentCount >= _repeatCount)
        _currentCount = 0;
    startClock();
}

void CTimer::stop()
{
    if (!_running)
        return;
    _running = false;
    stopClock();
}

void CTimer::reset()
{
    stop();
    _currentCount = 0;
}

void CTimer::startClock()
{
    // Remembered for each run, so stopClock() leaves the clock the timer was started on even if
    // useVirtualTime() was switched in between.
    _virtual = g_clock.enabled;
    if (_virtual) {
        g_clock.add(this);
        return;
    }
    if (!_qtimer) {
        _qtimer = new QTimer(this);
        connect(_qtimer, &QTimer::timeout, this, &CTimer::tick);
    }
    _qtimer->setInterval(_delay);
    _qtimer->start();
}

void CTimer::stopClock()
{
    if (_virtual)
        g_clock.remove(this);
    else if (_qtimer)
        _qtimer->stop();
}

void CTimer::tick()
{
    if (!_running)
        return;
    ++_currentCount;
    const bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    // The state is settled before the signal, so a handler can already start the timer again. The
    // next due time counts from the last one, and the step of at least 1 keeps a zero delay from
    // staying due forever in advanceVirtualTime().
    if (last)
        stop();
    else if (_virtual)
        _due += std::max(_delay, 1);
    // Handlers may stop, restart or delete this timer.
    QPointer<CTimer> self(this);
    emit timer();
    if (last && self)
        emit timerComplete();
}

void CTimer::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    auto *t = new CTimer(ms, 1, context);
    connect(t, &CTimer::timer, t, [t, fn = std::move(fn)] {
        // The call may delete its context, and with it this timer.
        QPointer<CTimer> self(t);
        fn();
        if (self)
            self->deleteLater();
    });
    t->start();
}

void CTimer::useVirtualTime(bool on) { g_clock.enabled = on; }

bool CTimer::virtualTime() { return g_clock.enabled; }

qint64 CTimer::virtualNow() { return g_clock.now; }

void CTimer::advanceVirtualTime(qint64 ms)
{
    // With a delay of 200 from time 0, advancing by 500 ticks at 200 and 400 and leaves the clock
    // at 500.
    const qint64 target = g_clock.now + std::max<qint64>(ms, 0);
    while (CTimer *t = g_clock.next(target)) {
        g_clock.now = std::max(g_clock.now, t->_due);
        t->tick();
    }
    g_clock.now = target;
}
