/*
 * Keeps one set of items for both forms and rearranges it at each showing. showQuestion() and
 * showNotice() each set every part that the other changes, so they may follow one another in any
 * order. A press on either button goes through onButton(), which hides the dialog, stores the code
 * and emits changed(); the listener then reads eventID().
 */
#include "CDialogTwoForms.h"

#include "CDialogKit.h"
#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "ZOrder.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QTextDocument>

CDialogTwoForms::CDialogTwoForms(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setVisible(false);
    // Added before the other children, because siblings of equal z-value are drawn in the order of
    // their creation and the backdrop has to lie beneath them.
    CDialogKit::addBackdrop(this);

    _background
        = CDialogKit::addBackground(this, CScreenPictures::image(QStringLiteral("RImageDialogConfirmBg")));

    _message = CDialogKit::addDialogText(this, TEXT_WIDTH, MESSAGE_SIZE);
    _prompt = CDialogKit::addDialogText(this, TEXT_WIDTH, PROMPT_SIZE);
    _prompt->setVisible(false);

    _buttonLeft = CScreenWidgets::button(this, CGameEvent::EVENT_NONE, QPointF(-BUTTON_OFFSET_X, BUTTON_Y));
    _buttonRight = CScreenWidgets::button(this, CGameEvent::EVENT_NONE, QPointF(BUTTON_OFFSET_X, BUTTON_Y));
    for (CSimpleButton *button : { _buttonLeft, _buttonRight })
        connect(button, &CSimpleButton::changed, this, [this, button] { onButton(button); });
}

QString CDialogTwoForms::messageText() const
{
    return _message->document()->toPlainText();
}

QString CDialogTwoForms::promptText() const
{
    return _prompt->document()->toPlainText();
}

bool CDialogTwoForms::promptShown() const
{
    return _prompt->isVisible();
}

void CDialogTwoForms::setMessage(const QString &html, qreal top)
{
    // Kept as given, since a text document hands back its own rewritten markup instead of the HTML
    // it was set from.
    _messageHtml = html;
    _message->setHtml(html);
    _message->setY(top);
}

void CDialogTwoForms::showQuestion(const QString &messageHtml, const QString &prompt, int yesCode)
{
    setMessage(messageHtml, MESSAGE_TOP_QUESTION);
    _prompt->setHtml(prompt);
    // Needs the message to be set already, because its wrapped height places the prompt: a message
    // 60 high puts it at -100 + 60 + 5 = -35.
    _prompt->setY(MESSAGE_TOP_QUESTION + _message->boundingRect().height() + PROMPT_GAP);
    _prompt->setVisible(true);

    CScreenPictures::setButton(
        _buttonLeft, QStringLiteral("RImageDialogButtonNo"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    _buttonLeft->id = CGameEvent::EVENT_CANCEL;
    _buttonLeft->setVisible(true);
    CScreenPictures::setButton(
        _buttonRight, QStringLiteral("RImageDialogButtonYes"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    _buttonRight->id = yesCode;
    // showNotice() moves this button to the centre, so it has to be put back beside the other.
    _buttonRight->setX(BUTTON_OFFSET_X);

    CDialogKit::showOnTop(this, ZOrder::DIALOG);
}

void CDialogTwoForms::showNotice(const QString &messageHtml)
{
    setMessage(messageHtml, MESSAGE_TOP_OK);
    // The left button gives up its picture and its code, so nothing of an earlier question remains
    // behind the notice.
    CScreenPictures::clearButton(_buttonLeft);
    _buttonLeft->setVisible(false);
    _buttonLeft->id = CGameEvent::EVENT_NONE;
    CScreenPictures::setButton(
        _buttonRight, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    _buttonRight->id = CGameEvent::EVENT_CLOSED;
    _buttonRight->setX(0);
    _prompt->setVisible(false);

    CDialogKit::showOnTop(this, ZOrder::DIALOG);
}

void CDialogTwoForms::onButton(CSimpleButton *button)
{
    if (button->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    CDialogKit::playClick();
    // Hidden before the signal, so a listener may show the dialog again at once without its being
    // hidden afterwards. The code is stored before the signal too, for the listener to read.
    setVisible(false);
    _eventID = button->id.toInt();
    emit changed();
}
