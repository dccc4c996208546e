/*
 * Draws and edits a single line of text on a graphics scene. Typing, pasting and input methods go
 * through insertByUser or removeByUser, which change the text, rebuild the layout and scroll the
 * caret into view; finishUserEdit then reports a real change. The caret and the anchor are indices
 * into the text, and the selection lies between them. The layout holds the shown string, masked or
 * plain, which has the same length as the text, so one index serves both. A change of text, font
 * or masking must pass through relayout before positions are measured again.
 */
#include "CTextField.h"

#include "CSoftKeyboard.h"

#include <QClipboard>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLine>
#include <cmath>

CTextField::CTextField(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlags(ItemIsFocusable | ItemAcceptsInputMethod);
    setCursor(Qt::IBeamCursor);
    relayout();
    // The keyboard object is shared by the fields, so its signals name the field concerned and
    // each field passes on only its own.
    connect(CSoftKeyboard::instance(), &CSoftKeyboard::activated, this, [this](QGraphicsObject *field) {
        if (field == this)
            emit softKeyboardActivate();
    });
    connect(CSoftKeyboard::instance(), &CSoftKeyboard::deactivated, this, [this](QGraphicsObject *field) {
        if (field == this)
            emit softKeyboardDeactivate();
    });
}

QRectF CTextField::boundingRect() const
{
    return QRectF(0, 0, _width, _height);
}

void CTextField::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_width <= 0 || _height <= 0)
        return;
    painter->save();
    painter->setClipRect(boundingRect());
    const qreal left = GUTTER - _scrollH;
    const qreal top = textTop();
    const bool focused = hasFocus();
    // The highlight is filled before the text is drawn so that it lies beneath it. Without focus
    // the selection is kept but not shown.
    if (focused && selectionBeginIndex() != selectionEndIndex()) {
        const qreal x0 = cursorX(selectionBeginIndex());
        const qreal x1 = cursorX(selectionEndIndex());
        painter->fillRect(
            QRectF(left + x0, top, x1 - x0, QFontMetricsF(_font).height()), QColor(0xB0, 0xC8, 0xF0));
    }
    painter->setPen(_color);
    _layout.draw(painter, QPointF(left, top));
    if (focused && _typeable) {
        // Puts the one unit wide line in the middle of a pixel column at scale 1: 13.7 becomes
        // 13.5, which covers 13 to 14.
        const qreal x = std::floor(left + cursorX(_caret)) + 0.5;
        painter->setPen(QPen(_color, 1));
        painter->drawLine(QPointF(x, top + 1), QPointF(x, top + QFontMetricsF(_font).height() - 1));
    }
    painter->restore();
}

void CTextField::setSize(qreal width, qreal height)
{
    width = qMax<qreal>(0, width);
    height = qMax<qreal>(0, height);
    if (width == _width && height == _height)
        return;
    prepareGeometryChange();
    _width = width;
    _height = height;
    // A wider field has a lower scroll limit, so the present scroll is clamped again.
    setScrollH(_scrollH);
    update();
}

void CTextField::setFont(const QFont &font)
{
    _font = font;
    relayout();
}

void CTextField::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    update();
}

void CTextField::setText(const QString &text)
{
    QString clean = text;
    // Each break becomes one space, which keeps the line single and the length unchanged; a "\r\n"
    // pair gives two spaces.
    clean.replace(u'\n', u' ').replace(u'\r', u' ');
    _text = clean;
    // A text written by the owner is continued at its end.
    _caret = _anchor = int(_text.size());
    // This only clamps the scroll. The view does not follow the caret to the end of a long text.
    relayout();
}

QString CTextField::displayText() const
{
    return _password ? QString(_text.size(), MASK_CHARACTER) : _text;
}

void CTextField::setTypeable(bool typeable)
{
    _typeable = typeable;
    // The flag governs input methods only. Key presses still arrive, so keyPressEvent checks
    // _typeable itself.
    setFlag(ItemAcceptsInputMethod, typeable);
    update();
}

void CTextField::setSelectable(bool selectable)
{
    _selectable = selectable;
    // With no accepted buttons, a press goes to whatever lies beneath the field.
    setAcceptedMouseButtons(selectable ? Qt::AllButtons : Qt::NoButton);
    if (selectable)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void CTextField::setDisplayAsPassword(bool on)
{
    if (on == _password)
        return;
    _password = on;
    relayout();
}

void CTextField::setRestrict(const QString &pattern)
{
    _restrict.clear();
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = pattern.at(i).unicode();
        // A hyphen makes a range only with a character on both sides: "a-z" gives one range, while
        // "a-" gives two single characters. The ends are put in order, so "z-a" means the same as
        // "a-z".
        if (i + 2 < n && pattern.at(i + 1) == u'-') {
            const char16_t last = pattern.at(i + 2).unicode();
            _restrict.append({ qMin(c, last), qMax(c, last) });
            i += 2;
        } else {
            _restrict.append({ c, c });
        }
    }
}

// Judges one UTF-16 unit at a time, so a character stored as a surrogate pair is tested as two
// separate halves.
bool CTextField::accepts(QChar c) const
{
    // Control characters are refused even without a pattern, which keeps tabs and line breaks out
    // of pasted text.
    if (c.category() == QChar::Other_Control || c == u'\n' || c == u'\r')
        return false;
    if (_restrict.isEmpty())
        return true;
    for (const Range &r : _restrict) {
        if (c.unicode() >= r.first && c.unicode() <= r.last)
            return true;
    }
    return false;
}

qreal CTextField::textWidth() const
{
    return _text.isEmpty() ? 0 : _layout.lineAt(0).naturalTextWidth();
}

int CTextField::maxScrollH() const
{
    // In a field 100 wide, two gutters of 2 leave 96; a text 130.4 wide then gives a limit of 35,
    // and a text that fits gives 0.
    return qMax(0, int(std::ceil(textWidth() - (_width - 2 * GUTTER))));
}

void CTextField::setScrollH(int scroll)
{
    const int clamped = qBound(0, scroll, maxScrollH());
    if (clamped == _scrollH)
        return;
    _scrollH = clamped;
    update();
}

void CTextField::setSelection(int begin, int end)
{
    // The order of the arguments is kept: begin becomes the anchor and end the caret, even when
    // begin is the larger. Later Shift movements extend from that anchor.
    _anchor = qBound(0, begin, length());
    _caret = qBound(0, end, length());
    ensureCaretVisible();
    update();
}

std::optional<QRectF> CTextField::charBoundaries(int index) const
{
    if (index < 0 || index >= length())
        return std::nullopt;
    const qreal x0 = cursorX(index);
    const qreal x1 = cursorX(index + 1);
    return QRectF(GUTTER + x0, textTop(), x1 - x0, QFontMetricsF(_font).height());
}

int CTextField::charIndexAtPoint(qreal x, qreal y) const
{
    const qreal top = textTop();
    if (y < top || y >= top + QFontMetricsF(_font).height())
        return -1;
    // Undoes the shift that paint applies: with a scroll of 30, a point at x 12 is text position
    // 40.
    const qreal tx = x - GUTTER + _scrollH;
    for (int i = 0; i < length(); ++i) {
        // The right edge is excluded, so a point on the border of two characters belongs to the
        // second one.
        if (tx >= cursorX(i) && tx < cursorX(i + 1))
            return i;
    }
    return -1;
}

// Lays the shown text out as one unwrapped line. The scroll is clamped afterwards because its
// limit depends on the new text width. Caret and anchor are left alone, so a caller that shortens
// the text has to set them itself.
void CTextField::relayout()
{
    _layout.clearLayout();
    _layout.setText(displayText());
    _layout.setFont(_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    _layout.setTextOption(option);
    _layout.beginLayout();
    QTextLine line = _layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    _layout.endLayout();
    setScrollH(_scrollH);
    update();
}

qreal CTextField::cursorX(int index) const
{
    const QTextLine line = _layout.lineAt(0);
    return line.isValid() ? line.cursorToX(qBound(0, index, length())) : 0;
}

qreal CTextField::textTop() const
{
    // Rounding keeps the line on whole units. A font taller than the field gives a negative top: a
    // height of 20 and a line of 26 give -3, and the clip in paint cuts both edges.
    return std::round((_height - QFontMetricsF(_font).height()) / 2);
}

int CTextField::indexAtTextX(qreal x) const
{
    const QTextLine line = _layout.lineAt(0);
    // xToCursor picks the nearest gap between characters, so a click on the right half of a letter
    // puts the caret after it.
    return line.isValid() ? line.xToCursor(x) : 0;
}

void CTextField::moveCaret(int index, bool keepAnchor)
{
    _caret = qBound(0, index, length());
    // Moving the anchor along collapses the selection; leaving it stretches the selection to the
    // new caret.
    if (!keepAnchor)
        _anchor = _caret;
    ensureCaretVisible();
    update();
}

void CTextField::ensureCaretVisible()
{
    const qreal x = cursorX(_caret);
    // Scrolls no further than needed. With 96 visible and a scroll of 0, a caret at 120.5 gives
    // 25; moving it back to 10 then gives 10. The minimum of 1 keeps the window positive in a
    // field narrower than its gutters.
    const qreal visible = qMax<qreal>(1, _width - 2 * GUTTER);
    int scroll = _scrollH;
    if (x < scroll)
        scroll = int(std::floor(x));
    else if (x > scroll + visible)
        scroll = int(std::ceil(x - visible));
    setScrollH(scroll);
}

bool CTextField::insertByUser(const QString &text)
{
    QString allowed;
    for (const QChar c : text) {
        if (accepts(c))
            allowed.append(c);
    }
    const int begin = selectionBeginIndex();
    const int end = selectionEndIndex();
    if (allowed.isEmpty() && begin == end)
        return false;
    const QString before = _text;
    _text.replace(begin, end - begin, allowed);
    _caret = _anchor = begin + int(allowed.size());
    relayout();
    ensureCaretVisible();
    // Typing "a" over a selected "a" moves the caret but counts as no change, so edited() is not
    // raised for it.
    return _text != before;
}

// A selection is removed whichever direction is asked for. Without one, the character after or
// before the caret goes, and at that end of the text there is nothing to remove and the result is
// false.
bool CTextField::removeByUser(bool forward)
{
    int begin = selectionBeginIndex();
    int end = selectionEndIndex();
    if (begin == end) {
        // Whole characters: a surrogate pair or a combined mark goes at once.
        if (forward && end < length())
            end = _password ? end + 1 : _layout.nextCursorPosition(end);
        else if (!forward && begin > 0)
            begin = _password ? begin - 1 : _layout.previousCursorPosition(begin);
        else
            return false;
    }
    _text.remove(begin, end - begin);
    _caret = _anchor = begin;
    relayout();
    ensureCaretVisible();
    return true;
}

void CTextField::finishUserEdit(bool changed)
{
    update();
    if (changed)
        emit edited();
}

void CTextField::keyPressEvent(QKeyEvent *event)
{
    // Tested before everything else, so a listed key never edits the text or moves the caret.
    // Ignoring the event lets it travel on to the parent items.
    if (_passKeys.contains(event->key())) {
        emit keyPassed(event->key());
        event->ignore();
        return;
    }
    // Every other key stays with the field, handled or not.
    event->accept();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Selecting, copying and moving the caret come before the _typeable check, so they also work
    // in a field that cannot be edited.
    if (event == QKeySequence::SelectAll) {
        setSelection(0, length());
        return;
    }
    if (event == QKeySequence::Copy) {
        if (!_password && selectionBeginIndex() != selectionEndIndex())
            QGuiApplication::clipboard()->setText(
                _text.mid(selectionBeginIndex(), selectionEndIndex() - selectionBeginIndex()));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // Without Shift, an arrow key drops a selection and goes to its end on that side: with 1
        // to 4 selected, Left goes to 1 and Right to 4. Otherwise the caret moves by one cursor
        // position, which steps over a combined character as a whole.
        moveCaret(!shift && selectionBeginIndex() != selectionEndIndex()
                ? selectionBeginIndex()
                : _layout.previousCursorPosition(_caret),
            shift);
        return;
    case Qt::Key_Right:
        moveCaret(!shift && selectionBeginIndex() != selectionEndIndex() ? selectionEndIndex()
                                                                         : _layout.nextCursorPosition(_caret),
            shift);
        return;
    case Qt::Key_Home:
        moveCaret(0, shift);
        return;
    case Qt::Key_End:
        moveCaret(length(), shift);
        return;
    default:
        break;
    }
    if (!_typeable)
        return;
    if (event == QKeySequence::Paste) {
        finishUserEdit(insertByUser(QGuiApplication::clipboard()->text()));
        return;
    }
    if (event == QKeySequence::Cut) {
        // A masked text never reaches the clipboard.
        if (_password || selectionBeginIndex() == selectionEndIndex())
            return;
        QGuiApplication::clipboard()->setText(
            _text.mid(selectionBeginIndex(), selectionEndIndex() - selectionBeginIndex()));
        // The selection is not empty here, so the direction passed makes no difference.
        finishUserEdit(removeByUser(false));
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        finishUserEdit(removeByUser(event->key() == Qt::Key_Delete));
        return;
    }
    // A key held with Ctrl, Alt or Meta is taken as a shortcut, and its text is not inserted.
    const QString typed = event->text();
    if (!typed.isEmpty()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        finishUserEdit(insertByUser(typed));
}

void CTextField::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
    if (!_typeable)
        return;
    bool changed = false;
    // The range to replace is counted from the caret: with the caret at 5, a start of -3 and a
    // length of 3 cover indices 2 to 5. It is made the selection so that removeByUser deletes it.
    if (event->replacementLength() > 0) {
        const int from = qBound(0, _caret + event->replacementStart(), length());
        const int to = qBound(from, from + event->replacementLength(), length());
        _anchor = from;
        _caret = to;
        changed = removeByUser(false);
    }
    // The insertion stands first because || would skip it if changed were already true.
    if (!event->commitString().isEmpty())
        changed = insertByUser(event->commitString()) || changed;
    finishUserEdit(changed);
}

QVariant CTextField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return _typeable;
    case Qt::ImCursorPosition:
        return _caret;
    case Qt::ImAnchorPosition:
        return _anchor;
    case Qt::ImSurroundingText:
        // The input method gets no masked text, and the hints below ask it to hide what is typed
        // and to predict nothing.
        return _password ? QString() : _text;
    case Qt::ImHints:
        return int(_password ? Qt::ImhHiddenText | Qt::ImhNoPredictiveText : Qt::ImhNone);
    case Qt::ImCursorRectangle:
        // Uses the same gutter and scroll offset as paint, so the rectangle matches the caret on
        // screen.
        return QRectF(GUTTER - _scrollH + cursorX(_caret), textTop(), 1, QFontMetricsF(_font).height());
    default:
        return QGraphicsObject::inputMethodQuery(query);
    }
}

void CTextField::focusInEvent(QFocusEvent *event)
{
    QGraphicsObject::focusInEvent(event);
    if (_typeable)
        CSoftKeyboard::instance()->request(this, _softKeyboard);
    update();
}

void CTextField::focusOutEvent(QFocusEvent *event)
{
    QGraphicsObject::focusOutEvent(event);
    // Called whatever _typeable says, since it may have changed after the field asked for the
    // keyboard.
    CSoftKeyboard::instance()->release(this);
    update();
}

void CTextField::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!_selectable || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QGraphicsObject::setFocus(Qt::MouseFocusReason);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A plain press sets caret and anchor together, which gives a following drag its starting
    // point; with Shift the old anchor stays and the selection extends to the press.
    moveCaret(indexAtTextX(event->pos().x() - GUTTER + _scrollH), shift);
    event->accept();
}

void CTextField::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!_selectable)
        return;
    // The anchor stays where the press left it. Dragging beyond an edge scrolls the text, because
    // moveCaret keeps the caret in view.
    moveCaret(indexAtTextX(event->pos().x() - GUTTER + _scrollH), true);
}

void CTextField::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!_selectable) {
        event->ignore();
        return;
    }
    setSelection(0, length());
}
