#pragma once

#include "CGameScreenObject.h"

class CScreenFields;
class CSimpleButton;
class CSimpleEdit;
class QGraphicsPixmapItem;

// The sign-in screen: the login and password of an existing account. Sign in reports
// EVENT_SIGNUP and is enabled exactly while the login reads non-empty; Registration
// reports EVENT_REGISTRATION. The client engine reads login() and password().
class CGameScreenSignUp : public CGameScreenObject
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
    CScreenFields *fields() const { return _fields; }

protected:
    void loadPictures() override;
    void releasePictures() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void updateButtons();

    CScreenFields *_fields = nullptr;
    CSimpleEdit *_login = nullptr;
    CSimpleEdit *_password = nullptr;
    CSimpleButton *_signUp = nullptr;
    CSimpleButton *_registration = nullptr;
    QGraphicsPixmapItem *_panel = nullptr;
    QGraphicsPixmapItem *_title = nullptr;
    QGraphicsPixmapItem *_prompt = nullptr;
    QGraphicsPixmapItem *_loginLabel = nullptr;
    QGraphicsPixmapItem *_passwordLabel = nullptr;
    bool _built = false;
    bool _placed = false;
};
