#pragma once

#include <QObject>
#include <QTimer>

// The one frame clock of a thread's display: a nominal 60 frames per second while
// running, on the program's clock (CClock): a real timer, or on virtual time frames that
// advancing the clock fires. Per-frame work (fades, flights, spinners, meters) listens
// to frame(). Tests stop the clock and call step() to advance it one frame at a time.
class CFrameClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int NOMINAL_FPS = 60;

    static CFrameClock *instance();

    void start();
    void stop();
    bool isRunning() const { return _timer.isActive() || _virtualRunning; }

    // Emits one frame at once, as if the display had drawn one.
    void step();
    int frameCount() const { return _frames; }

signals:
    void frame();

private:
    explicit CFrameClock(QObject *parent = nullptr);
    ~CFrameClock() override;
    void scheduleFrame();

    QTimer _timer;
    int _frames = 0;
    bool _virtualRunning = false;
    qint64 _virtualStart = 0;
    qint64 _virtualFrames = 0;
    quint64 _order = 0;
    quint64 _item = 0;
};
