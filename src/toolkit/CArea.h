#pragma once

#include <QPointF>
#include <QRectF>

// Areas of the display are half-open: the left and top edges belong to the area, the
// right and bottom edges do not (QRectF::contains takes both edges).
class CArea
{
public:
    CArea() = delete;

    static bool contains(const QRectF &area, const QPointF &point)
    {
        const QRectF r = area.normalized();
        return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top()
            && point.y() < r.bottom();
    }
};
