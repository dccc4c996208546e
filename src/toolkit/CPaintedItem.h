#pragma once

#include <QGraphicsItem>
#include <functional>

class QGraphicsSceneMouseEvent;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneWheelEvent;

// A plain display part of a widget: a rectangle that draws and takes pointer input through
// the hooks its widget sets. Parts without a hook for an input let it pass to what lies beneath.
class CPaintedItem : public QGraphicsItem
{
public:
    explicit CPaintedItem(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override { return _rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setRect(const QRectF &rect);
    QRectF rect() const { return _rect; }

    std::function<void(QPainter *)> onPaint;
    // A press on the part; the part then takes the release, and onClick runs when the
    // release falls inside it as well.
    std::function<void(QGraphicsSceneMouseEvent *)> onPress;
    std::function<void(QGraphicsSceneMouseEvent *)> onClick;
    std::function<void(bool entered)> onHover;
    std::function<void(QGraphicsSceneWheelEvent *)> onWheel;

    void updateInput();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    QRectF _rect;
};
