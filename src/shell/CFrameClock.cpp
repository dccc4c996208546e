/*
 * A repeating timer and direct calls both go through step, which counts a frame before announcing
 * it; 1000 / 60 is cut to 16 ms.
 */
#include "CFrameClock.h"

CFrameClock::CFrameClock(QObject *parent) : QObject(parent)
{
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(1000 / NOMINAL_FPS);
    connect(&_timer, &QTimer::timeout, this, &CFrameClock::step);
}

CFrameClock *CFrameClock::instance()
{
    thread_local CFrameClock clock;
    return &clock;
}

void CFrameClock::start() { _timer.start(); }

void CFrameClock::stop() { _timer.stop(); }

void CFrameClock::step()
{
    ++_frames;
    emit frame();
}
