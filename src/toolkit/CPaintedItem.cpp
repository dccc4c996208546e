/*
 * Forwards painting and pointer events to the hooks its owner sets, and turns input without a hook
 * away.
 */
#include "CPaintedItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

CPaintedItem::CPaintedItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    updateInput();
}

void CPaintedItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (onPaint)
        onPaint(painter);
}

void CPaintedItem::setRect(const QRectF &rect)
{
    if (rect == _rect)
        return;
    prepareGeometryChange();
    _rect = rect;
}

// Call this after setting or clearing onPress, onClick or onHover: what the item accepts is worked
// out here, not when a hook changes. onWheel and onPaint are looked up at each event and need no
// call.
void CPaintedItem::updateInput()
{
    setAcceptedMouseButtons(onPress || onClick ? Qt::LeftButton : Qt::NoButton);
    setAcceptHoverEvents(bool(onHover));
}

void CPaintedItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!onPress && !onClick) {
        event->ignore();
        return;
    }
    event->accept();
    if (onPress)
        onPress(event);
}

void CPaintedItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The position is in the item's own coordinates, like _rect, so a release dragged outside does
    // not click.
    if (onClick && _rect.contains(event->pos()))
        onClick(event);
}

void CPaintedItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    if (onHover)
        onHover(true);
}

void CPaintedItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    if (onHover)
        onHover(false);
}

void CPaintedItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (!onWheel) {
        event->ignore();
        return;
    }
    event->accept();
    onWheel(event);
}
