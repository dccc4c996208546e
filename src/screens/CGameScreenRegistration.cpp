#include "CGameScreenRegistration.h"

#include "CGameEvent.h"
#include "CInputRules.h"
#include "CInputViewBox.h"
#include "CScreenArtwork.h"
#include "CScreenFields.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"

#include <QCryptographicHash>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {

// Layout of the registration screen, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 228 };
    static constexpr QPointF TITLE{ 400, 92 };
    static constexpr QPointF PROMPT{ 400, 140 };
    static constexpr qreal LABEL_X = 175;
    static constexpr qreal FIELD_X = 330;
    static constexpr int FIELD_WIDTH = 290;
    static constexpr int FIELD_HEIGHT = 30;
    static constexpr qreal LOGIN_Y = 190;
    static constexpr qreal PASSWORD_Y = 238;
    static constexpr qreal FULL_NAME_Y = 286;
    static constexpr qreal DEVICE_FULL_NAME_Y = 225;
    static constexpr QPointF REGISTER{ 290, 350 };
    static constexpr QPointF LOGIN{ 510, 350 };
    static constexpr QPointF DEVICE_REGISTER{ 400, 335 };
};

CGameScreenRegistration::DeviceIDProvider &providerSlot()
{
    static CGameScreenRegistration::DeviceIDProvider provider;
    return provider;
}

QPointF fieldAt(qreal y)
{
    return QPointF(Layout::FIELD_X, y - Layout::FIELD_HEIGHT / 2.0);
}

} // namespace

void CGameScreenRegistration::setDeviceIDProvider(DeviceIDProvider provider)
{
    providerSlot() = std::move(provider);
}

CGameScreenRegistration::CGameScreenRegistration()
{
    const QString deviceID = providerSlot() ? providerSlot()() : QString();
    _deviceMode = !deviceID.isEmpty();

    _panel = CScreenArtwork::holder(this, Layout::PANEL);
    _title = CScreenArtwork::holder(this, Layout::TITLE);
    _prompt = CScreenArtwork::holder(this, Layout::PROMPT);
    const qreal nameY = _deviceMode ? Layout::DEVICE_FULL_NAME_Y : Layout::FULL_NAME_Y;
    _loginLabel = CScreenArtwork::holder(this, { Layout::LABEL_X, Layout::LOGIN_Y });
    _passwordLabel = CScreenArtwork::holder(this, { Layout::LABEL_X, Layout::PASSWORD_Y });
    _fullNameLabel = CScreenArtwork::holder(this, { Layout::LABEL_X, nameY });

    _fields = new CScreenFields(this);
    const bool typed = !_deviceMode;
    _login = _fields->add(fieldAt(Layout::LOGIN_Y), Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT,
        typed ? CInputRules::LOGIN_MAX : 0, false, typed);
    _password = _fields->add(fieldAt(Layout::PASSWORD_Y), Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT,
        typed ? CInputRules::PASSWORD_MAX : 0, true, typed);
    _fullName = _fields->add(
        fieldAt(nameY), Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT, CInputRules::FULL_NAME_MAX, false);
    if (_deviceMode) {
        _login->setText(deviceID);
        _password->setText(QString::fromLatin1(
            QCryptographicHash::hash(deviceID.toUtf8(), QCryptographicHash::Md5).toHex()));
        _login->hide();
        _password->hide();
        _loginLabel->hide();
        _passwordLabel->hide();
    }
    connect(_fields, &CScreenFields::edited, this, &CGameScreenRegistration::updateButtons);

    _register = CScreenArtwork::button(
        this, CGameEvent::EVENT_REGISTER, _deviceMode ? Layout::DEVICE_REGISTER : Layout::REGISTER);
    connectButton(_register);
    _loginButton = CScreenArtwork::button(this, CGameEvent::EVENT_LOGIN, Layout::LOGIN);
    _loginButton->setVisible(!_deviceMode);
    connectButton(_loginButton);

    updateButtons();
    _built = true;
}

QString CGameScreenRegistration::login() const
{
    const auto login = CInputRules::login(_login->text());
    if (login)
        return *login;
    return _deviceMode ? _login->text() : QString();
}

QString CGameScreenRegistration::password() const
{
    return _password->text();
}

QString CGameScreenRegistration::fullName() const
{
    return CInputRules::trimmed(_fullName->text());
}

void CGameScreenRegistration::clearPassword()
{
    if (_deviceMode)
        return;
    _password->setText(QString());
    if (CInputViewBox *box = _fields->box(_password))
        box->setText(QString(), 0, 0);
    updateButtons();
}

void CGameScreenRegistration::updateButtons()
{
    // A new account in normal mode needs a password too, blanks counting as one.
    const bool passwordGiven = _deviceMode || !password().isEmpty();
    _register->setEnabled(!login().isEmpty() && !fullName().isEmpty() && passwordGiven);
}

CSimpleEdit *CGameScreenRegistration::firstField() const
{
    return _deviceMode ? _fullName : _login;
}

void CGameScreenRegistration::loadPictures()
{
    if (!_built)
        return;
    setBackground(CScreenArtwork::image(QStringLiteral("RImageBackgroundB")));
    CScreenArtwork::setCentred(_panel, CScreenArtwork::image(QStringLiteral("RImageDialogBg")));
    CScreenArtwork::setCentred(_title, CScreenArtwork::localized(QStringLiteral("RImageTitleRegistration")));
    CScreenArtwork::setCentred(_prompt,
        CScreenArtwork::localized(_deviceMode ? QStringLiteral("RImagePromptRegistrationM")
                                              : QStringLiteral("RImagePromptRegistration")));
    const QImage nameLabel = CScreenArtwork::localized(QStringLiteral("RImageLabelFullName"));
    CScreenArtwork::setLeftAligned(_fullNameLabel, nameLabel);
    _fields->setLabel(_fullName, nameLabel);
    if (!_deviceMode) {
        const QImage loginLabel = CScreenArtwork::localized(QStringLiteral("RImageLabelLogin"));
        const QImage passwordLabel = CScreenArtwork::localized(QStringLiteral("RImageLabelPassword"));
        CScreenArtwork::setLeftAligned(_loginLabel, loginLabel);
        CScreenArtwork::setLeftAligned(_passwordLabel, passwordLabel);
        _fields->setLabel(_login, loginLabel);
        _fields->setLabel(_password, passwordLabel);
        CScreenArtwork::setButton(
            _loginButton, QStringLiteral("RImageButtonLogin"), true, CScreenArtwork::LOOKS_NORMAL_HOVER);
    }
    CScreenArtwork::setButton(
        _register, QStringLiteral("RImageButtonRegister"), true, CScreenArtwork::LOOKS_WITH_DISABLED);
    updateButtons();
    firstField()->setFocus();
}

void CGameScreenRegistration::releasePictures()
{
    if (!_built)
        return;
    for (QGraphicsPixmapItem *item : { _panel, _title, _prompt, _loginLabel, _passwordLabel, _fullNameLabel })
        CScreenArtwork::clear(item);
    for (CSimpleEdit *field : { _login, _password, _fullName })
        _fields->setLabel(field, QImage());
    CScreenArtwork::clearButton(_register);
    CScreenArtwork::clearButton(_loginButton);
}

QVariant CGameScreenRegistration::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged && _built && !_placed && value.value<QGraphicsScene *>()) {
        _placed = true;
        firstField()->setFocus();
    }
    return CGameScreenObject::itemChange(change, value);
}
