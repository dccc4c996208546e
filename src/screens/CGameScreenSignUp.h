#pragma once

#include "CAccountForm.h"

class CSimpleButton;
class CSimpleEdit;

// The sign-in screen: the login and password of an existing account. Sign in reports
// EVENT_SIGNUP and is enabled exactly while the login reads non-empty; Registration
// reports EVENT_REGISTRATION. The client engine reads login() and password().
class CGameScreenSignUp : public CAccountForm
{
    Q_OBJECT
public:
    CGameScreenSignUp();

    // The login without the blanks around it; empty when the text holds anything but
    // Latin letters, digits, "_" and "-".
    QString login() const;
    // The password exactly as typed.
    QString password() const;
    // Forgets the typed password (after a successful sign-in and at sign-out).
    void clearPassword();

    CSimpleEdit *loginField() const { return _login; }
    CSimpleEdit *passwordField() const { return _password; }
    CSimpleButton *signUpButton() const { return _signUp; }
    CSimpleButton *registrationButton() const { return _registration; }

protected:
    void loadPictures() override;
    void releasePictures() override;
    CSimpleEdit *firstField() const override { return _login; }

private:
    void updateButtons();

    CSimpleEdit *_login = nullptr;
    CSimpleEdit *_password = nullptr;
    CSimpleButton *_signUp = nullptr;
    CSimpleButton *_registration = nullptr;
};
