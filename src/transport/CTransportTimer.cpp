/*
 * Passes start, stop and the running state through to one CTimer, whose timer signal comes out as
 * timeout().
 */
#include "CTransportTimer.h"

#include "CTimer.h"

CTransportTimer::CTransportTimer(int intervalMs, bool singleShot, QObject *parent)
    : QObject(parent)
    , _interval(intervalMs)
    , _timer(new CTimer(intervalMs, singleShot ? 1 : 0, this))
{
    connect(_timer, &CTimer::timer, this, &CTransportTimer::timeout);
}

CTransportTimer::~CTransportTimer() = default;

void CTransportTimer::start()
{
    _timer->start();
}

void CTransportTimer::stop()
{
    _timer->stop();
}

// Asks the CTimer itself; no second flag is kept here that could disagree.
bool CTransportTimer::isActive() const
{
    return _timer->running();
}
