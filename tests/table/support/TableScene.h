#pragma once

#include "DesignStage.h"

// The design stage as the table's tests drive it: pointer moves go straight to the viewport
// with no button held, and pictures are drawn over a dark table colour.
class TableScene : public DesignStage
{
public:
    TableScene();

    void move(const QPointF &scenePos);
    void click(const QPointF &scenePos);

    // The whole scene drawn at a scale of the design size, over a dark table colour.
    QImage render(qreal scale = 1.0);
};

// A measured frame rate for the scope (CMain::frameRate), 60 before and after.
class FrameRate
{
public:
    explicit FrameRate(int rate);
    ~FrameRate();
};
