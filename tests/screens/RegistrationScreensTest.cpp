// The sign-in and registration screens, driven as a person does: presses and keys through
// the view, the soft keyboard as the platform raises it.
#include "CGameEvent.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenSignUp.h"
#include "CInputView.h"
#include "CInputViewBox.h"
#include "CMain.h"
#include "CScreenFields.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "CSoftKeyboard.h"
#include "support/AccountStage.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Scene coordinates, which stage.click takes, so the press lands whatever parent the item has.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

// A missing box gives a marker text, so a comparison fails with a readable message instead of a
// crash on null.
QString boxText(CScreenFields *fields, const CSimpleEdit *field)
{
    CInputViewBox *box = fields->box(field);
    return box ? box->inputView()->text() : QStringLiteral("<no box>");
}

// One fixture serves both screens, since they share the field, box and event interface used here.
template <class Screen> class AccountScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mute is static state in CMain, so each test sets it rather than inherit what the one
        // before left.
        CMain::setSoundMute(false);
        screen = std::make_unique<Screen>();
        screen->setObjectName(QStringLiteral("screen under test"));
        stage.show(screen.get());
    }
    void TearDown() override
    {
        // The keyboard and the identifier provider are shared by the whole process. Left set, they
        // would raise boxes in later tests or build later screens in device mode.
        CSoftKeyboard::instance()->setSupported(false);
        CGameScreenRegistration::setDeviceIDProvider({});
    }

    // Clicks into the field and types, as a person does.
    void typeInto(CSimpleEdit *field, const QString &text)
    {
        // The press moves the focus to the field, and the keys go wherever the focus is. Nothing
        // is cleared first, so a caller that reuses a field must empty it.
        stage.click(centreOf(field));
        stage.type(text);
    }
    // Records the event ID at the moment of each signal, since a later event would replace it. The
    // connection holds its own share of the log, so the list lives on even if the caller drops it.
    // Events from before the call are not in it.
    std::shared_ptr<QList<int>> reports()
    {
        auto log = std::make_shared<QList<int>>();
        QObject::connect(
            screen.get(), &CGameScreenObject::changed, [this, log] { log->append(screen->eventID()); });
        return log;
    }

    // Declared before the screen so that it is destroyed after it. The screen then leaves the
    // scene by itself; the other way round, the scene would delete an item that the unique_ptr
    // still owns.
    AccountStage stage;
    std::unique_ptr<Screen> screen;
};

using SignUpScreen = AccountScreen<CGameScreenSignUp>;
using RegistrationScreen = AccountScreen<CGameScreenRegistration>;

TEST_F(SignUpScreen, SignInFollowsTheLoginRuleAndNeedsNoPassword)
{
    // Spaces at the ends are trimmed, but a space inside, a Cyrillic letter, a dot or an at sign
    // makes login() answer an empty string, and that alone keeps the button disabled.
    const struct
    {
        const char16_t *typed;
        const char16_t *login;
    } cases[] = {
        { u"  Ivan_2 ", u"Ivan_2" },
        { u"ivan petrov", u"" },
        { u"иван", u"" },
        { u"ivan.p", u"" },
        { u"a@b", u"" },
        { u"   ", u"" },
    };
    for (const auto &c : cases) {
        // Without this the text of the next case would be added to the last one.
        screen->loginField()->setText(QString());
        typeInto(screen->loginField(), QString::fromUtf16(c.typed));
        EXPECT_EQ(screen->login(), QString::fromUtf16(c.login)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(screen->signUpButton()->enabled(), !screen->login().isEmpty());
    }
    // Two spaces stay two spaces: the password is not trimmed as the login is.
    typeInto(screen->passwordField(), QStringLiteral("  "));
    EXPECT_EQ(screen->password(), QStringLiteral("  "));
}

TEST_F(SignUpScreen, ButtonsReportOnThePressWithOneClickAndNothingWhileDisabled)
{
    auto log = reports();
    // The login is still empty, so the button is disabled and gives neither event nor sound.
    stage.click(centreOf(screen->signUpButton()));
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(stage.clicks(), 0);

    typeInto(screen->loginField(), QStringLiteral("ivan"));
    stage.click(centreOf(screen->signUpButton()));
    stage.click(centreOf(screen->registrationButton()));
    EXPECT_EQ(*log, (QList<int>{ CGameEvent::EVENT_SIGNUP, CGameEvent::EVENT_REGISTRATION }));
    EXPECT_EQ(stage.clicks(), 2);

    // With the sound muted the click count must stay at two.
    CMain::setSoundMute(true);
    stage.click(centreOf(screen->registrationButton()));
    EXPECT_EQ(stage.clicks(), 2);
    CMain::setSoundMute(false);
}

TEST_F(SignUpScreen, LoginAndPasswordAreCappedAndEnterPressesNothing)
{
    auto log = reports();
    // Typed over the limit of 128 on purpose, 140 and then 130 characters, so the surplus is seen
    // to be dropped.
    typeInto(screen->loginField(), QString(140, QLatin1Char('a')));
    EXPECT_EQ(screen->loginField()->text().size(), 128);
    typeInto(screen->passwordField(), QString(130, QLatin1Char('p')));
    EXPECT_EQ(screen->password().size(), 128);
    // The password field has the focus here, the place where Enter would most likely submit a
    // form.
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(log->isEmpty());
}

TEST_F(SignUpScreen, PasswordMirrorShowsAsterisksWhileTheKeyboardServesIt)
{
    // Must come before the press into the field, because it is that press which raises the
    // keyboard and with it the box.
    CSoftKeyboard::instance()->setSupported(true);
    typeInto(screen->passwordField(), QStringLiteral("s3cret"));
    CInputViewBox *box = screen->fields()->box(screen->passwordField());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->scenePos(), QPointF(30, 60));
    // Six characters typed, six asterisks shown: the box gives away the length but not the text.
    EXPECT_EQ(boxText(screen->fields(), screen->passwordField()), QStringLiteral("******"));
    EXPECT_FALSE(screen->fields()->box(screen->loginField())->isVisible());

    // Enter closes the box and reports nothing.
    auto log = reports();
    stage.key(Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(log->isEmpty());

    // The login's box while the keyboard serves the login; closing it hides every box.
    typeInto(screen->loginField(), QStringLiteral("ivan"));
    EXPECT_TRUE(screen->fields()->box(screen->loginField())->isVisible());
    EXPECT_EQ(boxText(screen->fields(), screen->loginField()), QStringLiteral("ivan"));
    CSoftKeyboard::instance()->close();
    EXPECT_FALSE(screen->fields()->box(screen->loginField())->isVisible());
}

TEST_F(SignUpScreen, KeyboardForAHiddenScreenOrAnotherScreenShowsNoBox)
{
    CSoftKeyboard::instance()->setSupported(true);
    // A second screen listens to the same keyboard object, so each one has to tell whether the
    // field being served is its own.
    CGameScreenSignUp other;
    stage.scene.addItem(&other);
    other.hide();
    stage.click(centreOf(screen->loginField()));
    EXPECT_FALSE(other.fields()->box(other.loginField())->isVisible());
    EXPECT_TRUE(screen->fields()->box(screen->loginField())->isVisible());

    CSoftKeyboard::instance()->close();
    screen->hide();
    screen->loginField()->setFocus();
    // A hidden screen cannot be pressed, so the request goes straight to the keyboard. It names
    // the focus proxy, the item that really takes the keys for the field.
    CSoftKeyboard::instance()->request(screen->loginField()->focusProxy()->toGraphicsObject(), QString());
    EXPECT_FALSE(screen->fields()->box(screen->loginField())->isVisible());
    // Adding the item gave it to the scene; this takes it back before the local object is
    // destroyed.
    stage.scene.removeItem(&other);
}

TEST_F(SignUpScreen, ClearedPasswordLeavesTheLogin)
{
    typeInto(screen->loginField(), QStringLiteral("ivan"));
    typeInto(screen->passwordField(), QStringLiteral("pw"));
    screen->clearPassword();
    EXPECT_EQ(screen->password(), QString());
    EXPECT_EQ(screen->login(), QStringLiteral("ivan"));
    // Signing in needs only a login, so the button stays enabled with the password gone.
    EXPECT_TRUE(screen->signUpButton()->enabled());
}

TEST_F(RegistrationScreen, RegisterNeedsLoginPasswordAndFullName)
{
    EXPECT_FALSE(screen->deviceMode());
    // The read columns hold what the getters answer after trimming and the login rule. A password
    // of one space is enough while an empty one is not; a full name of spaces counts as empty. The
    // Cyrillic row fails by its login alone, since the same letters pass in the full name.
    const struct
    {
        const char16_t *login;
        const char16_t *password;
        const char16_t *fullName;
        const char16_t *readLogin;
        const char16_t *readName;
        bool enabled;
    } cases[] = {
        { u"ivan", u"pw", u"  Ivan Petrov ", u"ivan", u"Ivan Petrov", true },
        { u"ivan", u" ", u"Ivan", u"ivan", u"Ivan", true },
        { u"ivan", u"", u"Ivan", u"ivan", u"Ivan", false },
        { u"ivan", u"pw", u"   ", u"ivan", u"", false },
        { u"iv an", u"pw", u"Ivan", u"", u"Ivan", false },
        { u"иван", u"pw", u"Иван", u"", u"Иван", false },
        { u"", u"pw", u"Ivan", u"", u"Ivan", false },
    };
    for (const auto &c : cases) {
        for (CSimpleEdit *f : { screen->loginField(), screen->passwordField(), screen->fullNameField() })
            f->setText(QString());
        typeInto(screen->loginField(), QString::fromUtf16(c.login));
        typeInto(screen->passwordField(), QString::fromUtf16(c.password));
        typeInto(screen->fullNameField(), QString::fromUtf16(c.fullName));
        // Labels a failure with login and full name, as a bare line number would not tell which
        // row failed.
        const std::string what
            = QString::fromUtf16(c.login).toStdString() + "/" + QString::fromUtf16(c.fullName).toStdString();
        EXPECT_EQ(screen->login(), QString::fromUtf16(c.readLogin)) << what;
        EXPECT_EQ(screen->password(), QString::fromUtf16(c.password)) << what;
        EXPECT_EQ(screen->fullName(), QString::fromUtf16(c.readName)) << what;
        EXPECT_EQ(screen->registerButton()->enabled(), c.enabled) << what;
    }
}

TEST_F(RegistrationScreen, FullNameIsCappedAndRegisterAndLoginReport)
{
    // The full name has a shorter limit than login and password: 70 characters typed, 64 kept.
    typeInto(screen->fullNameField(), QString(70, QLatin1Char('n')));
    EXPECT_EQ(screen->fullName().size(), 64);
    typeInto(screen->loginField(), QStringLiteral("ivan"));
    typeInto(screen->passwordField(), QStringLiteral("pw"));
    // Opened after the typing, so the list holds just the two presses.
    auto log = reports();
    stage.click(centreOf(screen->registerButton()));
    stage.click(centreOf(screen->loginButton()));
    EXPECT_EQ(*log, (QList<int>{ CGameEvent::EVENT_REGISTER, CGameEvent::EVENT_LOGIN }));

    screen->clearPassword();
    EXPECT_EQ(screen->password(), QString());
    // Unlike signing in, registering needs a password, so clearing it disables the button.
    EXPECT_FALSE(screen->registerButton()->enabled());
}

// Device mode is fixed when the screen is built, so these build their own screen.
class DeviceRegistration : public ::testing::Test
{
protected:
    void TearDown() override { CGameScreenRegistration::setDeviceIDProvider({}); }
    AccountStage stage;
};

TEST_F(DeviceRegistration, AsksForTheFullNameAloneAndSignsWithTheIdentifierPair)
{
    const struct
    {
        const char *id;
        const char *login;
    } cases[] = {
        { "aa:bb:cc:dd:ee:ff", "aa:bb:cc:dd:ee:ff" }, // fails the login rule: read whole
        { "3f2a-77b1-c0de", "3f2a-77b1-c0de" },
    };
    for (const auto &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        // Has to be set before the screen is built. The lambda copies the identifier and so does
        // not depend on the loop variable.
        CGameScreenRegistration::setDeviceIDProvider([id] { return id; });
        CGameScreenRegistration screen;
        stage.show(&screen);
        ASSERT_TRUE(screen.deviceMode());
        EXPECT_FALSE(screen.loginField()->isVisible());
        EXPECT_FALSE(screen.passwordField()->isVisible());
        EXPECT_FALSE(screen.loginButton()->isVisible());
        // Hidden fields get no box at all, so code that asks for one must expect null in this
        // mode.
        EXPECT_EQ(screen.fields()->box(screen.loginField()), nullptr);
        EXPECT_EQ(screen.fields()->box(screen.passwordField()), nullptr);
        EXPECT_EQ(screen.registerButton()->scenePos().x(), 400);

        EXPECT_EQ(screen.login(), QString::fromLatin1(c.login));
        // The password is the MD5 of the identifier's UTF-8 bytes in hex: 16 bytes give the 32
        // characters checked next.
        EXPECT_EQ(screen.password(),
            QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5).toHex()));
        EXPECT_EQ(screen.password().size(), 32);

        // Login and password are already filled in, so the full name alone decides.
        EXPECT_FALSE(screen.registerButton()->enabled());
        stage.click(centreOf(screen.fullNameField()));
        stage.type(QStringLiteral("Ivan"));
        EXPECT_TRUE(screen.registerButton()->enabled());

        // The hidden pair is never cleared.
        const QString pair = screen.password();
        screen.clearPassword();
        EXPECT_EQ(screen.password(), pair);
        // The screen is a local of the loop body and must leave the scene before it ends.
        stage.scene.removeItem(&screen);
    }
}

TEST_F(DeviceRegistration, WithoutAnIdentifierTheScreenIsInNormalMode)
{
    // A provider that answers an empty string counts the same as no provider at all.
    CGameScreenRegistration::setDeviceIDProvider([] { return QString(); });
    CGameScreenRegistration screen;
    EXPECT_FALSE(screen.deviceMode());
    CGameScreenRegistration::setDeviceIDProvider({});
    CGameScreenRegistration noProvider;
    EXPECT_FALSE(noProvider.deviceMode());
}

} // namespace
