/*
 * Paints an item tree without a view by walking it recursively. draw() sets up the painter and
 * starts at the root; paintItem() carries the accumulated transform and opacity down, painting an
 * item between the children stacked behind it and the rest.
 */
#include "CDisplayRender.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

namespace {
void paintItem(QPainter &painter, QGraphicsItem *item, const QTransform &transform, qreal opacity)
{
    // Opacity multiplies down the tree: 0.5 under a parent at 0.5 paints at 0.25. At 0 the whole
    // subtree is skipped.
    opacity *= item->opacity();
    if (opacity <= 0)
        return;
    const QList<QGraphicsItem *> children = item->childItems();
    auto paintChildren = [&](bool behind) {
        for (QGraphicsItem *child : children) {
            // Visibility is asked relative to the parent, so a tree whose root is hidden can still
            // be drawn.
            if (!child->isVisibleTo(item)
                || child->flags().testFlag(QGraphicsItem::ItemStacksBehindParent) != behind)
                continue;
            paintItem(painter, child, child->itemTransform(item) * transform, opacity);
        }
    };
    paintChildren(true);
    if (!item->flags().testFlag(QGraphicsItem::ItemHasNoContents)) {
        painter.save();
        // Replaces the painter's transform instead of combining, because the passed one already
        // holds the whole path from the root.
        painter.setTransform(transform, false);
        painter.setOpacity(opacity);
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        item->paint(&painter, &option, nullptr);
        painter.restore();
    }
    paintChildren(false);
}
} // namespace

void CDisplayRender::draw(
    QImage &target, QGraphicsItem *root, const QTransform &transform, bool smoothing, const QRectF &clip)
{
    if (!root || target.isNull())
        return;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
    painter.setRenderHint(QPainter::Antialiasing, smoothing);
    if (!clip.isNull())
        painter.setClipRect(clip);
    const QTransform base = painter.transform(); // the target's device pixel ratio
    paintItem(painter, root, transform * base, 1.0);
}

QImage CDisplayRender::transparent(const QSizeF &size, qreal ratio)
{
    // Rounded up so that a fractional edge keeps its pixel: 10.3 units at ratio 2 make 21 pixels.
    QImage image(
        qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    return image;
}
