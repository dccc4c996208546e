/*
 * Tallies frame-clock signals and, on each timer tick, turns the tally into a smoothed rate,
 * capped at the display's nominal one.
 */
#include "CFPSCounter.h"

#include "CDisplayRate.h"
#include "CFrameClock.h"

CFPSCounter::CFPSCounter(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    // Frames count whether or not the meter is on the display.
    connect(CFrameClock::instance(), &CFrameClock::frame, this, [this] { ++_count; });
    connect(&_timer, &CTimer::timer, this, &CFPSCounter::onTimer);
    _timer.start();
}

void CFPSCounter::onTimer()
{
    _afps.append(_count);
    _count = 0;
    // The first ticks average the windows there are.
    const qsizetype used = std::min<qsizetype>(_afps.size(), DEPTH);
    double sum = 0;
    for (qsizetype i = _afps.size() - used; i < _afps.size(); ++i)
        sum += _afps.at(i);
    const double mean = sum / double(used);
    if (_afps.size() > MAX_SAMPLES)
        _afps.removeFirst();
    // Frames per half second become frames per second.
    const double rate = mean == 0 ? 1 : 2 * mean;
    // Truncated, not rounded: counts of 30, 29, 30 and 30 average 29.75, so a rate of 59.5 is kept
    // as 59.
    _fps = int(rate);
    const double nominal = CDisplayRate::nominal(scene());
    if (scene() && nominal > 0 && rate > nominal)
        _fps = int(nominal);
    emit changed();
}
