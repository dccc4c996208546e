/*
 * Emits frame() at a steady rate, from a repeating QTimer on real time or, on virtual time, from
 * CClock items that each schedule the next one.
 */
#include "CFrameClock.h"

#include "CClock.h"

CFrameClock::CFrameClock(QObject *parent)
    : QObject(parent)
{
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(1000 / NOMINAL_FPS);
    connect(&_timer, &QTimer::timeout, this, &CFrameClock::step);
}

CFrameClock::~CFrameClock()
{
    CClock::cancel(_item);
}

CFrameClock *CFrameClock::instance()
{
    thread_local CFrameClock clock;
    return &clock;
}

void CFrameClock::start()
{
    if (isRunning())
        return;
    if (!CClock::isVirtual()) {
        _timer.start();
        return;
    }
    // On virtual time the frames fall due at exact sixtieths of a second from the start,
    // so one virtual second holds NOMINAL_FPS frames.
    _virtualRunning = true;
    _virtualStart = CClock::elapsed();
    _virtualFrames = 0;
    _order = CClock::nextOrder();
    scheduleFrame();
}

void CFrameClock::stop()
{
    _timer.stop();
    _virtualRunning = false;
    CClock::cancel(_item);
    _item = 0;
}

void CFrameClock::scheduleFrame()
{
    // Counted from the start and not from the previous frame, so rounding doesn't add up: frames
    // fall at 16, 33 and 50 ms, and the sixtieth at 1000.
    const qint64 due = _virtualStart + (qint64(_virtualFrames + 1) * 1000) / NOMINAL_FPS;
    _item = CClock::schedule(this, due, _order, [this] {
        _item = 0;
        ++_virtualFrames;
        // Scheduled before step(), so that a listener calling stop() during frame() cancels it.
        scheduleFrame();
        step();
    });
}

void CFrameClock::step()
{
    ++_frames;
    emit frame();
}
