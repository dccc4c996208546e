#include "CGameScreenSignUp.h"

#include "CGameEvent.h"
#include "CInputRules.h"
#include "CInputViewBox.h"
#include "CScreenArtwork.h"
#include "CScreenFields.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {

// Layout of the sign-in screen, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 228 };
    static constexpr QPointF TITLE{ 400, 92 };
    static constexpr QPointF PROMPT{ 400, 140 };
    static constexpr qreal LABEL_X = 175;
    static constexpr qreal FIELD_X = 330;
    static constexpr int FIELD_WIDTH = 290;
    static constexpr int FIELD_HEIGHT = 30;
    static constexpr qreal LOGIN_Y = 205;
    static constexpr qreal PASSWORD_Y = 257;
    static constexpr QPointF SIGN_UP{ 300, 340 };
    static constexpr QPointF REGISTRATION{ 500, 340 };
};

} // namespace

CGameScreenSignUp::CGameScreenSignUp()
{
    _panel = CScreenArtwork::holder(this, Layout::PANEL);
    _title = CScreenArtwork::holder(this, Layout::TITLE);
    _prompt = CScreenArtwork::holder(this, Layout::PROMPT);
    _loginLabel = CScreenArtwork::holder(this, { Layout::LABEL_X, Layout::LOGIN_Y });
    _passwordLabel = CScreenArtwork::holder(this, { Layout::LABEL_X, Layout::PASSWORD_Y });

    _fields = new CScreenFields(this);
    const auto fieldAt = [](qreal y) { return QPointF(Layout::FIELD_X, y - Layout::FIELD_HEIGHT / 2.0); };
    _login = _fields->add(
        fieldAt(Layout::LOGIN_Y), Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT, CInputRules::LOGIN_MAX, false);
    _password = _fields->add(fieldAt(Layout::PASSWORD_Y), Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT,
        CInputRules::PASSWORD_MAX, true);
    connect(_fields, &CScreenFields::edited, this, &CGameScreenSignUp::updateButtons);

    _signUp = CScreenArtwork::button(this, CGameEvent::EVENT_SIGNUP, Layout::SIGN_UP);
    connectButton(_signUp);
    _registration = CScreenArtwork::button(this, CGameEvent::EVENT_REGISTRATION, Layout::REGISTRATION);
    connectButton(_registration);

    updateButtons();
    _built = true;
}

QString CGameScreenSignUp::login() const
{
    return CInputRules::login(_login->text()).value_or(QString());
}

QString CGameScreenSignUp::password() const
{
    return _password->text();
}

void CGameScreenSignUp::clearPassword()
{
    _password->setText(QString());
    if (CInputViewBox *box = _fields->box(_password))
        box->setText(QString(), 0, 0);
    updateButtons();
}

void CGameScreenSignUp::updateButtons()
{
    _signUp->setEnabled(!login().isEmpty());
}

void CGameScreenSignUp::loadPictures()
{
    if (!_built)
        return;
    setBackground(CScreenArtwork::image(QStringLiteral("RImageBackgroundB")));
    CScreenArtwork::setCentred(_panel, CScreenArtwork::image(QStringLiteral("RImageDialogBg")));
    CScreenArtwork::setCentred(_title, CScreenArtwork::localized(QStringLiteral("RImageTitleSignUp")));
    CScreenArtwork::setCentred(_prompt, CScreenArtwork::localized(QStringLiteral("RImagePromptSignUp")));
    const QImage loginLabel = CScreenArtwork::localized(QStringLiteral("RImageLabelLogin"));
    const QImage passwordLabel = CScreenArtwork::localized(QStringLiteral("RImageLabelPassword"));
    CScreenArtwork::setLeftAligned(_loginLabel, loginLabel);
    CScreenArtwork::setLeftAligned(_passwordLabel, passwordLabel);
    _fields->setLabel(_login, loginLabel);
    _fields->setLabel(_password, passwordLabel);
    CScreenArtwork::setButton(
        _signUp, QStringLiteral("RImageButtonSignUp"), true, CScreenArtwork::LOOKS_WITH_DISABLED);
    CScreenArtwork::setButton(
        _registration, QStringLiteral("RImageButtonRegistration"), true, CScreenArtwork::LOOKS_NORMAL_HOVER);
    updateButtons();
    _login->setFocus();
}

void CGameScreenSignUp::releasePictures()
{
    if (!_built)
        return;
    for (QGraphicsPixmapItem *item : { _panel, _title, _prompt, _loginLabel, _passwordLabel })
        CScreenArtwork::clear(item);
    _fields->setLabel(_login, QImage());
    _fields->setLabel(_password, QImage());
    CScreenArtwork::clearButton(_signUp);
    CScreenArtwork::clearButton(_registration);
}

QVariant CGameScreenSignUp::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged && _built && !_placed && value.value<QGraphicsScene *>()) {
        _placed = true;
        _login->setFocus();
    }
    return CGameScreenObject::itemChange(change, value);
}
