/*
 * Builds the registration form in one of two shapes, chosen once in the constructor by whether the
 * provider returns a device id. Without an id the person types login, password and full name; with
 * one, the first two fields are filled by code and hidden, and only the full name is asked for.
 * Each edit runs updateButtons, which reads the values through the same accessors that serve the
 * screen's owner. The provider must be set before the screen is constructed, as it is not asked
 * again.
 */
#include "CGameScreenRegistration.h"

#include "CGameEvent.h"
#include "CInputRules.h"
#include "CScreenFields.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"

#include <QCryptographicHash>
#include <QGraphicsPixmapItem>

namespace {

// Layout of the registration screen, in design units.
struct Layout
{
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
    // One provider shared by all screens of this class, created on first use, so it can be set at
    // any point of the program's start.
    static CGameScreenRegistration::DeviceIDProvider provider;
    return provider;
}

} // namespace

void CGameScreenRegistration::setDeviceIDProvider(DeviceIDProvider provider)
{
    // Affects only screens constructed afterwards. An empty provider brings back the typed form.
    providerSlot() = std::move(provider);
}

CGameScreenRegistration::CGameScreenRegistration()
{
    const QString deviceID = providerSlot() ? providerSlot()() : QString();
    _deviceMode = !deviceID.isEmpty();

    const bool typed = !_deviceMode;
    // All three fields exist in both modes, so the accessors need no null checks.
    _login = addField(Layout::LOGIN_Y, typed ? CInputRules::LOGIN_MAX : 0, false, typed);
    _password = addField(Layout::PASSWORD_Y, typed ? CInputRules::PASSWORD_MAX : 0, true, typed);
    _fullName = addField(
        _deviceMode ? Layout::DEVICE_FULL_NAME_Y : Layout::FULL_NAME_Y, CInputRules::FULL_NAME_MAX, false);
    if (_deviceMode) {
        _login->setText(deviceID);
        _password->setText(QString::fromLatin1(
            QCryptographicHash::hash(deviceID.toUtf8(), QCryptographicHash::Md5).toHex()));
        _login->hide();
        _password->hide();
        labelOf(_login)->hide();
        labelOf(_password)->hide();
    }
    // Connected only after the hidden fields are filled, because updateButtons uses _register,
    // which is created below.
    connect(fields(), &CScreenFields::edited, this, &CGameScreenRegistration::updateButtons);

    _register = CScreenWidgets::button(
        this, CGameEvent::EVENT_REGISTER, _deviceMode ? Layout::DEVICE_REGISTER : Layout::REGISTER);
    connectButton(_register);
    _loginButton = CScreenWidgets::button(this, CGameEvent::EVENT_LOGIN, Layout::LOGIN);
    _loginButton->setVisible(!_deviceMode);
    connectButton(_loginButton);

    updateButtons();
    // Comes last: loadPictures and releasePictures return at once while built() is false.
    formBuilt();
}

QString CGameScreenRegistration::login() const
{
    // A typed login that breaks the input rules comes back empty, which keeps Register disabled. A
    // device id that breaks them is returned unchanged.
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
    // Trimmed, so a name made only of blanks counts as missing.
    return CInputRules::trimmed(_fullName->text());
}

void CGameScreenRegistration::clearPassword()
{
    // The hidden password has to survive here, since the person has no field in which to enter it
    // again.
    if (_deviceMode)
        return;
    clearField(_password);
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
    // In device mode the login field is hidden, so the focus goes to the full name.
    return _deviceMode ? _fullName : _login;
}

void CGameScreenRegistration::loadPictures()
{
    if (!built())
        return;
    loadForm(QStringLiteral("RImageTitleRegistration"),
        _deviceMode ? QStringLiteral("RImagePromptRegistrationM")
                    : QStringLiteral("RImagePromptRegistration"));
    setLabel(_fullName, QStringLiteral("RImageLabelFullName"));
    if (!_deviceMode) {
        setLabel(_login, QStringLiteral("RImageLabelLogin"));
        setLabel(_password, QStringLiteral("RImageLabelPassword"));
        CScreenPictures::setButton(
            _loginButton, QStringLiteral("RImageButtonLogin"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    }
    CScreenPictures::setButton(
        _register, QStringLiteral("RImageButtonRegister"), true, CScreenPictures::LOOKS_WITH_DISABLED);
    updateButtons();
    firstField()->setFocus();
}

void CGameScreenRegistration::releasePictures()
{
    if (!built())
        return;
    releaseForm();
    CScreenPictures::clearButton(_register);
    CScreenPictures::clearButton(_loginButton);
}
