#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

class QGraphicsItem;

// Draws a tree of display items into a picture offscreen, wherever the tree lives (in a
// scene or in none): the root with the given transform (its own position and rotation
// are not applied), its visible children with theirs, each with its opacity. Graphics
// effects are not drawn; the toolkit's own filters are part of what an item paints.
class CDisplayRender
{
public:
    CDisplayRender() = delete;

    // Transform, smoothing and clip (in the target's coordinates; none when null) as given.
    static void draw(QImage &target, QGraphicsItem *root, const QTransform &transform = QTransform(),
        bool smoothing = true, const QRectF &clip = QRectF());
    // A fresh transparent picture of size (design units) at the device pixel ratio.
    static QImage transparent(const QSizeF &size, qreal ratio = 2);
};
