/*
 * Paints a drawing through an image kept in device pixels, so that one which merely moves is not
 * rendered again. The linear part of the transform and the pixel ratio decide whether the image
 * still fits; the translation only places it. A change of draw or bounds alone does not renew a
 * valid image.
 */
#include "CDeviceCache.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

void CDeviceCache::paint(QPainter *painter, const QRectF &bounds, const std::function<void(QPainter *)> &draw)
{
    const QTransform world = painter->worldTransform();
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1;
    // Perspective cannot be split into a linear part and a shift, and a collapsed transform, such
    // as a zero scale, has no usable image.
    if (world.isAffine() == false || !linear.isInvertible()) {
        draw(painter);
        return;
    }
    const bool turned = linear != _lastLinear || ratio != _lastRatio;
    _lastLinear = linear;
    _lastRatio = ratio;
    // Counts changes in a row: the first gives 1 and may still build an image, the second gives 2
    // and draws directly, and an unchanged call resets to 0 and builds one again.
    _turning = turned ? _turning + 1 : 0;
    if (_turning > 1) {
        _valid = false;
        draw(painter);
        return;
    }
    if (!_valid || linear != _linear || ratio != _ratio) {
        const QRect area = linear.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
        _image = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        _image.fill(Qt::transparent);
        _image.setDevicePixelRatio(ratio);
        QPainter cache(&_image);
        cache.setRenderHints(painter->renderHints());
        // Points pass through linear first and are then shifted: with an area starting at -5, a
        // point mapped to -5 lands at 0.
        cache.translate(-area.topLeft());
        cache.setTransform(linear, true);
        draw(&cache);
        cache.end();
        // Only the pixels that show are kept, so each frame blends no empty margin.
        QRect used;
        for (int y = 0; y < _image.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(_image.constScanLine(y));
            int left = -1;
            int right = -1;
            for (int x = 0; x < _image.width(); ++x) {
                if (qAlpha(row[x])) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            }
            if (left >= 0)
                used |= QRect(left, y, right - left + 1, 1);
        }
        QPointF shift(0, 0);
        // A fully transparent drawing leaves a null image that still counts as valid, so later
        // calls skip rendering.
        if (used.isEmpty()) {
            _image = QImage();
        } else if (used != _image.rect()) {
            _image = _image.copy(used);
            _image.setDevicePixelRatio(ratio);
            // used is in image pixels and the offset in logical units: pixel 6 at ratio 2 is 3
            // units.
            shift = QPointF(used.topLeft()) / ratio;
        }
        _linear = linear;
        _offset = area.topLeft() + shift;
        _ratio = ratio;
        _valid = true;
    }
    if (_image.isNull())
        return;
    painter->save();
    // Whole device pixels: the copy needs no filtering.
    const QPointF at(std::round((world.dx() + _offset.x()) * ratio) / ratio,
        std::round((world.dy() + _offset.y()) * ratio) / ratio);
    painter->setWorldTransform(QTransform());
    painter->drawImage(at, _image);
    painter->restore();
}
