/*
 * Turns repeated poll replies into a short list of messages and keeps its line items, dark band
 * and edit line in step with it. setMessages() filters and orders the records, addMessage() stores
 * them newest first, and redrawLines() and countNewMessages() then bring the display and the
 * unread count up to date. Actions and notices leave through report(), which sets eventID() before
 * emitting changed(). A mirror box repeats the edit line while the soft keyboard is open, and
 * itemChange() resets the unread count when the box is shown.
 */
#include "CGameChatBox.h"

#include "CDialogKit.h"
#include "CGameChatBoxItem.h"
#include "CGameEvent.h"
#include "CInputViewBox.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "CSoftKeyboard.h"
#include "CWidgetKit.h"
#include "ZOrder.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>
#include <algorithm>

namespace {

const QString LIST_SEPARATOR = QStringLiteral("|+|");

// Stored as a plain QObject pointer, the type that onKeyboardOpened() reads back to compare.
QVariant holding(QObject *object)
{
    return QVariant::fromValue(object);
}

} // namespace

CGameChatBox::CGameChatBox(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _band = new QGraphicsRectItem(this);
    _band->setPen(Qt::NoPen);
    _band->setBrush(CWidgetKit::color(CDialogKit::BACKDROP_COLOR));
    _band->setOpacity(BAND_OPACITY);
    // The band is mere decoration, so presses on it go through to what lies beneath.
    _band->setAcceptedMouseButtons(Qt::NoButton);

    _edit = new CSimpleEdit(EDIT_WIDTH, EDIT_HEIGHT, this);
    _edit->setPos(EDIT_LEFT, EDIT_TOP);
    connect(_edit, &CSimpleEdit::changed, this, &CGameChatBox::onEditChanged);
    connect(_edit, &CSimpleEdit::keyDown, this, &CGameChatBox::onEditKey);

    _buttonSend = CScreenWidgets::button(this, CGameEvent::EVENT_CHAT_MESSAGE, QPointF(SEND_X, BUTTON_Y));
    CScreenPictures::setButton(
        _buttonSend, QStringLiteral("RImageButtonSendMessage"), false, CScreenPictures::LOOKS_NORMAL_HOVER);
    _buttonClose = CScreenWidgets::button(this, CGameEvent::EVENT_CLOSED, QPointF(CLOSE_X, BUTTON_Y));
    CScreenPictures::setButton(
        _buttonClose, QStringLiteral("RImageButtonChatClose"), false, CScreenPictures::LOOKS_NORMAL_HOVER);
    for (CSimpleButton *button : { _buttonSend, _buttonClose })
        connect(button, &CSimpleButton::changed, this, [this, button] { onButton(button); });

    _inputViewMessage = new CInputViewBox(EDIT_WIDTH, EDIT_HEIGHT, QImage(), this);
    _inputViewMessage->setVisible(false);
    _inputViewMessage->setZValue(ZOrder::KEYBOARD_BOX);
    _edit->tag = holding(_inputViewMessage);
    _inputViewMessage->tag = holding(_edit);

    CSoftKeyboard *keyboard = CSoftKeyboard::instance();
    connect(keyboard, &CSoftKeyboard::activated, this, &CGameChatBox::onKeyboardOpened);
    // The keyboard is shared, so this also runs when it closes for some other field; hiding the
    // mirror box again does no harm.
    connect(keyboard, &CSoftKeyboard::deactivated, this, [this] { _inputViewMessage->setVisible(false); });

    redrawLines();
    // _shown starts as true, like the visibility of a new item. This call turns it false through
    // itemChange(), so that the first real showing counts as a change.
    setVisible(false);
}

// ---- Messages ---------------------------------------------------------------------------

void CGameChatBox::setMessages(const QString &listText)
{
    // A poll that brings the same list as the last one ends here, without parsing or redrawing.
    if (listText == _messagesHash)
        return;
    _messagesHash = listText;

    // With 7 as the highest id so far, a list of 9, 7, 8, 9 leaves 9, 8, 9, sorted to 8, 9, 9; the
    // second 9 is then skipped below. As the highest id starts at 0, records with an id of 0 or
    // less are never taken.
    QList<CChatMessageEntity> arrived;
    for (const QString &piece : listText.split(LIST_SEPARATOR)) {
        CChatMessageEntity record;
        record.restore(piece);
        if (record.id > _idLastMessage)
            arrived.append(record);
    }
    // Later messages always carry higher ids; the list's own order is not trusted.
    std::stable_sort(arrived.begin(), arrived.end(),
        [](const CChatMessageEntity &a, const CChatMessageEntity &b) { return a.id < b.id; });
    for (const CChatMessageEntity &record : arrived) {
        if (record.id <= _idLastMessage)
            continue; // a record repeated within one list
        // Drawing waits until the whole list is in, so the lines are rebuilt once per poll.
        addMessage(record, false);
        _idLastMessage = record.id;
    }
    redrawLines();
    countNewMessages();
}

void CGameChatBox::addMessage(const CChatMessageEntity &message, bool redraw)
{
    // Room is made before the new message goes in, so the list never exceeds DEPTH. The highest id
    // is not advanced here; setMessages() does that.
    while (_messages.size() >= DEPTH)
        _messages.removeLast();
    _messages.prepend(message);
    if (redraw)
        redrawLines();
}

void CGameChatBox::countNewMessages()
{
    if (_messages.isEmpty())
        return;
    const QString top = _messages.first().serialize();
    const QString remembered = _lastMessage.serialize();
    if (top == remembered)
        return;
    // Messages in front of the remembered one are new: with D, C, B, A in the list and B
    // remembered, k is 2. If the remembered one has dropped out, or there was none yet, all the
    // messages held count as new.
    qsizetype k = _messages.size();
    for (qsizetype i = 0; i < _messages.size(); ++i) {
        if (_messages[i].serialize() == remembered) {
            k = i;
            break;
        }
    }
    // Moved on even while the box is visible, so messages that arrived in plain view are not
    // counted after it is hidden.
    _lastMessage = _messages.first();
    if (isVisible())
        return;
    _newMessages += int(k);
    report(CGameEvent::EVENT_CHAT_NOTICE);
}

void CGameChatBox::reset()
{
    _messages.clear();
    // Were the old text kept, setMessages() would skip an identical list after the reset.
    _messagesHash.clear();
    _idLastMessage = 0;
    _lastMessage = CChatMessageEntity();
    redrawLines();
}

void CGameChatBox::redrawLines()
{
    // Line items are reused, and only the difference in number is deleted or created. Deleting an
    // item also takes it out of its parent and scene.
    while (_messageBoxes.size() > _messages.size())
        delete _messageBoxes.takeLast();
    while (_messageBoxes.size() < _messages.size()) {
        auto *line = new CGameChatBoxItem(this);
        line->setX(EDIT_LEFT);
        _messageBoxes.append(line);
    }
    for (qsizetype i = 0; i < _messages.size(); ++i) {
        CGameChatBoxItem *line = _messageBoxes[i];
        line->setText(_messages[i]);
        // Index 0 is the newest message, at y = -47 - 30 = -77 and fully opaque; the fifth stands
        // at -197 with an opacity of 1 - 4 * 0.15 = 0.4.
        line->setY(EDIT_TOP - LINE_SPACING * (i + 1));
        line->setOpacity(1.0 - FADE_PER_LINE * double(i));
    }
    const qreal top = bandTop();
    // Since top is negative, -top is the height that reaches down to the box's bottom edge at 0.
    _band->setRect(QRectF(0, top, CWidgetKit::DESIGN_WIDTH, -top));
}

qreal CGameChatBox::bandTop() const
{
    // Without messages the band starts at -47 - 10 = -57, just above the edit line; with five it
    // starts at -197 - 10 = -207.
    const qreal highest = _messages.isEmpty() ? EDIT_TOP : EDIT_TOP - LINE_SPACING * _messages.size();
    return highest - BAND_MARGIN;
}

// ---- Edit line and buttons -----------------------------------------------------------------

QString CGameChatBox::message() const
{
    return _edit->text();
}

void CGameChatBox::cleanup()
{
    _edit->setText(QString());
    // Called directly, so the mirror box is emptied whether or not setting the text signals a
    // change.
    mirrorEdit();
    _edit->setFocus();
}

void CGameChatBox::onEditChanged()
{
    QString text = _edit->text();
    if (text.size() > MAX_CHARS) {
        // Cut between code points, never inside a surrogate pair.
        qsizetype cut = MAX_CHARS;
        // If the last unit to be kept, at index 499, opens a surrogate pair, the cut moves back
        // and 499 units remain. A shortened text fits the limit, so running this again on it
        // changes nothing.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
        _edit->setText(text, true);
    }
    mirrorEdit();
}

void CGameChatBox::mirrorEdit()
{
    _inputViewMessage->setText(_edit->text(), _edit->caretIndex(), _edit->scrollH());
}

void CGameChatBox::onEditKey(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Hiding and showing the edit line drops its focus, which puts the soft keyboard away.
    _edit->setVisible(false);
    _edit->setVisible(true);
    _inputViewMessage->setVisible(false);
    // The text is left in the edit line, so the listener can still read message() and empty the
    // line with cleanup() afterwards.
    report(CGameEvent::EVENT_CHAT_MESSAGE);
}

void CGameChatBox::onButton(CSimpleButton *button)
{
    if (button->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    CDialogKit::playClick();
    // The id given to each button in the constructor is the code reported, so the send button and
    // Enter report the same one.
    report(button->id.toInt());
}

void CGameChatBox::onKeyboardOpened(QGraphicsObject *field)
{
    if (!isVisible() || !field)
        return;
    // The keyboard serves the text field inside an edit line; only the edit line that
    // holds this box's mirror box counts.
    for (QGraphicsItem *item = field; item; item = item->parentItem()) {
        auto *edit = qobject_cast<CSimpleEdit *>(item->toGraphicsObject());
        if (!edit)
            continue;
        // The nearest edit line around the field decides: if its tag holds another object, the
        // keyboard was opened for a different input and the search ends.
        if (edit->tag.value<QObject *>() != _inputViewMessage)
            return;
        _inputViewMessage->setText(edit->text(), edit->caretIndex(), edit->scrollH());
        // The target is a scene position while setPos() takes the box's own coordinates. With an
        // unscaled box at scene (0, 600), (30, 60) becomes (30, -540). Converting at each opening
        // allows for a box that has moved.
        _inputViewMessage->setPos(mapFromScene(QPointF(MIRROR_LEFT, MIRROR_TOP)));
        _inputViewMessage->setVisible(true);
        return;
    }
}

// ---- Reports and visibility ----------------------------------------------------------------

void CGameChatBox::report(int eventID)
{
    // Stored before the signal, because changed() carries no argument and listeners read the code
    // from eventID().
    _eventID = eventID;
    emit changed();
}

QVariant CGameChatBox::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The scene repeats "became visible" for a visible item when it first polishes it;
    // only a real showing counts.
    if (change == ItemVisibleHasChanged && value.toBool() != _shown) {
        _shown = value.toBool();
        if (_shown) {
            // Showing the box is what marks its messages as read. The notice used comes after the
            // change of visibility, which matters for the focus, as a hidden item cannot take it.
            _newMessages = 0;
            redrawLines();
            _edit->setFocus();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}
