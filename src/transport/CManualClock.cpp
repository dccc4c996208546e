#include "CManualClock.h"

#include "CTransportTimer.h"

namespace {
thread_local CManualClock *tCurrent = nullptr;
}

CManualClock::CManualClock() : _previous(tCurrent) { tCurrent = this; }

CManualClock::~CManualClock()
{
    for (CTransportTimer *timer : _timers)
        timer->_clock = nullptr;
    tCurrent = _previous;
}

CManualClock *CManualClock::current() { return tCurrent; }

void CManualClock::add(CTransportTimer *timer)
{
    if (!_timers.contains(timer))
        _timers.append(timer);
}

void CManualClock::remove(CTransportTimer *timer) { _timers.removeAll(timer); }

void CManualClock::advance(qint64 ms)
{
    const qint64 target = _now + qMax<qint64>(ms, 0);
    for (;;) {
        // The earliest due timer; a handler may start, stop or delete timers, so the
        // list is searched afresh after each firing.
        CTransportTimer *next = nullptr;
        for (CTransportTimer *timer : _timers) {
            if (timer->_active && timer->_deadline <= target && (!next || timer->_deadline < next->_deadline))
                next = timer;
        }
        if (!next)
            break;
        _now = qMax(_now, next->_deadline);
        next->fireFromClock();
    }
    _now = target;
}
