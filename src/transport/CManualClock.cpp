/*
 * Saves the shared clock's mode and reading, turns virtual time on, and restores only the mode on
 * destruction.
 */
#include "CManualClock.h"

#include "CClock.h"

CManualClock::CManualClock()
    : _wasVirtual(CClock::isVirtual())
    , _start(CClock::elapsed())
{
    CClock::setVirtual(true);
}

CManualClock::~CManualClock()
{
    CClock::setVirtual(_wasVirtual);
}

qint64 CManualClock::now() const
{
    return CClock::elapsed() - _start;
}

void CManualClock::advance(qint64 ms)
{
    CClock::advance(ms);
}
