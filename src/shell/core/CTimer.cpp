/*
 * Runs a repeating timer on one of two drivers: a QTimer on real time, or items scheduled in
 * CClock on virtual time. start() picks the driver, both lead to tick(), and tick() counts,
 * decides whether this was the last tick and only then emits the signals. The choice made at start
 * holds until the next start, so stop() halts the same driver that start() set going.
 */
#include "CTimer.h"

#include "CClock.h"

#include <QPointer>

#include <algorithm>
#include <vector>

CTimer::CTimer(int delay, int repeatCount, QObject *parent)
    : QObject(parent)
{
    setDelay(delay);
    setRepeatCount(repeatCount);
}

CTimer::~CTimer()
{
    CClock::cancel(_item);
}

void CTimer::setDelay(int delay)
{
    _delay = delay < 0 ? 0 : delay;
}

void CTimer::start()
{
    if (_running)
        return;
    _running = true;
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
    _virtual = CClock::isVirtual();
    if (_virtual) {
        _due = CClock::elapsed() + _delay;
        _order = CClock::nextOrder();
        scheduleTick();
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
    if (_virtual) {
        CClock::cancel(_item);
        _item = 0;
    } else if (_qtimer)
        _qtimer->stop();
}

void CTimer::scheduleTick()
{
    _item = CClock::schedule(this, _due, _order, [this] {
        _item = 0;
        tick();
    });
}

void CTimer::tick()
{
    if (!_running)
        return;
    ++_currentCount;
    const bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    // Stopped before the signals go out, so a handler of the last tick sees running() as false and
    // can start the timer again.
    if (last)
        stop();
    else if (_virtual) {
        // Counted from the previous due time: started at 0 with delay 100, ticks fall due at 100,
        // 200, 300. The minimum of 1 keeps a zero delay from falling due endlessly at one instant.
        _due += std::max(_delay, 1);
        scheduleTick();
    }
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

void CTimer::useVirtualTime(bool on)
{
    CClock::setVirtual(on);
}

bool CTimer::virtualTime()
{
    return CClock::isVirtual();
}

qint64 CTimer::virtualNow()
{
    return CClock::elapsed();
}

void CTimer::advanceVirtualTime(qint64 ms)
{
    CClock::advance(ms);
}
