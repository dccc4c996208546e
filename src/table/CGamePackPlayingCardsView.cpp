/*
 * Shows the pack and runs the carry of its top card. A left press on the cover, caught in
 * sceneEventFilter, goes to lift, which shows a second card view over the cover; the stage's
 * pointer signals then drive onMoved and onReleased while _grab.captioned is set. Listeners of
 * changed read eventID and cardPosition. After a drop on the target the lifted card stays visible,
 * and the owner clears it with cleanup.
 */
#include "CGamePackPlayingCardsView.h"

#include "CArea.h"
#include "CGameEvent.h"
#include "CGamePackPlayingCards.h"
#include "CGamePlayingCardView.h"
#include "CStage.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QtMath>

CGamePackPlayingCardsView::CGamePackPlayingCardsView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    // Presses on the cover come to sceneEventFilter.
    setFiltersChildEvents(true);
    _cover = new CGamePlayingCardView(true, this);
    // A card turns about its own top left corner, so at -90 degrees that corner is the lower left
    // one and the card extends right and up from here.
    _cover->setPos(COVER_X, COVER_Y);
    _cover->setRotation(COVER_ROTATION);
    _lifted = new CGamePlayingCardView(false, this);
    _lifted->setPos(COVER_X, COVER_Y);
    _lifted->setRotation(COVER_ROTATION);
    update();
}

void CGamePackPlayingCardsView::setSize(int size)
{
    if (size == _size)
        return;
    _size = size;
    update();
}

void CGamePackPlayingCardsView::setPack(const CGamePackPlayingCards &pack)
{
    setSize(pack.size());
}

void CGamePackPlayingCardsView::setEnabled(bool enabled)
{
    _enabled = enabled;
    _cover->setAcceptedMouseButtons(enabled ? Qt::LeftButton : Qt::NoButton);
    if (enabled)
        _cover->setCursor(Qt::PointingHandCursor);
    else
        _cover->unsetCursor();
}

void CGamePackPlayingCardsView::setTargetArea(const std::optional<QRectF> &area)
{
    _targetArea = area;
}

void CGamePackPlayingCardsView::update()
{
    const bool lifted = _lifted->isVisible();
    // With a card lifted the cover stands for the rest of the pack, so lifting the last card hides
    // it.
    _cover->setVisible(lifted ? _size > 1 : _size > 0);
    _cover->update();
    const int n = std::max(0, lifted ? _size - 1 : _size);
    QList<CDropShadow> shadows;
    for (int i = 0; i < n; ++i) {
        CDropShadow s = CGamePlayingCardView::cardShadow();
        // One shadow per card, each a sixth of a unit further out: the thirteenth lies at 3 + 12 /
        // 6 = 5. Only the first is strong; the others add up to a faint edge.
        s.distance = 3 + i / 6.0;
        s.alpha = i == 0 ? 0.35 : 0.05;
        shadows.append(s);
    }
    _cover->setShadows(shadows);
}

void CGamePackPlayingCardsView::cleanup()
{
    // A card put back is no longer carried: a release after a reset reports nothing.
    _grab.captioned = false;
    _lifted->hide();
}

QVariant CGamePackPlayingCardsView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged) {
        // Without this, a view moved to another scene would go on following the old stage's
        // pointer too.
        if (_stage)
            _stage->disconnect(this);
        _stage = CStage::of(value.value<QGraphicsScene *>());
        if (_stage) {
            connect(_stage, &CStage::pointerMoved, this, &CGamePackPlayingCardsView::onMoved);
            connect(_stage, &CStage::pointerReleased, this, &CGamePackPlayingCardsView::onReleased);
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

bool CGamePackPlayingCardsView::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (watched == _cover && event->type() == QEvent::GraphicsSceneMousePress) {
        auto *press = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && _enabled && isVisible() && !_grab.captioned) {
            lift(press->scenePos());
            return true;
        }
    }
    return false;
}

void CGamePackPlayingCardsView::lift(const QPointF &scenePos)
{
    _lifted->setPos(_cover->pos());
    _lifted->setRotation(_cover->rotation());
    _lifted->show();
    _lifted->update();
    // Subtracting pos() gives local coordinates only while this item is neither turned nor scaled
    // and its parent's origin is the scene's; onMoved relies on the same.
    const QPointF grab = scenePos - pos() - _lifted->pos();
    _grab.cx = qFloor(grab.x());
    _grab.cy = qFloor(grab.y());
    _grab.rotation = _lifted->rotation();
    _grab.captioned = true;
    update();
    report(CGameEvent::EVENT_PACK_CARD_DROP);
}

void CGamePackPlayingCardsView::onMoved(const QPointF &scenePos)
{
    if (!_grab.captioned)
        return;
    _lifted->setPos(scenePos - pos() - QPointF(_grab.cx, _grab.cy));
}

void CGamePackPlayingCardsView::onReleased(const QPointF &scenePos)
{
    if (!_grab.captioned)
        return;
    // Cleared before the report, so a listener already sees the carry as ended.
    _grab.captioned = false;
    if (_targetArea && CArea::contains(*_targetArea, scenePos)) {
        const QPointF corner = mapToScene(_lifted->pos());
        _cardPosition = { corner.x(), corner.y(), _lifted->rotation() };
        report(CGameEvent::EVENT_PACK_CARD_DOWN);
        return;
    }
    _lifted->hide();
    update();
}

void CGamePackPlayingCardsView::report(int eventID)
{
    _eventID = eventID;
    emit changed();
}
