/*
 * Shows a chosen card back over its shadow with two child pixmap items; the view paints nothing
 * itself, and its bounds are the union of theirs.
 */
#include "CCardShirtView.h"

#include "CGamePlayingCardView.h"
#include "CMain.h"

#include <QGraphicsPixmapItem>
#include <algorithm>

namespace {
void centre(QGraphicsPixmapItem *item)
{
    const QSizeF size = item->pixmap().deviceIndependentSize();
    // The size in logical units keeps a picture with a higher device pixel ratio centred too.
    item->setOffset(-size.width() / 2, -size.height() / 2);
}
} // namespace

CCardShirtView::CCardShirtView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    _shadow = new QGraphicsPixmapItem(
        QPixmap::fromImage(CMain::resourceClass(QStringLiteral("RImageCardBacksideShadow")).newImage()),
        this);
    _shadow->setTransformationMode(Qt::SmoothTransformation);
    centre(_shadow);
    _back = new QGraphicsPixmapItem(this);
    _back->setTransformationMode(Qt::SmoothTransformation);
}

QRectF CCardShirtView::boundingRect() const
{
    return _shadow->boundingRect() | _back->boundingRect();
}

void CCardShirtView::setIndex(int index)
{
    const int count = CGamePlayingCardView::backsideCount();
    // With 3 backs an index of 5 becomes 2. No backs at all is handled apart, because std::clamp
    // must not get an upper bound of -1 below its lower bound of 0.
    const int clamped = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    // _index starts at -1, so the first call goes on even for back 0.
    if (clamped == _index)
        return;
    _index = clamped;
    prepareGeometryChange();
    _back->setPixmap(QPixmap::fromImage(CGamePlayingCardView::getGardBackside(clamped)));
    centre(_back);
}
