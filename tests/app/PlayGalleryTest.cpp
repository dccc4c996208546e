// The gallery of the whole game in each language of the interface: the sign-in of a device
// without an identifier, the first start and a restart, a game against a computer
// opponent to its rating, a table of four to its round's results and then left, and every
// other screen and dialog, each reached through the window alone and written to
// build/play-gallery/<language>/. The test holds that every screen and every dialog was on
// one of the pictures and that no text on them is a string-table key left untranslated.
//
// Each language runs as a test of its own (ctest runs them side by side).
#include "CAdsOffer.h"
#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CDialogRoundComplete.h"
#include "CDialogTwoForms.h"
#include "CEngineFrontage.h"
#include "CGameChatBox.h"
#include "CGameDef.h"
#include "CGameDialogConfirm.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameMessageBox.h"
#include "CGameNetworkDef.h"
#include "CGameScreenBook.h"
#include "CGameScreenCredits.h"
#include "CGameScreenGame.h"
#include "CGameScreenJoinGame.h"
#include "CGameScreenLoadGame.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenPreference.h"
#include "CGameScreenProfile.h"
#include "CGameScreenRating.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenSelectGame.h"
#include "CGameScreenSignUp.h"
#include "CGameView.h"
#include "CPullMenu.h"
#include "CRandom.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "LANG.h"
#include "support/Gallery.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"
#include "support/TableBot.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

// The top menu's item, then the menu slides back out of sight, as a person would leave it.
bool useTopMenu(PlayedApp &app, Person &person, int id)
{
    if (!Steps::topMenu(app, person, id))
        return false;
    CPullMenu *menu = app.display()->topMenu();
    if (menu->isFullyShown())
        person.press(menu->mapToScene(QPointF(
            CPullMenu::PULL_X + CPullMenu::PULL_SIZE / 2.0, CPullMenu::PULL_Y + CPullMenu::PULL_SIZE / 2.0)));
    return app.runUntil([menu] { return menu->animationState() == 0; }, 5000);
}

template <class T> T *waitForItem(PlayedApp &app, int virtualMs = 3000)
{
    T *found = nullptr;
    app.runUntil([&] { return (found = visibleItem<T>(app.scene())) != nullptr; }, virtualMs);
    return found;
}

class PlayGalleryTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        // The interface takes the system's language at start-up; here the system speaks
        // the test's language.
        _langBefore = LANG::langID();
        LANG::clear();
        LANG::setLangID(QString::fromLatin1(GetParam()));
    }
    void TearDown() override
    {
        LANG::clear();
        LANG::setLangID(_langBefore);
    }

    void note(const Gallery &gallery)
    {
        _shown.unite(gallery.shown());
        _unresolved << gallery.unresolvedTexts();
    }

    // Without a device identifier the entry asks for a login and a password.
    void walkSignInWithoutDeviceIdentifier();
    // The first start of a device, a game against one computer opponent to its rating,
    // a game left half-way and found again among the saved games, then the side screens.
    void walkTheDevice();
    void walkSideScreens(PlayedApp &app, Person &person, Gallery &gallery);

    QSet<QString> _shown;
    QStringList _unresolved;

private:
    QString _langBefore;
};

void PlayGalleryTest::walkSignInWithoutDeviceIdentifier()
{
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    qputenv("KESTRUM_DEVICE_ID", QByteArray());
    CAuthManager::resetDeviceID();
    Person person(app);
    Gallery gallery(QStringLiteral("0-sign-in"));
    ASSERT_TRUE(app.start(true));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_SIGNUP));
    app.advance(500);
    gallery.shoot(app, QStringLiteral("sign-in"));

    // A login that nobody registered is refused with a message.
    auto *signIn = app.screenAs<CGameScreenSignUp>(N::GAME_SCREEN_SIGNUP);
    person.pressOn(signIn->loginField());
    person.type(QStringLiteral("nobody"));
    person.pressOn(signIn->passwordField());
    person.type(QStringLiteral("secret"));
    app.advance(200);
    gallery.shoot(app, QStringLiteral("sign-in-typed"));
    person.pressOn(signIn->signUpButton());
    ASSERT_NE(waitForItem<CGameMessageBox>(app, 5000), nullptr);
    app.advance(300);
    gallery.shoot(app, QStringLiteral("sign-in-refused"));
    ASSERT_TRUE(Steps::dismissMessage(app, person));

    person.pressOn(signIn->registrationButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_REGISTRATION));
    auto *registration = app.screenAs<CGameScreenRegistration>(N::GAME_SCREEN_REGISTRATION);
    EXPECT_FALSE(registration->deviceMode());
    app.advance(500);
    gallery.shoot(app, QStringLiteral("registration-with-login"));
    note(gallery);
}

void PlayGalleryTest::walkTheDevice()
{
    // A seeded game, so that every run of a language gives the same pictures.
    const CRandom::Scope seeded(23);
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    Person person(app);
    ASSERT_TRUE(app.start(true));

    Gallery firstStart(QStringLiteral("1-first-start"));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person, &firstStart));
    ASSERT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace"), &firstStart));
    // A normal exit and a restart on the same storage, which signs in by itself.
    ASSERT_TRUE(Steps::exitNormally(app, person, &firstStart));
    app.stop();
    ASSERT_TRUE(app.start(true));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    app.advance(1000);
    firstStart.shoot(app, QStringLiteral("restart-main-menu"));
    note(firstStart);

    Gallery game(QStringLiteral("2-against-1"));
    ASSERT_TRUE(Steps::createAgainstComputer(app, person, 1, &game));
    app.advance(1000);
    game.shoot(app, QStringLiteral("table"));
    TableBot bot(app, person);
    ASSERT_TRUE(Steps::playToRating(app, bot, nullptr, &game)) << bot.summary().toStdString();
    app.advance(2000);
    game.shoot(app, QStringLiteral("rating"));
    note(game);
    CSimpleButton *back = Steps::visibleButton(app.screen(N::GAME_SCREEN_RATING));
    ASSERT_NE(back, nullptr);
    person.pressOn(back);

    // A second game, at a table of four, left after the person's first card: it waits
    // among the saved games.
    Gallery fourSeats(QStringLiteral("3-against-3-left"));
    ASSERT_TRUE(Steps::createAgainstComputer(app, person, 3, &fourSeats));
    TableBot secondBot(app, person);
    for (int t = 0; t < 120000 && secondBot.count(TableBot::Act::Played) < 1; t += 250) {
        app.advance(250);
        secondBot.act();
    }
    app.advance(1000);
    fourSeats.shoot(app, QStringLiteral("table-of-four"));
    // The round played out, for the results of four.
    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    for (int t = 0; t < 30 * 60 * 1000 && !table->roundCompleteDialog()->isVisible(); t += 250) {
        app.advance(250);
        if (!table->roundCompleteDialog()->isVisible())
            secondBot.act();
    }
    ASSERT_TRUE(table->roundCompleteDialog()->isVisible()) << secondBot.summary().toStdString();
    app.advance(300);
    fourSeats.shoot(app, QStringLiteral("round-complete-of-four"));
    secondBot.act();
    app.advance(1000);
    note(fourSeats);
    Gallery screens(QStringLiteral("6-every-screen"));
    app.advance(1000);
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_HOME));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(Steps::openSavedGames(app, person));
    auto *savedGames = app.screenAs<CGameScreenLoadGame>(N::GAME_SCREEN_LOAD_GAME);
    ASSERT_TRUE(app.runUntil([&] { return savedGames->currentGameID() > 0; }, 10000));
    app.advance(500);
    screens.shoot(app, QStringLiteral("saved-game-preview"));
    walkSideScreens(app, person, screens);
    note(screens);
}

void PlayGalleryTest::walkSideScreens(PlayedApp &app, Person &person, Gallery &gallery)
{
    // From the saved games back to the main menu by the top menu's way home and in again.
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_HOME));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    auto *menu = app.screenAs<CGameScreenMainMenu>(N::GAME_SCREEN_MAIN_MENU);

    // The top menu, pulled into view.
    CPullMenu *top = app.display()->topMenu();
    person.press(top->mapToScene(QPointF(
        CPullMenu::PULL_X + CPullMenu::PULL_SIZE / 2.0, CPullMenu::PULL_Y + CPullMenu::PULL_SIZE / 2.0)));
    ASSERT_TRUE(app.runUntil([top] { return top->isFullyShown(); }, 5000));
    gallery.shoot(app, QStringLiteral("top-menu"));
    person.press(top->mapToScene(QPointF(
        CPullMenu::PULL_X + CPullMenu::PULL_SIZE / 2.0, CPullMenu::PULL_Y + CPullMenu::PULL_SIZE / 2.0)));
    ASSERT_TRUE(app.runUntil([top] { return top->animationState() == 0; }, 5000));

    // The rating, and the player card of its first row.
    person.pressOn(menu->item(CGameScreenMainMenu::MENUITEM_RATING));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_RATING));
    auto *rating = app.screenAs<CGameScreenRating>(N::GAME_SCREEN_RATING);
    ASSERT_TRUE(app.runUntil([rating] { return !rating->rowName(0).isEmpty(); }, 10000));
    app.advance(500);
    gallery.shoot(app, QStringLiteral("rating-from-the-menu"));
    person.press(rating->rowLeader(0).center());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_INFO));
    app.advance(500);
    gallery.shoot(app, QStringLiteral("player-card"));
    person.pressOn(Steps::visibleButton(app.screen(N::GAME_SCREEN_INFO)));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_RATING));
    person.pressOn(Steps::visibleButton(rating));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    // The options.
    person.pressOn(menu->item(CGameScreenMainMenu::MENUITEM_OPTIONS));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_PREFERENCE));
    app.advance(300);
    gallery.shoot(app, QStringLiteral("options"));
    person.pressOn(app.screenAs<CGameScreenPreference>(N::GAME_SCREEN_PREFERENCE)->okButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    // The two books, first and last page, and the credits.
    for (const QString &name : { N::GAME_SCREEN_RULES, N::GAME_SCREEN_HELP }) {
        ASSERT_TRUE(useTopMenu(app, person,
            name == N::GAME_SCREEN_RULES ? CGameDef::ID_MENUITEM_RULES : CGameDef::ID_MENUITEM_HELP));
        ASSERT_TRUE(app.waitForScreen(name));
        auto *book = app.screenAs<CGameScreenBook>(name);
        app.advance(300);
        gallery.shoot(app, name.toLower().mid(12) + QStringLiteral("-first-page"));
        for (int page = 1; page < book->pageCount(); ++page) {
            person.pressOn(book->buttonNextPage());
            app.advance(200);
        }
        gallery.shoot(app, name.toLower().mid(12) + QStringLiteral("-last-page"));
        person.pressOn(book->buttonExit());
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    }
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_INFO));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_CREDITS));
    app.advance(300);
    gallery.shoot(app, QStringLiteral("credits"));
    person.pressOn(app.screenAs<CGameScreenCredits>(N::GAME_SCREEN_CREDITS)->buttonOk());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    // The chat, with a line of the person's own.
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_CHAT));
    auto *chat = waitForItem<CGameChatBox>(app);
    ASSERT_NE(chat, nullptr);
    app.advance(500);
    person.pressOn(chat->edit());
    person.type(LANG::isRussian() ? QStringLiteral("Добрый вечер!") : QStringLiteral("Good evening!"));
    person.key(Qt::Key_Return);
    ASSERT_TRUE(app.runUntil([chat] { return !chat->messages().isEmpty(); }, 30000));
    app.advance(500);
    gallery.shoot(app, QStringLiteral("chat"));
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_CHAT));
    ASSERT_TRUE(app.runUntil([chat] { return !chat->isVisible(); }, 5000));

    // The profile, its ad offer, its question before the profile goes, its saved name.
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_PROFILE));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_PROFILE));
    auto *profile = app.screenAs<CGameScreenProfile>(N::GAME_SCREEN_PROFILE);
    app.advance(500);
    gallery.shoot(app, QStringLiteral("profile"));
    if (person.pressOn(profile->balanceButton())) {
        auto *offer = waitForItem<CAdsOffer>(app);
        ASSERT_NE(offer, nullptr);
        app.advance(300);
        gallery.shoot(app, QStringLiteral("ad-offer"));
        person.pressOn(Steps::visibleButton(offer));
        ASSERT_TRUE(app.runUntil([offer] { return !offer->isVisible(); }, 2000));
    }
    person.pressOn(profile->deleteProfileButton());
    auto *confirm = waitForItem<CGameDialogConfirm>(app);
    ASSERT_NE(confirm, nullptr);
    app.advance(300);
    gallery.shoot(app, QStringLiteral("profile-delete-question"));
    person.pressOn(confirm->leftButton());
    ASSERT_TRUE(app.runUntil([confirm] { return !confirm->isVisible(); }, 2000));
    person.pressOn(profile->nameField());
    const QString newName = LANG::isRussian() ? QStringLiteral("Ада Кинг") : QStringLiteral("Ada King");
    person.retype(newName);
    app.advance(200);
    gallery.shoot(app, QStringLiteral("profile-new-name"));
    person.pressOn(profile->saveButton());
    ASSERT_TRUE(app.runUntil([&] { return app.auth()->user().name == newName; }, 10000));
    person.pressOn(profile->okButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));

    // The join screen, with no game to join on a device of one person.
    person.pressOn(menu->item(CGameScreenMainMenu::MENUITEM_PLAY));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_SELECT_GAME));
    auto *select = app.screenAs<CGameScreenSelectGame>(N::GAME_SCREEN_SELECT_GAME);
    person.pressOn(select->item(CGameScreenSelectGame::MENUITEM_JOIN_GAME));
    if (auto *fee = waitForItem<CGameDialogPaymentWarning>(app, 2000)) {
        app.advance(300);
        gallery.shoot(app, QStringLiteral("join-fee"));
        person.pressOn(fee->rightButton());
    }
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_JOIN_GAME));
    app.advance(1500);
    gallery.shoot(app, QStringLiteral("join-game"));

    // The network screen, from the welcome screen, and its refusal of a port.
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_HOME));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_NETWORK));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_NETWORK));
    auto *network = app.screenAs<CGameScreenNetwork>(N::GAME_SCREEN_NETWORK);
    app.advance(300);
    gallery.shoot(app, QStringLiteral("network"));
    for (const int page : { CGameNetworkDef::NETWORK_CLIENT, CGameNetworkDef::NETWORK_WEB }) {
        person.pressOn(network->radio(page));
        app.advance(300);
        gallery.shoot(app, QStringLiteral("network-page-%1").arg(page));
    }
    person.pressOn(network->radio(CGameNetworkDef::NETWORK_SERVER));
    person.pressOn(network->portField());
    person.retype(QStringLiteral("70000"));
    person.pressOn(network->okButton());
    ASSERT_NE(waitForItem<CGameMessageBox>(app), nullptr);
    app.advance(300);
    gallery.shoot(app, QStringLiteral("network-port-refused"));
    ASSERT_TRUE(Steps::dismissMessage(app, person));

    // The way out asks first while someone is signed in.
    ASSERT_TRUE(useTopMenu(app, person, CGameDef::ID_MENUITEM_EXIT));
    auto *exit = waitForItem<CGameDialogConfirm>(app);
    ASSERT_NE(exit, nullptr);
    app.advance(300);
    gallery.shoot(app, QStringLiteral("exit-question"));
    person.pressOn(exit->rightButton());
    ASSERT_TRUE(app.runUntil([&] { return !app.view()->isVisible(); }, 5000));
}

TEST_P(PlayGalleryTest, ShowsEveryScreenAndDialogOfTheGame)
{
    walkSignInWithoutDeviceIdentifier();
    ASSERT_FALSE(HasFatalFailure());
    walkTheDevice();
    ASSERT_FALSE(HasFatalFailure());

    QStringList expected = N::all();
    for (const QString &name : Gallery::overlayClasses())
        expected << name;
    // A game is broken off only by another person leaving it, which one person on a device
    // cannot do; the table's own pictures show that dialog.
    expected.removeAll(QStringLiteral("CDialogGameBreak"));
    for (const QString &name : expected)
        EXPECT_TRUE(_shown.contains(name)) << name.toStdString() << " is on no picture";
    // Every word on the pictures is in the interface's language.
    EXPECT_EQ(_unresolved.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PlayGalleryTest, ::testing::Values("en", "ru"), [](const auto &info) { return info.param; });

} // namespace
