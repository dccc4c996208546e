/*
 * Shows a picture through a cache of its drawn pixels; each setter must announce the geometry
 * change first and invalidate the cache, or the old pixels could be shown again.
 */
#include "CPictureItem.h"

#include <QPainter>

CPictureItem::CPictureItem(const QImage &picture, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , _picture(picture)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void CPictureItem::setPicture(const QImage &picture)
{
    prepareGeometryChange();
    _picture = picture;
    _cache.invalidate();
    update();
}

void CPictureItem::setOffset(const QPointF &offset)
{
    prepareGeometryChange();
    _offset = offset;
    // The offset is part of the rectangle and the drawing handed to the cache, so moving it
    // outdates the pixels too.
    _cache.invalidate();
    update();
}

QRectF CPictureItem::boundingRect() const
{
    return QRectF(_offset, size());
}

void CPictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_picture.isNull())
        return;
    _cache.paint(painter, boundingRect(), [this](QPainter *p) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(_offset, _picture);
    });
}
