#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>

// An 800 x 450 scene in a view shown at 1:1, so that tests press, move and release the
// pointer at design-space coordinates through the view's viewport, as a person does.
class TableScene
{
public:
    TableScene();
    ~TableScene();

    QGraphicsScene scene;
    QGraphicsView view;

    QPoint at(const QPointF &scenePos) const;
    void press(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void click(const QPointF &scenePos);

    // The whole scene drawn at a scale of the design size, over a dark table colour.
    QImage render(qreal scale = 1.0);

private:
    bool _down = false;
};

// Steps the frame clock n times.
void stepFrames(int n);

// A measured frame rate for the scope (CMain::frameRate), 60 before and after.
class FrameRate
{
public:
    explicit FrameRate(int rate);
    ~FrameRate();
};
