// The screens beside the game, through the window alone: the options (another card back,
// which every card view takes, sound and music off), the rules and help books, the
// credits, a chat line sent and shown, a new name on the profile, and the network screen
// refusing ports that cannot be.
#include "CAuthManager.h"
#include "CCookie.h"
#include "CEngineError.h"
#include "CEngineFrontage.h"
#include "CGameChatBox.h"
#include "CGameChatBoxItem.h"
#include "CGameDef.h"
#include "CGameMessageBox.h"
#include "CGameNetworkDef.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenBook.h"
#include "CGameScreenCredits.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenPreference.h"
#include "CGameScreenProfile.h"
#include "CMain.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "support/Gallery.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

// Plays each screen as a person would, by presses and typing, and then checks both what the screen
// shows and the state behind it, such as the cookie, the engine or the database. SetUp brings the
// app past the welcome screen and registers the device, so a test begins with the main menu at
// hand. From there it goes to its screen by a main menu item or by the top menu, and waits for
// that screen before it touches anything on it. The app, the person and the gallery are shared by
// the test and its helpers.
class SideScreensTest : public ::testing::Test
{
protected:
    // A skip or a failed ASSERT in here keeps the test body from running, but TearDown still runs.
    // Both pointers may then be null, which reset() accepts.
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        // googletest makes a new fixture object for each test, so each app starts on an empty
        // storage folder and must register anew.
        app = std::make_unique<PlayedApp>(storage.path());
        person = std::make_unique<Person>(*app);
        ASSERT_TRUE(app->start(true));
        ASSERT_TRUE(Steps::enterToMainMenu(*app, *person));
        ASSERT_TRUE(Steps::registerDevice(*app, *person, QStringLiteral("Ada Lovelace")));
    }
    void TearDown() override
    {
        // The person was built on a reference to the app, so it goes first.
        person.reset();
        app.reset();
    }

    CGameScreenMainMenu *mainMenu() const
    {
        return app->screenAs<CGameScreenMainMenu>(N::GAME_SCREEN_MAIN_MENU);
    }

    // Turns every page of a book, then leaves it by its exit button.
    void readBook(const QString &name)
    {
        auto *book = app->screenAs<CGameScreenBook>(name);
        ASSERT_TRUE(app->waitForScreen(name));
        // With a single page the loop below would press nothing, and the book would pass without a
        // page being turned.
        ASSERT_GT(book->pageCount(), 1);
        // Pages count from zero and the book opens on page 0: a book of 4 pages takes 3 presses,
        // which must land on 1, 2 and 3 in turn.
        for (int page = 1; page < book->pageCount(); ++page) {
            person->pressOn(book->buttonNextPage());
            app->advance(200);
            ASSERT_EQ(book->pageIndex(), page) << name.toStdString();
        }
        gallery.shoot(*app, name.toLower() + QStringLiteral("-last-page"));
        // Only presses. The caller waits for the screen that follows, since a book can be opened
        // from more than one place.
        person->pressOn(book->buttonExit());
    }

    // Declared before the app, so the folder is removed after it in any case.
    QTemporaryDir storage;
    std::unique_ptr<PlayedApp> app;
    std::unique_ptr<Person> person;
    Gallery gallery{ QStringLiteral("4-side-screens") };
};

TEST_F(SideScreensTest, OptionsTakeAnotherCardBackAndSilenceSoundAndMusic)
{
    person->pressOn(mainMenu()->item(CGameScreenMainMenu::MENUITEM_OPTIONS));
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_PREFERENCE));
    auto *options = app->screenAs<CGameScreenPreference>(N::GAME_SCREEN_PREFERENCE);
    // Two steps on, wrapping at the end. With five choices, say, 1 gives 3 and 4 gives 6 % 5 = 1.
    // The result differs from the present back as long as there are more than two choices.
    const int other = (options->backsideIndex() + 2) % CGameScreenPreference::BACK_CHOICES;
    person->pressOn(options->radio(other));
    // The box switches between two states, so the sound must be on beforehand for the press to
    // turn it off.
    EXPECT_FALSE(options->soundMute());
    person->pressOn(options->soundBox());
    person->pressOn(options->musicBox());
    app->advance(200);
    EXPECT_EQ(options->backsideIndex(), other);
    EXPECT_TRUE(options->soundMute());
    EXPECT_TRUE(options->musicMute());
    gallery.shoot(*app, QStringLiteral("options-changed"));
    person->pressOn(options->okButton());
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    // Every card view draws the chosen back, and the choice outlives the session.
    EXPECT_EQ(CGamePlayingCardView::backsideIndex(), other);
    EXPECT_EQ(app->engine()->backsideIndex(), other);
    EXPECT_EQ(CCookie::cookie().shirt(), other);
    EXPECT_TRUE(CMain::soundMute());
    EXPECT_TRUE(CMain::musicMute());
}

TEST_F(SideScreensTest, RulesHelpAndCreditsOpenAndLeadBack)
{
    person->pressOn(mainMenu()->item(CGameScreenMainMenu::MENUITEM_RULES));
    readBook(N::GAME_SCREEN_RULES);
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    // Help is asked for from the main menu again, so the wait above must be over before the top
    // menu is used.
    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_HELP));
    readBook(N::GAME_SCREEN_HELP);
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_INFO));
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_CREDITS));
    app->advance(300);
    gallery.shoot(*app, QStringLiteral("credits"));
    person->pressOn(app->screenAs<CGameScreenCredits>(N::GAME_SCREEN_CREDITS)->buttonOk());
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_MAIN_MENU));
}

TEST_F(SideScreensTest, AChatLineSentIsShown)
{
    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_CHAT));
    CGameChatBox *chat = nullptr;
    // The condition also stores what it finds, so the box stays at hand in chat once the wait is
    // over.
    ASSERT_TRUE(
        app->runUntil([&] { return (chat = visibleItem<CGameChatBox>(app->scene())) != nullptr; }, 3000));
    app->advance(500);
    person->pressOn(chat->edit());
    person->type(QStringLiteral("Good evening, table"));
    person->key(Qt::Key_Return);
    // Looks in the box's list of messages, not in the edit field, so text that was typed but never
    // sent does not count. A part of the message is enough, whatever else it holds.
    ASSERT_TRUE(app->runUntil(
        [&] {
            for (const CChatMessageEntity &m : chat->messages())
                if (m.message.contains(QStringLiteral("Good evening, table")))
                    return true;
            return false;
        },
        30000))
        << chat->messages().size() << " messages shown";
    app->advance(500);
    gallery.shoot(*app, QStringLiteral("chat-line-shown"));
}

TEST_F(SideScreensTest, ANewNameOnTheProfileIsSaved)
{
    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_PROFILE));
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_PROFILE));
    auto *profile = app->screenAs<CGameScreenProfile>(N::GAME_SCREEN_PROFILE);
    person->pressOn(profile->nameField());
    person->retype(QStringLiteral("Ada King"));
    app->advance(200);
    gallery.shoot(*app, QStringLiteral("profile-new-name"));
    person->pressOn(profile->saveButton());
    ASSERT_TRUE(app->runUntil([&] { return app->auth()->user().name == QStringLiteral("Ada King"); }, 10000))
        << app->auth()->user().name.toStdString();
    // The result is not checked: the test goes on whether or not a message came up after saving.
    Steps::dismissMessage(*app, *person);
    // Asks the database itself, past the copy that the client keeps. The whole list is compared,
    // so a second row with the same login would fail as well as an old name.
    const QStringList names = app->databaseRows(
        { QStringLiteral("SELECT name FROM users WHERE login = '%1'").arg(PlayedApp::DEVICE_ID) });
    EXPECT_EQ(names, QStringList({ QStringLiteral("Ada King") }));
}

TEST_F(SideScreensTest, TheNetworkScreenRefusesPortsThatCannotBe)
{
    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_HOME));
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_WELCOME));
    ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_NETWORK));
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_NETWORK));
    auto *network = app->screenAs<CGameScreenNetwork>(N::GAME_SCREEN_NETWORK);
    const int networkBefore = app->engine()->networkID();

    // The page is both the radio button to press and the choice of field to type in; the error is
    // the event the message box must carry.
    struct Case
    {
        int page;
        QString text;
        int error;
    };
    // Ports run from 1 to 65535. The cases lie above that range, below it, and just one past its
    // end, the last as the port part of a remote address.
    const QList<Case> cases{
        { CGameNetworkDef::NETWORK_SERVER, QStringLiteral("70000"), CEngineError::ERROR_LOCAL_PORT },
        { CGameNetworkDef::NETWORK_SERVER, QStringLiteral("0"), CEngineError::ERROR_LOCAL_PORT },
        { CGameNetworkDef::NETWORK_CLIENT, QStringLiteral("127.0.0.1:65536"),
            CEngineError::ERROR_REMOTE_PORT },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        person->pressOn(network->radio(c.page));
        app->advance(200);
        CSimpleEdit *field
            = c.page == CGameNetworkDef::NETWORK_SERVER ? network->portField() : network->remoteField();
        person->pressOn(field);
        person->retype(c.text);
        app->advance(200);
        person->pressOn(network->okButton());
        CGameMessageBox *box = nullptr;
        ASSERT_TRUE(app->runUntil(
            [&] { return (box = visibleItem<CGameMessageBox>(app->scene())) != nullptr; }, 3000));
        // The length of the text keeps the picture names apart: 5, 1 and 15 characters.
        gallery.shoot(*app, QStringLiteral("network-refused-%1").arg(c.text.size()));
        // The box must be gone before the next case, whose wait would otherwise find this one
        // still visible and take it for its own.
        ASSERT_TRUE(Steps::dismissMessage(*app, *person));
        // Its OK reports the message it showed.
        EXPECT_EQ(box->eventID(), c.error);
        EXPECT_EQ(app->currentScreen(), N::GAME_SCREEN_NETWORK);
        // A refusal changes nothing: the person stays on the screen and the engine stays on the
        // network it had.
        EXPECT_EQ(app->engine()->networkID(), networkBefore);
    }
}

} // namespace
