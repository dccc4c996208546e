#include "CShownPicture.h"

CShownPicture::CShownPicture(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    setTransformationMode(Qt::SmoothTransformation);
}

CShownPicture::CShownPicture(const QImage &picture, QGraphicsItem *parent)
    : CShownPicture(parent)
{
    setPicture(picture);
}

void CShownPicture::setPicture(const QImage &picture)
{
    prepareGeometryChange();
    _picture = picture;
    setPixmap(QPixmap());
    follow(isVisible());
}

QRectF CShownPicture::boundingRect() const
{
    return _picture.isNull() ? QRectF() : QRectF(offset(), _picture.deviceIndependentSize());
}

QVariant CShownPicture::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemVisibleHasChanged)
        follow(value.toBool());
    return QGraphicsPixmapItem::itemChange(change, value);
}

void CShownPicture::follow(bool shown)
{
    if (shown == !pixmap().isNull() || _picture.isNull())
        return;
    setPixmap(shown ? QPixmap::fromImage(_picture) : QPixmap());
}
