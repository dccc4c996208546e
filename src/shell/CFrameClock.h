#pragma once

#include <QObject>
#include <QTimer>

// The one frame clock of a thread's display: a nominal 60 frames per second while
// running. Per-frame work (fades, flights, spinners, meters) listens to frame().
// Tests stop the clock and call step() to advance it one frame at a time.
class CFrameClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int NOMINAL_FPS = 60;

    static CFrameClock *instance();

    void start();
    void stop();
    bool isRunning() const { return _timer.isActive(); }

    // Emits one frame at once, as if the display had drawn one.
    void step();
    int frameCount() const { return _frames; }

signals:
    void frame();

private:
    explicit CFrameClock(QObject *parent = nullptr);

    QTimer _timer;
    int _frames = 0;
};
