/*
 * Asks a two-answer question whose picture, button looks and answer codes all come from one row of
 * a table. setMessage copies the row into the widgets, and showMessage also brings the dialog up.
 * A press runs through onButton, which stores the code of that button and emits changed(), so the
 * owner reads eventID() in response to the signal.
 */
#include "CGameDialogConfirm.h"

#include "CDialogKit.h"
#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "ZOrder.h"

#include <QGraphicsPixmapItem>

const QList<CGameDialogConfirm::Preset> &CGameDialogConfirm::presets()
{
    // In the exit question the left button, drawn as "Sign out", reports the sign-out:
    // the dialog has no way to close without an answer.
    static const QList<Preset> table{
        { ID_MESSAGE_AVATAR_DELETE, QStringLiteral("RImageMessageDeleteAvatar"),
            QStringLiteral("RImageDialogButtonNo"), CGameEvent::EVENT_CANCEL,
            QStringLiteral("RImageDialogButtonYes"), CGameEvent::EVENT_AVATAR_DELETE },
        { ID_MESSAGE_PROFILE_DELETE, QStringLiteral("RImageMessageDeleteProfile"),
            QStringLiteral("RImageDialogButtonNo"), CGameEvent::EVENT_CANCEL,
            QStringLiteral("RImageDialogButtonYes"), CGameEvent::EVENT_PROFILE_DELETE },
        { ID_MESSAGE_CONFIRM_EXIT, QStringLiteral("RImageMessageExitLogout"),
            QStringLiteral("RImageDialogButtonCancel"), CGameEvent::EVENT_LOGOUT,
            QStringLiteral("RImageDialogButtonExit"), CGameEvent::EVENT_EXIT },
    };
    return table;
}

CGameDialogConfirm::CGameDialogConfirm(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setVisible(false);
    CDialogKit::addBackdrop(this);

    _background
        = CDialogKit::addBackground(this, CScreenPictures::image(QStringLiteral("RImageDialogConfirmBg")));

    _message = new QGraphicsPixmapItem(this);
    _message->setTransformationMode(Qt::SmoothTransformation);

    // The answers are not known yet: setMessage writes the codes of the chosen preset into the id
    // of each button.
    _buttonLeft = CScreenWidgets::button(this, 0, QPointF(-BUTTON_OFFSET_X, BUTTON_Y));
    _buttonRight = CScreenWidgets::button(this, 0, QPointF(BUTTON_OFFSET_X, BUTTON_Y));
    // Both buttons share one handler, so the lambda passes along which of them sent the signal.
    for (CSimpleButton *button : { _buttonLeft, _buttonRight })
        connect(button, &CSimpleButton::changed, this, [this, button] { onButton(button); });
}

void CGameDialogConfirm::setMessage(int preset)
{
    for (const Preset &p : presets()) {
        if (p.preset != preset)
            continue;
        _preset = preset;
        CScreenPictures::setButton(_buttonLeft, p.leftButton, true, CScreenPictures::LOOKS_NORMAL_HOVER);
        _buttonLeft->id = p.leftEvent;
        CScreenPictures::setButton(_buttonRight, p.rightButton, true, CScreenPictures::LOOKS_NORMAL_HOVER);
        _buttonRight->id = p.rightEvent;

        // The message stands centred in the room above the buttons, whatever its height
        // in each language.
        _messagePicture = CScreenPictures::localized(p.message);
        _message->setPixmap(QPixmap::fromImage(_messagePicture));
        const QSizeF size = _messagePicture.deviceIndependentSize();
        const qreal roomTop = -_background->boundingRect().height() / 2;
        // The left button's height is read after setButton has given it the picture of this
        // preset. With a background 300 high, a button 40 high and a message 100 high, the room
        // runs from -150 to 88 - 20 - 14 = 54, and the message starts at (-150 + 54 - 100) / 2 =
        // -98, with 52 free above and below.
        const qreal roomBottom = BUTTON_Y - _buttonLeft->boundingRect().height() / 2 - MESSAGE_BOTTOM_GAP;
        _message->setPos(-size.width() / 2, (roomTop + roomBottom - size.height()) / 2);
        return;
    }
}

void CGameDialogConfirm::showMessage(int preset)
{
    setMessage(preset);
    CDialogKit::showOnTop(this, ZOrder::DIALOG);
}

void CGameDialogConfirm::onButton(CSimpleButton *button)
{
    // Only the press counts as an answer; on another button event the stored code stays as it is
    // and the owner hears nothing.
    if (button->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    CDialogKit::playClick();
    // Stored before the signal, because a directly connected slot reads eventID() while changed()
    // is still being emitted.
    _eventID = button->id.toInt();
    emit changed();
}
