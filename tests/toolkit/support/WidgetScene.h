#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPointingDevice>
#include <memory>

// An 800 x 450 scene in a view shown at 1:1, so that tests send pointer, wheel, touch and
// key input through the view's viewport the way the platform does.
class WidgetScene
{
public:
    WidgetScene();
    ~WidgetScene();

    QGraphicsScene scene;
    QGraphicsView view;

    QPoint at(const QPointF &scenePos) const;
    void press(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void click(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void wheel(const QPointF &scenePos, int delta);
    void touchTap(const QPointF &scenePos);
    void key(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    // The colour the scene shows at a point, drawn over black.
    QColor pixelAt(const QPointF &scenePos);

private:
    std::unique_ptr<QPointingDevice> _touch;
};

// The eventID of every change notice a widget raises, in order.
template <class W> std::shared_ptr<QList<int>> listen(W *widget, int (W::*report)() const = &W::eventID)
{
    auto log = std::make_shared<QList<int>>();
    QObject::connect(
        widget, &W::changed, widget, [widget, log, report]() { log->append((widget->*report)()); });
    return log;
}
