#pragma once

#include "CAccountForm.h"

#include <functional>

class CSimpleButton;
class CSimpleEdit;

// The registration screen: a new account from a login, a password and a full name.
// Register reports EVENT_REGISTER, Login reports EVENT_LOGIN.
//
// On a device with a device identifier the screen asks for the full name alone (device
// mode): the login and password fields are never shown and hold the identifier and the
// MD5 hex digest of it, the pair the automatic device sign-in uses. The mode is read once,
// when the screen is built, from the provider the client engine installs; without one the
// identifier counts as empty.
class CGameScreenRegistration : public CAccountForm
{
    Q_OBJECT
public:
    using DeviceIDProvider = std::function<QString()>;
    static void setDeviceIDProvider(DeviceIDProvider provider);

    CGameScreenRegistration();

    bool deviceMode() const { return _deviceMode; }

    // The login without the blanks around it, empty when it holds anything but Latin
    // letters, digits, "_" and "-"; in device mode such a text (the identifier) reads whole.
    QString login() const;
    // The password exactly as typed; in device mode the digest of the identifier.
    QString password() const;
    // The full name without blanks at either end.
    QString fullName() const;
    // Forgets a typed password; the device mode's hidden pair is kept.
    void clearPassword();

    CSimpleEdit *loginField() const { return _login; }
    CSimpleEdit *passwordField() const { return _password; }
    CSimpleEdit *fullNameField() const { return _fullName; }
    CSimpleButton *registerButton() const { return _register; }
    CSimpleButton *loginButton() const { return _loginButton; }

protected:
    void loadPictures() override;
    void releasePictures() override;
    CSimpleEdit *firstField() const override;

private:
    void updateButtons();

    bool _deviceMode = false;
    CSimpleEdit *_login = nullptr;
    CSimpleEdit *_password = nullptr;
    CSimpleEdit *_fullName = nullptr;
    CSimpleButton *_register = nullptr;
    CSimpleButton *_loginButton = nullptr;
};
