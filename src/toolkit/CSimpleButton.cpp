/*
 * Shows one of four state pictures, each in its own child item, and turns pointer input into
 * numbered events. The input handlers and doClick() first switch the picture through setState()
 * and then call report(), so listeners find the button already in its new look. _hover pairs each
 * hover report with one out report, whichever handler notices the pointer leaving. Pictures are
 * centred on the item's origin, and the bounds follow the current state, so changes of state or
 * picture announce a geometry change first.
 */
#include "CSimpleButton.h"

#include "CTimer.h"
#include "CWidgetKit.h"
#include "ZOrder.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {
// The image is at least 1x1, so the painter has something to draw on even for a zero size.
QImage drawnBox(int width, int height, uint top, uint bottom, uint border)
{
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, CWidgetKit::color(top));
    gradient.setColorAt(1, CWidgetKit::color(bottom));
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(CWidgetKit::color(border), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen is 2 wide and centred on its line, so an inset of 1 keeps the whole border inside:
    // for width 100 it covers 0 to 2 and 98 to 100.
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    return image;
}
} // namespace

CSimpleButton::CSimpleButton(bool drawn, const QString &caption, int height, int width, uint topColor,
    uint bottomColor, uint disabledTopColor, uint disabledBottomColor, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // Zero, or a negative value turned into zero, tells buildDrawnLook() to choose the size
    // itself.
    _height = qMax(0, height);
    _width = qMax(0, width);
    for (int s = 0; s < 4; ++s) {
        auto *holder = new QGraphicsPixmapItem(this);
        holder->setTransformationMode(Qt::SmoothTransformation);
        // The picture lies over the button, so it must refuse presses for them to reach the
        // button's own handlers.
        holder->setAcceptedMouseButtons(Qt::NoButton);
        holder->setVisible(s == _state);
        _frames[s] = holder;
    }
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    CWidgetKit::useSingleTouchPoints();
    // Only a drawn button has a label; _label stays null on a picture button, and the caption
    // methods check for that.
    if (drawn) {
        _label = new QGraphicsSimpleTextItem(this);
        _label->setZValue(ZOrder::WIDGET_CAPTION);
        _label->setAcceptedMouseButtons(Qt::NoButton);
        _label->setVisible(!caption.isEmpty());
        buildDrawnLook(caption, topColor, bottomColor, disabledTopColor, disabledBottomColor);
    }
}

QRectF CSimpleButton::boundingRect() const
{
    // A hover or pressed state without a picture keeps the normal picture's area, so that
    // the button does not slip out from under the pointer that is over it.
    const QImage &image = !_images[_state].isNull() || (_state != STATE_HOVER && _state != STATE_PRESSED)
        ? _images[_state]
        : _images[STATE_NORMAL];
    if (image.isNull())
        return QRectF();
    const QSizeF size = image.deviceIndependentSize();
    // An 80x40 picture gives (-40, -20, 80, 40), matching the offset set in setFrameImage().
    return QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height());
}

void CSimpleButton::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    setState(enabled ? STATE_NORMAL : STATE_DISABLED);
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QString CSimpleButton::caption() const
{
    return _label ? _label->text() : QString();
}

void CSimpleButton::setCaption(const QString &caption)
{
    if (!_label || caption == _label->text())
        return;
    _label->setText(caption);
    layoutCaption();
}

qreal CSimpleButton::width() const
{
    return _images[_state].isNull() ? 0 : _images[_state].deviceIndependentSize().width();
}

void CSimpleButton::setFrameImage(uint state, const QImage &picture)
{
    // The parameter is unsigned, so a negative state turns into a huge number and is refused here
    // too.
    if (state > STATE_DISABLED)
        return;
    prepareGeometryChange();
    _images[state] = picture;
    QGraphicsPixmapItem *holder = _frames[state];
    holder->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    holder->setOffset(
        -picture.deviceIndependentSize().width() / 2, -picture.deviceIndependentSize().height() / 2);
}

QImage CSimpleButton::frameImage(uint state) const
{
    return state <= STATE_DISABLED ? _images[state] : QImage();
}

// Plays a click from code: pressed look and down report now, normal look and up report after
// CLICK_DURATION. Calls made while disabled or during a running click are ignored.
void CSimpleButton::doClick()
{
    if (!_enabled || _busy)
        return;
    _busy = true;
    setState(STATE_PRESSED);
    report(EVENT_BUTTON_DOWN);
    CTimer::singleShot(CLICK_DURATION, this, [this]() {
        setState(STATE_NORMAL);
        report(EVENT_BUTTON_UP);
        // Cleared after the up report, so a listener that calls doClick() from that report starts
        // no new click.
        _busy = false;
    });
}

void CSimpleButton::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    setState(STATE_HOVER);
    // Repeated enters without a leave between them report the hover only once.
    if (!_hover) {
        _hover = true;
        report(EVENT_MOUSE_HOVER);
    }
}

void CSimpleButton::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    setState(STATE_NORMAL);
    if (_hover) {
        _hover = false;
        report(EVENT_MOUSE_OUT);
    }
}

void CSimpleButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepted even while disabled, so that a press on a disabled button reaches nothing beneath.
    event->accept();
    if (!_enabled)
        return;
    setState(STATE_PRESSED);
    report(EVENT_BUTTON_DOWN);
}

void CSimpleButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    if (!_enabled)
        return;
    // The button that took the press also gets the release, wherever the pointer is by then. The
    // test comes before any state change because the area depends on the state.
    if (!contains(event->pos())) {
        // Released elsewhere: no release report; leaving shows the normal state instead.
        setState(STATE_NORMAL);
        if (_hover) {
            // Cleared here so that a hover leave arriving afterwards does not report the pointer's
            // exit a second time.
            _hover = false;
            report(EVENT_MOUSE_OUT);
        }
        return;
    }
    setState(STATE_HOVER);
    report(EVENT_BUTTON_UP);
    // A listener of the up report may have disabled the button; without this second check the
    // normal picture would replace the disabled one.
    if (_enabled && CWidgetKit::isTouchRelease(event)) {
        // The touch ends on the button: a tap leaves no hover picture behind.
        setState(STATE_NORMAL);
        if (_hover) {
            _hover = false;
            report(EVENT_MOUSE_OUT);
        }
    }
}

void CSimpleButton::setState(int state)
{
    if (state == _state || state < STATE_NORMAL || state > STATE_DISABLED)
        return;
    // Has to come before _state changes, since boundingRect() depends on it.
    prepareGeometryChange();
    _frames[_state]->setVisible(false);
    _state = state;
    _frames[_state]->setVisible(true);
}

void CSimpleButton::report(int eventID)
{
    // Stored before the signal, which has no arguments: listeners such as CPullMenu read it
    // through eventID().
    _eventID = eventID;
    emit changed();
    CWidgetKit::bubble(this);
}

// The order matters: the height sets the font size, and the font is needed to measure the caption
// for an automatic width. Height 40 gives font size 20, and a caption 63.2 wide gives 64 + 80 =
// 144, about 40 free on either side.
void CSimpleButton::buildDrawnLook(
    const QString &caption, uint top, uint bottom, uint disabledTop, uint disabledBottom)
{
    if (_height == 0)
        _height = HEIGHT_DEFAULT;
    _label->setFont(CWidgetKit::font(QStringLiteral("Verdana"), _height / 2, true));
    _label->setBrush(Qt::white);
    if (_width == 0)
        _width = int(std::ceil(QFontMetricsF(_label->font()).horizontalAdvance(caption))) + 80;
    _label->setText(caption);
    layoutCaption();
    const QImage normal = drawnBox(_width, _height, top, bottom, bottom);
    setFrameImage(STATE_NORMAL, normal);
    setFrameImage(STATE_HOVER, CWidgetKit::brighten(normal));
    // Swapping the two gradient colours makes the box look pushed in, while the border keeps its
    // colour.
    setFrameImage(STATE_PRESSED, drawnBox(_width, _height, bottom, top, bottom));
    setFrameImage(STATE_DISABLED, drawnBox(_width, _height, disabledTop, disabledBottom, 0x404040));
}

void CSimpleButton::layoutCaption()
{
    if (!_label)
        return;
    const QFontMetricsF metrics(_label->font());
    const qreal textWidth = metrics.horizontalAdvance(_label->text());
    const qreal textHeight = metrics.height();
    // Centres the text on the origin, then lifts it by 2: a text of 64x24 is placed at (-32, -14).
    _label->setPos(-textWidth / 2, -textHeight / 2 - 2);
}
