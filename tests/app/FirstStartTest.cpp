// The first start of a device, played through the window alone: Enter, the intro, the
// main menu, the check that finds no token, the device sign-in that finds no account, the
// registration with the full name, the main menu signed in; a normal exit, then a restart
// on the same storage within the hour signs in with one check and no sign-in.
#include "CAuthManager.h"
#include "CGameScreenMainMenu.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CSimpleButton.h"
#include "support/Gallery.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using N = CScreenNames;
using S = CServerMessage;

class FirstStartTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
    }
    QTemporaryDir _storage;
};

TEST_P(FirstStartTest, RegistersTheDeviceThenARestartSignsInWithOneCheck)
{
    const bool oneThread = GetParam();
    PlayedApp app(_storage.path());
    Person person(app);
    // The one-thread walk is in the gallery test's, in every language.
    std::optional<Gallery> gallery;
    if (!oneThread)
        gallery.emplace(QStringLiteral("5-first-start-two-workers"));
    Gallery *pictures = gallery ? &*gallery : nullptr;
    ASSERT_TRUE(app.start(oneThread));
    app.clearLog();

    ASSERT_TRUE(Steps::enterToMainMenu(app, person, pictures));
    ASSERT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace"), pictures));
    // No token yet, no account for this device, then the registration signs in.
    EXPECT_EQ(app.authReplies(), QList<int>({ 404, 408, 400 }));
    EXPECT_EQ(app.requestIDs(true), QList<int>({ S::MSG_SIGNUP, S::MSG_REGISTRATION }));
    EXPECT_EQ(app.auth()->user().name, QStringLiteral("Ada Lovelace"));
    auto *menu = app.screenAs<CGameScreenMainMenu>(N::GAME_SCREEN_MAIN_MENU);
    EXPECT_TRUE(menu->item(CGameScreenMainMenu::MENUITEM_PLAY)->enabled());
    // The main menu hands on to the registration within the step that showed it.
    EXPECT_EQ(app.screensShown().join(' ').toStdString(),
        QStringList({ N::GAME_SCREEN_WELCOME, N::GAME_SCREEN_INTRO, N::GAME_SCREEN_REGISTRATION,
                        N::GAME_SCREEN_MAIN_MENU })
            .join(' ')
            .toStdString());
    ASSERT_TRUE(Steps::exitNormally(app, person, pictures));
    app.stop();

    // Minutes later, well within the hour the token lives.
    ASSERT_TRUE(app.start(oneThread));
    app.clearLog();
    app.advance(2000);
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    app.advance(1000);
    // Polls aside (the chat's), one check and nothing else.
    EXPECT_EQ(app.requestIDs(true), QList<int>());
    EXPECT_EQ(app.requestIDs().count(S::MSG_CHECK_AUTH), 1);
    EXPECT_EQ(app.authReplies(), QList<int>({ 400 }));
    EXPECT_EQ(app.auth()->user().name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(app.currentScreen(), N::GAME_SCREEN_MAIN_MENU);
    if (pictures)
        pictures->shoot(app, QStringLiteral("restart-main-menu"));
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstStartTest, ::testing::Values(true, false),
    [](const auto &info) { return info.param ? "OneThread" : "TwoWorkers"; });

} // namespace
