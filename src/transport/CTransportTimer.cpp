#include "CTransportTimer.h"

#include "CManualClock.h"

CTransportTimer::CTransportTimer(int intervalMs, bool singleShot, QObject *parent)
    : QObject(parent), _interval(intervalMs), _singleShot(singleShot), _clock(CManualClock::current())
{
    if (_clock)
        _clock->add(this);
    _timer.setInterval(intervalMs);
    _timer.setSingleShot(singleShot);
    connect(&_timer, &QTimer::timeout, this, &CTransportTimer::timeout);
}

CTransportTimer::~CTransportTimer()
{
    if (_clock)
        _clock->remove(this);
}

void CTransportTimer::start()
{
    if (isActive())
        return;
    if (_clock) {
        _active = true;
        _deadline = _clock->now() + _interval;
    } else {
        _timer.start();
    }
}

void CTransportTimer::stop()
{
    _active = false;
    _timer.stop();
}

bool CTransportTimer::isActive() const { return _clock ? _active : _timer.isActive(); }

void CTransportTimer::fireFromClock()
{
    if (_singleShot)
        _active = false;
    else
        _deadline += qMax(_interval, 1);
    emit timeout();
}
