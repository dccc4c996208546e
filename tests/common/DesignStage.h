#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <memory>

// An 800 x 450 scene of design units in a view shown at 1:1, so that tests send pointer,
// wheel and key input through the view's viewport at design-space coordinates, the way
// the platform delivers a person's input. The stages of the widget kit, the table and the
// screens build on it.
class DesignStage
{
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 450;
    static constexpr QPainter::RenderHints SMOOTH = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;

    DesignStage();
    ~DesignStage();
    DesignStage(const DesignStage &) = delete;
    DesignStage &operator=(const DesignStage &) = delete;

    QGraphicsScene scene;
    QGraphicsView view;

    QPoint at(const QPointF &scenePos) const;
    void press(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void wheel(const QPointF &scenePos, int delta);
    void key(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);

    // The design space drawn over a background into a picture of the design size times scale.
    QImage render(qreal scale, const QColor &background, QPainter::RenderHints hints = SMOOTH);

protected:
    // QTest skips a move to the place it last moved to, so a stage starts the pointer from
    // a corner.
    void parkPointer();
};

// Steps the frame clock n times.
void stepFrames(int n);

// The eventID of every change notice an object raises, in order.
template <class W> std::shared_ptr<QList<int>> listen(W *widget, int (W::*report)() const = &W::eventID)
{
    auto log = std::make_shared<QList<int>>();
    QObject::connect(
        widget, &W::changed, widget, [widget, log, report]() { log->append((widget->*report)()); });
    return log;
}
