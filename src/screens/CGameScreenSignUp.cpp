/*
 * Builds a two-field form whose sign-in button follows the login text. Each edit reported by
 * fields() runs updateButtons, which enables the button by what login() makes of the field. The
 * base class supplies the fields, labels and form pictures, and formBuilt() comes last, once the
 * fields and buttons exist.
 */
#include "CGameScreenSignUp.h"

#include "CGameEvent.h"
#include "CInputRules.h"
#include "CScreenFields.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"

namespace {

// Layout of the sign-in screen, in design units.
struct Layout
{
    static constexpr qreal LOGIN_Y = 205;
    static constexpr qreal PASSWORD_Y = 257;
    static constexpr QPointF SIGN_UP{ 300, 340 };
    static constexpr QPointF REGISTRATION{ 500, 340 };
};

} // namespace

CGameScreenSignUp::CGameScreenSignUp()
{
    _login = addField(Layout::LOGIN_Y, CInputRules::LOGIN_MAX, false);
    _password = addField(Layout::PASSWORD_Y, CInputRules::PASSWORD_MAX, true);
    connect(fields(), &CScreenFields::edited, this, &CGameScreenSignUp::updateButtons);

    _signUp = CScreenWidgets::button(this, CGameEvent::EVENT_SIGNUP, Layout::SIGN_UP);
    connectButton(_signUp);
    _registration = CScreenWidgets::button(this, CGameEvent::EVENT_REGISTRATION, Layout::REGISTRATION);
    connectButton(_registration);

    // No edit has been reported to this screen yet, so the button's first state is set by hand.
    updateButtons();
    formBuilt();
}

QString CGameScreenSignUp::login() const
{
    // Text that breaks the login rule and blank text both read as empty: " ab " gives "ab", while
    // "a b" gives "".
    return CInputRules::login(_login->text()).value_or(QString());
}

QString CGameScreenSignUp::password() const
{
    return _password->text();
}

void CGameScreenSignUp::clearPassword()
{
    clearField(_password);
    updateButtons();
}

void CGameScreenSignUp::updateButtons()
{
    // The password plays no part: a valid login with an empty password still enables the button.
    _signUp->setEnabled(!login().isEmpty());
}

void CGameScreenSignUp::loadPictures()
{
    // Before the form is built the fields and buttons may still be null, so there is nothing to
    // give pictures to.
    if (!built())
        return;
    loadForm(QStringLiteral("RImageTitleSignUp"), QStringLiteral("RImagePromptSignUp"));
    setLabel(_login, QStringLiteral("RImageLabelLogin"));
    setLabel(_password, QStringLiteral("RImageLabelPassword"));
    CScreenPictures::setButton(
        _signUp, QStringLiteral("RImageButtonSignUp"), true, CScreenPictures::LOOKS_WITH_DISABLED);
    CScreenPictures::setButton(
        _registration, QStringLiteral("RImageButtonRegistration"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
    updateButtons();
    _login->setFocus();
}

void CGameScreenSignUp::releasePictures()
{
    if (!built())
        return;
    releaseForm();
    CScreenPictures::clearButton(_signUp);
    CScreenPictures::clearButton(_registration);
}
