/*
 * Turns mouse and hover events into a visual state from 0 to 7, which is both a base state plus a
 * checked bit and the index into the eight pictures. Setters and event handlers compute a state
 * and pass it to setState; press, release and setChecked then report through one signal without
 * arguments, so a listener reads eventID to learn what happened. A child item shows the picture,
 * and paint draws the fallback only while that picture is null.
 */
#include "CSimpleToggle.h"

#include "CWidgetKit.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

CSimpleToggle::CSimpleToggle(int radius, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _radius = qMax(0, radius);
    _image = new QGraphicsPixmapItem(this);
    _image->setTransformationMode(Qt::SmoothTransformation);
    // Presses pass over the picture to this item, which holds the handlers.
    _image->setAcceptedMouseButtons(Qt::NoButton);
    _image->setVisible(false);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    CWidgetKit::useSingleTouchPoints();
}

QRectF CSimpleToggle::boundingRect() const
{
    const qreal margin = 1.5; // half of the fallback's 3-unit line
    QRectF rect(-_radius - margin, -_radius - margin, 2 * (_radius + margin), 2 * (_radius + margin));
    const QImage &picture = _frames[_state];
    // A picture replaces the fallback's bounds entirely, so the bounds depend on the current
    // state.
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        rect = QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    }
    return rect;
}

void CSimpleToggle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!showsFallback())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    drawFallback(painter);
}

void CSimpleToggle::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Disabled and checked is 3 + 4 = 7. Enabling returns to normal, here 4, and not to hover.
    setState((enabled ? STATE_NORMAL : STATE_DISABLED) + checkedBit());
    redraw();
}

void CSimpleToggle::setChecked(bool checked)
{
    if (checked == _checked)
        return;
    _checked = checked;
    // The mask keeps the base state: unchecking a hovered toggle goes from 5 to 5 & ~4 = 1.
    setState((_state & ~STATE_CHECKED) + checkedBit());
    redraw();
    // Reported last, so a listener already sees the new value and state.
    report(EVENT_CHANGE);
}

void CSimpleToggle::setFrameImage(uint state, const QImage &picture)
{
    if (state > 7)
        return;
    _frames[state] = picture;
    redraw();
}

bool CSimpleToggle::showsFallback() const
{
    return _frames[_state].isNull();
}

void CSimpleToggle::press()
{
    setState(STATE_PRESSED + checkedBit());
    report(EVENT_BUTTON_DOWN);
}

void CSimpleToggle::release()
{
    setState(STATE_NORMAL + checkedBit());
    report(EVENT_BUTTON_UP);
}

void CSimpleToggle::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    _hover = true;
    setState(STATE_HOVER + checkedBit());
}

void CSimpleToggle::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    _hover = false;
    setState(STATE_NORMAL + checkedBit());
}

void CSimpleToggle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (_enabled)
        press();
}

void CSimpleToggle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    if (!contains(event->pos())) {
        // Released elsewhere: the platform's release does not fall on the widget.
        _hover = false;
        setState(STATE_NORMAL + checkedBit());
        return;
    }
    release();
    // A listener called by release may have disabled the widget, so the flag is read again. A
    // lifted finger leaves no pointer over the widget, so hover ends with the touch.
    if (_enabled && CWidgetKit::isTouchRelease(event)) {
        _hover = false;
        setState(STATE_NORMAL + checkedBit());
    }
}

void CSimpleToggle::setState(int state)
{
    // The range check protects the index into _frames.
    if (state == _state || state < 0 || state > 7)
        return;
    _state = state;
    redraw();
}

void CSimpleToggle::report(int eventID)
{
    _eventID = eventID;
    emit changed();
}

void CSimpleToggle::redraw()
{
    prepareGeometryChange();
    const QImage &picture = _frames[_state];
    _image->setVisible(!picture.isNull());
    if (!picture.isNull()) {
        _image->setPixmap(QPixmap::fromImage(picture));
        const QSizeF size = picture.deviceIndependentSize();
        // Centres the picture on the origin: a size of 20 by 16 gives the offset (-10, -8).
        _image->setOffset(-size.width() / 2, -size.height() / 2);
    }
    update();
}
