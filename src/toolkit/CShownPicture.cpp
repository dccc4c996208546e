/*
 * Keeps the source image and a cached pixmap that paint() makes on demand. Each paint works out
 * the pixel size it needs and rebuilds the cache only when that differs from the cached size. A
 * new picture, hiding and a change of scene all empty the cache, and the next paint fills it
 * again.
 */
#include "CShownPicture.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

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
    // Must precede the change of _picture, from which boundingRect() is computed.
    prepareGeometryChange();
    _picture = picture;
    // paint() compares sizes only, so without this a new picture of the same size would leave the
    // old one on show.
    _display = QPixmap();
    update();
}

QRectF CShownPicture::boundingRect() const
{
    return _picture.isNull() ? QRectF() : QRectF(offset(), _picture.deviceIndependentSize());
}

// Both rectangles are in pixels, so the picture's own pixel ratio plays no part here.
QImage CShownPicture::scaledTo(const QSize &size) const
{
    // Drawn the way the display would draw the whole picture at that size, once.
    QImage scaled(
        size, _picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, transformationMode() == Qt::SmoothTransformation);
    painter.drawImage(QRectF(scaled.rect()), _picture, QRectF(_picture.rect()));
    painter.end();
    return scaled;
}

void CShownPicture::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_picture.isNull())
        return;
    const QRectF area = boundingRect();
    const QTransform world = painter->worldTransform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
    // Unturned and not mirrored: the picture is made at the device size it covers,
    // unless that is larger than the picture itself.
    QSize wanted = _picture.size();
    if (world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0) {
        const QSize device(qMax(1, int(std::lround(area.width() * world.m11() * ratio))),
            qMax(1, int(std::lround(area.height() * world.m22() * ratio))));
        // A 200x100 picture with pixel ratio 2 covers 100x50 units: on a display of ratio 1 it is
        // reduced to 100x50, on one of ratio 2 it is used as it is. Both sides must shrink;
        // otherwise the painter does the scaling.
        if (device.width() < _picture.width() && device.height() < _picture.height())
            wanted = device;
    }
    // An emptied cache has size 0x0, which never equals the wanted size, so the first paint builds
    // it.
    if (_display.size() != wanted)
        _display = QPixmap::fromImage(wanted == _picture.size() ? _picture : scaledTo(wanted));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, transformationMode() == Qt::SmoothTransformation);
    painter->drawPixmap(area, _display, QRectF(_display.rect()));
}

QVariant CShownPicture::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if ((change == ItemVisibleHasChanged && !value.toBool()) || change == ItemSceneHasChanged)
        _display = QPixmap();
    return QGraphicsPixmapItem::itemChange(change, value);
}
