#pragma once

#include "CDeviceCache.h"

#include <QGraphicsItem>
#include <QImage>

// A picture on the display, smoothed, drawn through a device-pixel cache: scaled or turned
// once for the display's current size, then copied each frame. Use it in place of a
// QGraphicsPixmapItem for pictures that stay while the frames go by (plates, tables,
// frames). Its origin is the picture's top-left corner plus the offset.
class CPictureItem : public QGraphicsItem
{
public:
    explicit CPictureItem(const QImage &picture = QImage(), QGraphicsItem *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return _picture; }
    void setOffset(const QPointF &offset);
    QPointF offset() const { return _offset; }
    // The picture's size in design units.
    QSizeF size() const { return _picture.deviceIndependentSize(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage _picture;
    QPointF _offset;
    CDeviceCache _cache;
};
