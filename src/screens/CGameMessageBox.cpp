/*
 * Shows one failure picture out of a fixed table and reports its code when OK is pressed. The
 * state that ties it together is _currentPreset, an index that fits both presets() and
 * _presetPictures: setMessage writes it, while message() and onButton read it. The owner learns of
 * the press through changed() and then asks eventID().
 */
#include "CGameMessageBox.h"

#include "CDialogKit.h"
#include "CEngineError.h"
#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "ZOrder.h"

#include <QGraphicsPixmapItem>

const QList<CGameMessageBox::Preset> &CGameMessageBox::presets()
{
    // Several codes may share a picture, as the three with the server error do, and still report
    // different codes on OK. The first row is also the fallback, so moving another row to the top
    // changes what an unknown code shows.
    static const QList<Preset> table{
        { CGameEvent::EVENT_SERVER_ERROR, QStringLiteral("RImageMessageServerError") },
        { CGameEvent::EVENT_SERVER_UNAVAILABLE, QStringLiteral("RImageMessageServerUnavailable") },
        { CGameEvent::EVENT_AUTH_DATA_CORRUPT, QStringLiteral("RImageMessageServerError") },
        { CGameEvent::EVENT_ERROR_USER_REGISTRATION, QStringLiteral("RImageMessageServerError") },
        { CGameEvent::EVENT_USER_ALREADY_REGISTERED, QStringLiteral("RImageMessageAlreadyRegistered") },
        { CGameEvent::EVENT_ERROR_USER_SIGNUP, QStringLiteral("RImageMessageAuthError") },
        { CEngineError::ERROR_EMPTY_LOCAL_ADDRESS, QStringLiteral("RImageMessageEmptyLocalAddress") },
        { CEngineError::ERROR_LOCAL_ADDRESS, QStringLiteral("RImageMessageErrorLocalAddress") },
        { CEngineError::ERROR_LOCAL_PORT, QStringLiteral("RImageMessageErrorLocalPort") },
        { CEngineError::ERROR_EMPTY_REMOTE_ADDRESS, QStringLiteral("RImageMessageEmptyRemoteAddress") },
        { CEngineError::ERROR_REMOTE_PORT, QStringLiteral("RImageMessageErrorRemotePort") },
        { CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, QStringLiteral("RImageMessageEmptyURLAPIRemoteWeb") },
    };
    return table;
}

CGameMessageBox::CGameMessageBox(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setVisible(false);
    CDialogKit::addBackdrop(this, true);

    _background = new CShownPicture(CScreenPictures::image(QStringLiteral("RImageMessageBoxBg")), this);

    const QImage title = CScreenPictures::localized(QStringLiteral("RImageTitleError"));
    _title = new QGraphicsPixmapItem(QPixmap::fromImage(title), this);
    _title->setTransformationMode(Qt::SmoothTransformation);
    const QRectF bg = _background->boundingRect();
    const QSizeF titleSize = title.deviceIndependentSize();
    // TITLE_CENTRE_Y counts down from the panel's top edge to the middle of the title: a title 40
    // high starts 90 - 20 = 70 below that edge.
    _title->setPos(
        bg.center().x() - titleSize.width() / 2, bg.top() + TITLE_CENTRE_Y - titleSize.height() / 2);

    // Appended in table order, so that one index serves both lists. Later calls of setMessage only
    // pick from these pictures and load nothing.
    for (const Preset &preset : presets())
        _presetPictures.append(CScreenPictures::localized(preset.picture));
    _message = new QGraphicsPixmapItem(this);
    _message->setTransformationMode(Qt::SmoothTransformation);

    _buttonOk = CScreenWidgets::button(this, 0, QPointF(OK_X, OK_Y));
    CScreenPictures::setButton(
        _buttonOk, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    connect(_buttonOk, &CSimpleButton::changed, this, &CGameMessageBox::onButton);

    // Gives the box a valid message before anyone asks for one. It has to come after the
    // background, the message item and the picture list, since setMessage uses all three.
    setMessage(presets().first().code);
}

QRectF CGameMessageBox::boundingRect() const
{
    return QRectF();
}

void CGameMessageBox::setMessage(int code, const QString &)
{
    // Falls back to the first row unless the search finds the code. A code without a row is
    // therefore not kept: OK then reports the first row's code, not the one passed in.
    _currentPreset = 0;
    for (int i = 0; i < presets().size(); ++i) {
        if (presets()[i].code == code) {
            _currentPreset = i;
            break;
        }
    }
    const QImage &picture = _presetPictures[_currentPreset];
    _message->setPixmap(QPixmap::fromImage(picture));
    const QRectF bg = _background->boundingRect();
    // Only the height is centred, the left edge stays fixed: with the panel's middle at 225, a
    // picture 100 high starts at 175.
    _message->setPos(MESSAGE_LEFT, bg.center().y() - picture.deviceIndependentSize().height() / 2);
}

void CGameMessageBox::showMessage(int code, const QString &text)
{
    setMessage(code, text);
    CDialogKit::showOnTop(this, ZOrder::MESSAGE_BOX);
}

QImage CGameMessageBox::message() const
{
    return _presetPictures[_currentPreset];
}

void CGameMessageBox::onButton()
{
    if (_buttonOk->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    CDialogKit::playClick();
    // Set before the signal, so that a slot connected directly already reads the new code.
    _eventID = presets()[_currentPreset].code;
    emit changed();
}
