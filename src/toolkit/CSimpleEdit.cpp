/*
 * Wraps two text fields, one for input and one for the hint, in a box with its own background,
 * border and hover effect. Edits in the input field refresh the hint and are sent on as changed(),
 * with eventID() already set. Most accessors pass straight through to the input field. Size and
 * style setters recompute the layout or font they affect and then call redraw, which hands the
 * colours to both fields and schedules a repaint.
 */
#include "CSimpleEdit.h"

#include "CTextField.h"
#include "CWidgetKit.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {
int fontSizeFor(int height)
{
    // A height of 24 gives 16.8, rounded to 17.
    return int(std::lround(0.7 * height));
}
} // namespace

CSimpleEdit::CSimpleEdit(int width, int height, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _height = qMax(0, height);
    _width = qMax(width, _height);
    setAcceptHoverEvents(true);
    setFlag(ItemIsFocusable);

    _textHint = new CTextField(this);
    _textHint->setTypeable(false);
    _textHint->setSelectable(false);
    // The hint must not take the focus, which belongs to the input field through the focus proxy
    // below.
    _textHint->setFlag(ItemIsFocusable, false);
    _textInput = new CTextField(this);
    setFocusProxy(_textInput);

    connect(_textInput, &CTextField::edited, this, [this]() {
        updateHint();
        _eventID = EVENT_CHANGE;
        emit changed();
    });
    connect(_textInput, &CTextField::softKeyboardActivate, this, &CSimpleEdit::softKeyboardActivate);
    connect(_textInput, &CTextField::softKeyboardDeactivate, this, &CSimpleEdit::softKeyboardDeactivate);

    layoutFields();
    applyFont();
    updateHint();
    redraw();
}

QRectF CSimpleEdit::boundingRect() const
{
    // The pen is centred on the box outline, so half of the border falls outside it. A border 2
    // thick widens the rectangle by 1 on each side.
    const qreal half = qMax<qreal>(0, _style.thicknessBorder) / 2;
    return QRectF(0, 0, _width, _height).adjusted(-half, -half, half, half);
}

void CSimpleEdit::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Only the background and border are skipped; the text fields are child items and draw
    // themselves.
    if (_style.transparentBackground)
        return;
    auto shade = [this](uint rgb) {
        const QColor c = CWidgetKit::color(rgb);
        return _brightened ? CWidgetKit::brighten(c) : c;
    };
    const QRectF box(0, 0, _width, _height);
    painter->fillRect(box, shade(_enabled ? _style.colorBackground : _style.colorBackgroundDisabled));
    if (_style.thicknessBorder > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(shade(_enabled ? _style.colorBorder : _style.colorBorderDisabled), _style.thicknessBorder);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
    }
}

void CSimpleEdit::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    redraw();
}

void CSimpleEdit::setWidth(int width)
{
    width = qMax(0, width);
    if (width == _width)
        return;
    // The scene must be told before _width changes, because boundingRect() is computed from it.
    prepareGeometryChange();
    _width = width;
    layoutFields();
    redraw();
}

void CSimpleEdit::setHeight(int height)
{
    height = qMax(0, height);
    if (height == _height)
        return;
    prepareGeometryChange();
    _height = height;
    layoutFields();
    // The font size follows the height, so unlike a change of width this needs a new font.
    applyFont();
    redraw();
}

void CSimpleEdit::setHint(const QString &hint)
{
    _hint = hint;
    _textHint->setText(hint);
    updateHint();
}

QString CSimpleEdit::text() const
{
    return _textInput->text();
}

void CSimpleEdit::setText(const QString &text)
{
    _textInput->setText(text);
    updateHint();
}

void CSimpleEdit::setText(const QString &text, bool toEnd)
{
    setText(text);
    // Scrolls by the full text width, rounded up so that a fraction of a pixel at the end is not
    // lost.
    if (toEnd)
        _textInput->setScrollH(int(std::ceil(_textInput->textWidth())));
}

void CSimpleEdit::setDisplayAsPassword(bool on)
{
    _textInput->setDisplayAsPassword(on);
}

qreal CSimpleEdit::textWidth() const
{
    return _textInput->textWidth();
}

int CSimpleEdit::scrollH() const
{
    return _textInput->scrollH();
}

void CSimpleEdit::setScrollH(int scroll)
{
    _textInput->setScrollH(scroll);
}

void CSimpleEdit::setRestrict(const QString &pattern)
{
    _textInput->setRestrict(pattern);
}

void CSimpleEdit::setSoftKeyboard(const QString &kind)
{
    _textInput->setSoftKeyboard(kind);
}

int CSimpleEdit::caretIndex() const
{
    return _textInput->caretIndex();
}

int CSimpleEdit::selectionBeginIndex() const
{
    return _textInput->selectionBeginIndex();
}

int CSimpleEdit::selectionEndIndex() const
{
    return _textInput->selectionEndIndex();
}

int CSimpleEdit::length() const
{
    return _textInput->length();
}

void CSimpleEdit::setStyle(const QVariantMap &style)
{
    if (style.isEmpty())
        return;
    const QStringList taken = _style.apply(style);
    // Only these keys affect the font; colours and border are picked up by redraw() and the next
    // paint.
    if (taken.contains(QLatin1String("colorText")) || taken.contains(QLatin1String("fontFamily"))
        || taken.contains(QLatin1String("fontEmbed")))
        applyFont();
    prepareGeometryChange();
    redraw();
}

void CSimpleEdit::setFocus()
{
    // Without a scene there is nothing to hold the focus, so the call does nothing.
    if (scene())
        _textInput->QGraphicsObject::setFocus(Qt::OtherFocusReason);
}

std::optional<QRectF> CSimpleEdit::getCharBoundaries(int index) const
{
    return _textInput->charBoundaries(index);
}

int CSimpleEdit::getCharIndexAtPoint(qreal x, qreal y) const
{
    return _textInput->charIndexAtPoint(x, y);
}

void CSimpleEdit::setSelection(int begin, int end)
{
    _textInput->setSelection(begin, end);
}

bool CSimpleEdit::isHintShown() const
{
    return _textHint->isVisible();
}

QString CSimpleEdit::displayedText() const
{
    return _textInput->displayText();
}

void CSimpleEdit::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    _hover = true;
    redraw();
}

void CSimpleEdit::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    _hover = false;
    redraw();
}

void CSimpleEdit::keyPressEvent(QKeyEvent *event)
{
    // Only the keys the text field hands on get here; they travel on to the containers.
    emit keyDown(event->key());
    event->ignore();
}

void CSimpleEdit::layoutFields()
{
    // Both fields get the same place and size, so the hint appears exactly where typed text will
    // start.
    for (CTextField *field : { _textHint, _textInput }) {
        field->setPos(CTextField::GUTTER, 0);
        field->setSize(_width - CTextField::GUTTER, _height);
    }
}

void CSimpleEdit::applyFont()
{
    const QFont font = CWidgetKit::font(_style.fontFamily, fontSizeFor(_height));
    _textHint->setFont(font);
    _textInput->setFont(font);
}

void CSimpleEdit::redraw()
{
    // Brightening needs both hover and the enabled flag. With a transparent background the flag
    // keeps its last value, so hovering does not change the text colours.
    if (!_style.transparentBackground)
        _brightened = _hover && _enabled;
    auto shade = [this](uint rgb) {
        const QColor c = CWidgetKit::color(rgb);
        return _brightened ? CWidgetKit::brighten(c) : c;
    };
    _textInput->setColor(shade(_style.colorText));
    _textHint->setColor(shade(_style.colorHint));
    update();
}

void CSimpleEdit::updateHint()
{
    // The hint shows only while the input is empty, so this must run after every change of the
    // text.
    _textHint->setVisible(_textInput->text().isEmpty());
}
