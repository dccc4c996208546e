/*
 * Turns a CGamePlayer record into a fan of card views and runs the dragging of one card. update
 * builds the views from the record; sceneEventFilter watches them for hover and press, press swaps
 * the grabbed view for the drag copy _cardSelected, and the stage's pointer signals move and
 * release that copy. A view's index in _cards is used as the card's index in the record, so after
 * sorting, adding or removing cards update must run before the next press.
 */
#include "CGamePlayerView.h"

#include "CArea.h"
#include "CGameEvent.h"
#include "CGamePlayingCardView.h"
#include "CHandFanTables.h"
#include "CStage.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QTransform>
#include <QtMath>

namespace {
// The drag copy stands above every card of the fan.
constexpr qreal DRAG_COPY_Z = 1;
} // namespace

CGamePlayerView::CGamePlayerView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    // Pointer events of the cards come to sceneEventFilter.
    setFiltersChildEvents(true);
    _tables = &CHandFanTables::horizontal();
    CHandFanTables::vertical();
    _cardSelected = new CGamePlayingCardView(false, this);
    _cardSelected->setZValue(DRAG_COPY_Z);
    _cardSelected->setColorMultipliers(_light[0], _light[1], _light[2]);
}

CGamePlayerView::~CGamePlayerView() = default;

void CGamePlayerView::setVid(int vid)
{
    _tables = vid == VID_VERT ? &CHandFanTables::vertical() : &CHandFanTables::horizontal();
}

const CGamePlayingCard &CGamePlayerView::cardSelected() const
{
    return _cardSelected->card();
}

bool CGamePlayerView::reactive(const CGamePlayingCardView *view) const
{
    // The card's flag is read from the view's own copy, which update filled, so a change of it in
    // the record counts from the next rebuild.
    return _enabled && _player.type == CGamePlayer::PLAYER_REAL && view->card().enabled();
}

void CGamePlayerView::applyReactions(CGamePlayingCardView *view)
{
    const bool on = reactive(view);
    view->setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    view->setAcceptHoverEvents(on);
    if (on)
        view->setCursor(Qt::PointingHandCursor);
    else {
        view->unsetCursor();
        // The highlight must go here, because sceneEventFilter ignores a card that no longer
        // reacts and its hover leave would not reset the colours.
        view->setColorMultipliers(1, 1, 1);
    }
}

void CGamePlayerView::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    for (CGamePlayingCardView *view : std::as_const(_cards))
        applyReactions(view);
}

void CGamePlayerView::update()
{
    // The old cards leave the display now and are deleted from the event loop: a rebuild
    // may come from inside a notice that one of them is delivering.
    for (CGamePlayingCardView *view : std::as_const(_cards)) {
        view->hide();
        if (QGraphicsScene *s = view->scene())
            s->removeItem(view);
        else
            view->setParentItem(nullptr);
        view->deleteLater();
    }
    _cards.clear();
    // The count chooses the table row, so it is capped at MAX_CARDS; cards beyond that get no
    // view.
    const int n = std::min(_player.countCards(), int(CHandFanTables::MAX_CARDS));
    for (int i = 0; i < n; ++i) {
        auto *view = new CGamePlayingCardView(true, this);
        view->setCard(*_player.peekCard(i));
        view->update();
        const double a = _tables->ang[n][i];
        double x = _tables->cx[n][i] - CGamePlayingCardView::CARD_WIDTH / 2.0;
        double y = _tables->cy[n][i];
        if (view->card().selected() && _player.type != CGamePlayer::PLAYER_REAL) {
            // The upward direction of a card turned by a degrees is (sin a, -cos a): at 0 the card
            // moves 10 up, at 90 it moves 10 to the right. A real player's selected card is not
            // raised.
            y -= SELECTED_RAISE * qCos(qDegreesToRadians(a));
            x += SELECTED_RAISE * qSin(qDegreesToRadians(a));
        }
        view->setPos(x, y);
        view->setRotation(a);
        applyReactions(view);
        _cards.append(view);
    }
    // A drag goes on across a rebuild while its card is still in the hand.
    CGamePlayingCardView *dragged = nullptr;
    // The views are new, so the dragged card is found again by rank and suit; of equal cards the
    // first one counts.
    for (CGamePlayingCardView *view : std::as_const(_cards)) {
        if (view->rank() == _cardSelected->rank() && view->suit() == _cardSelected->suit()) {
            dragged = view;
            break;
        }
    }
    if (dragged && _mouseCaption.captioned) {
        dragged->hide();
        _cardSelected->show();
    } else {
        _cardSelected->hide();
    }
    _cardSelected->setZValue(DRAG_COPY_Z);
}

void CGamePlayerView::setHide(bool hide)
{
    for (CGamePlayingCardView *view : std::as_const(_cards)) {
        // Only the view's copy changes, so the next rebuild brings back the record's own setting.
        view->card().setHide(hide);
        view->update();
    }
}

void CGamePlayerView::light(double red, double green, double blue)
{
    _light[0] = red;
    _light[1] = green;
    _light[2] = blue;
    // A fan card already lit keeps its old colours until the pointer enters it again.
    _cardSelected->setColorMultipliers(red, green, blue);
}

QVariant CGamePlayerView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged) {
        if (_stage)
            _stage->disconnect(this);
        _stage = CStage::of(value.value<QGraphicsScene *>());
        if (_stage) {
            connect(_stage, &CStage::pointerMoved, this, &CGamePlayerView::onMoved);
            connect(_stage, &CStage::pointerReleased, this, &CGamePlayerView::onReleased);
            // A record filled before the view reached a stage is laid out here.
            update();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

bool CGamePlayerView::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    // The filter also receives events of the drag copy. The pointer is only compared until
    // contains has confirmed that it is one of the fan's cards.
    auto *view = static_cast<CGamePlayingCardView *>(watched->toGraphicsObject());
    if (!view || !_cards.contains(view) || !reactive(view))
        return false;
    switch (event->type()) {
    case QEvent::GraphicsSceneHoverEnter:
        view->setColorMultipliers(_light[0], _light[1], _light[2]);
        return false;
    case QEvent::GraphicsSceneHoverLeave:
        view->setColorMultipliers(1, 1, 1);
        return false;
    case QEvent::GraphicsSceneMousePress: {
        auto *mouse = static_cast<QGraphicsSceneMouseEvent *>(event);
        // A press during a running drag is swallowed, so the carried card cannot be swapped.
        if (mouse->button() != Qt::LeftButton || _mouseCaption.captioned)
            return true;
        press(view, mouse->scenePos());
        return true;
    }
    default:
        return false;
    }
}

void CGamePlayerView::press(CGamePlayingCardView *view, const QPointF &scenePos)
{
    const int index = int(_cards.indexOf(view));
    _player.selectCard(index, true);
    _cardSelected->setCard(view->rank(), view->suit());
    // The copy shows its face even where the fan is hidden. Setting the flag on the card does not
    // change the picture, hence the update below.
    _cardSelected->card().setHide(false);
    _cardSelected->setPos(view->pos());
    _cardSelected->setRotation(view->rotation());
    _cardSelected->update();
    _cardSelected->show();
    // A hidden item gets no pointer events, so the rest of the drag is followed through the
    // stage's signals.
    view->hide();
    view->setColorMultipliers(1, 1, 1);
    // Taken in the card's own unturned frame; onMoved turns it back by the stored rotation.
    const QPointF grab = view->mapFromScene(scenePos);
    _mouseCaption.cx = qFloor(grab.x());
    _mouseCaption.cy = qFloor(grab.y());
    _mouseCaption.rotation = view->rotation();
    _mouseCaption.captioned = true;
    // Reported last: the listener may call update, which discards this view, and with captioned
    // already set the rebuild keeps the drag.
    report(CGameEvent::EVENT_PLAYER_CARD_SELECT);
}

void CGamePlayerView::onMoved(const QPointF &scenePos)
{
    if (!_mouseCaption.captioned)
        return;
    // The grab point stays under the pointer in the card's turned frame, so nothing jumps.
    const QPointF grab
        = QTransform().rotate(_mouseCaption.rotation).map(QPointF(_mouseCaption.cx, _mouseCaption.cy));
    // At a rotation of 90 degrees a grab point of (20, 30) turns into (-30, 20), so the copy's
    // corner goes 30 to the right of the pointer and 20 above it.
    _cardSelected->setPos(mapFromScene(scenePos) - grab);
}

void CGamePlayerView::onReleased(const QPointF &scenePos)
{
    if (!_mouseCaption.captioned)
        return;
    // Cleared before the report, so an update made by the listener hides the drag copy instead of
    // resuming the drag.
    _mouseCaption.captioned = false;
    if (CArea::contains(_desktopArea, scenePos)) {
        // The fan card stays hidden and the copy stays where it was dropped until the next update.
        report(CGameEvent::EVENT_PLAYER_CARD_GO);
        return;
    }
    for (CGamePlayingCardView *view : std::as_const(_cards))
        view->show();
    _cardSelected->hide();
}

void CGamePlayerView::report(int eventID)
{
    _eventID = eventID;
    emit changed();
}
