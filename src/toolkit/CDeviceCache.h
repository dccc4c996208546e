#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <functional>

class QPainter;

// A drawing kept in device pixels: an item paints its (turned, scaled, filtered) look once
// through the painter's transform, and every later frame with the same rotation and scale
// only copies those pixels to their place. Moving the item costs nothing more; a new
// rotation or scale, or invalidate(), draws it again.
class CDeviceCache
{
public:
    // bounds: what draw paints, in item coordinates.
    void paint(QPainter *painter, const QRectF &bounds, const std::function<void(QPainter *)> &draw);
    void invalidate() { _valid = false; }
    bool valid() const { return _valid; }

private:
    QImage _image;
    QTransform _linear;
    QPointF _offset;
    qreal _ratio = 1;
    bool _valid = false;
    // Frames in a row whose rotation or scale differed from the last: a card turning in
    // flight is drawn straight away instead of cached for nothing.
    int _turning = 0;
    QTransform _lastLinear;
    qreal _lastRatio = 1;
};
