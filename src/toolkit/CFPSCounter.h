#pragma once

#include "CTimer.h"
#include "ToolkitTimings.h"

#include <QGraphicsObject>
#include <QList>

// Measures the frames the application really shows: frames are counted on the frame
// clock in 500 ms windows and the newest four windows are averaged. Screen fades read
// frameRate to keep their speed independent of the frame rate.
class CFPSCounter : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int DEPTH = 4;
    static constexpr int WINDOW_MS = ToolkitTimings::FPS_WINDOW_MS;
    static constexpr int MAX_SAMPLES = 5;

    explicit CFPSCounter(QGraphicsItem *parent = nullptr);

    // The last measurement, 1 before the first one and when no frame was counted.
    int frameRate() const { return _fps > 0 ? _fps : 1; }
    const QList<int> &samples() const { return _afps; }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

signals:
    // After every measurement.
    void changed();

private:
    void onTimer();

    QList<int> _afps;
    int _count = 0;
    int _fps = 0;
    CTimer _timer{ WINDOW_MS };
};
