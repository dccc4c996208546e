/*
 * Walks a person through the application's screens by presses and typed text, waiting after a step
 * until the window shows its result. The usual path is enterToMainMenu, registerDevice for a new
 * device, createAgainstComputer (which goes through chooseGame) and playToRating; openSavedGames
 * branches off at the main menu. Screen pointers are fetched once the screen is in. The result of
 * a single press is mostly ignored, because a press that missed shows up as a failure of the next
 * wait. A gallery, where given, receives pictures along the way.
 */
#include "Steps.h"

#include "CClientDisplay.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameMessageBox.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGameScreenBook.h"
#include "CGameScreenGame.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenSelectGame.h"
#include "CGameScreenWelcome.h"
#include "CGameView.h"
#include "CPullMenu.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleEdit.h"
#include "ClientTimings.h"
#include "Gallery.h"
#include "Person.h"
#include "PlayedApp.h"
#include "TableBot.h"
#include <QSet>

#include <gtest/gtest.h>

namespace {
using N = CScreenNames;

// A null gallery means a walk without pictures; the walk itself and its waits stay the same.
void shoot(Gallery *gallery, PlayedApp &app, const QString &step)
{
    if (gallery)
        gallery->shoot(app, step);
}

using Steps::arrive;
} // namespace

// Waits for the name and for the end of the screen switch, up to waitForScreen's default of 30000
// ms. The failure is logged here, so callers just return false.
bool Steps::arrive(PlayedApp &app, const QString &screen)
{
    if (app.waitForScreen(screen))
        return true;
    ADD_FAILURE() << "expected " << screen.toStdString() << ", the window shows "
                  << app.currentScreen().toStdString();
    return false;
}

namespace Steps {

// Depth first through the child items; the first visible button on a branch ends the search. A
// hidden item is skipped with all below it, but the parent's own visibility is not checked. Null
// when there is no parent or no visible button.
CSimpleButton *visibleButton(QGraphicsItem *parent)
{
    if (!parent)
        return nullptr;
    for (QGraphicsItem *item : parent->childItems()) {
        if (!item->isVisible())
            continue;
        if (auto *button = dynamic_cast<CSimpleButton *>(item))
            return button;
        if (CSimpleButton *inner = visibleButton(item))
            return inner;
    }
    return nullptr;
}

// True does not tell which of the three screens came in, nor that the switch has ended, since only
// the last recorded name is compared. The next step therefore has to start with its own arrive, as
// registerDevice and chooseGame do.
bool enterToMainMenu(PlayedApp &app, Person &person, Gallery *gallery)
{
    auto *welcome = app.screenAs<CGameScreenWelcome>(N::GAME_SCREEN_WELCOME);
    if (!welcome || !app.runUntil([welcome] { return welcome->buttonEnter()->isVisible(); })) {
        ADD_FAILURE() << "the welcome screen shows no Enter button";
        return false;
    }
    app.advance(1000); // the lights come up
    shoot(gallery, app, QStringLiteral("welcome"));
    person.pressOn(welcome->buttonEnter());
    if (!arrive(app, N::GAME_SCREEN_INTRO))
        return false;
    shoot(gallery, app, QStringLiteral("intro"));
    auto *intro = app.screenAs<CGameScreenBook>(N::GAME_SCREEN_INTRO);
    person.pressOn(intro->buttonNextPage());
    app.advance(300);
    shoot(gallery, app, QStringLiteral("intro-page-2"));
    person.pressOn(intro->buttonExit());
    // The main menu comes in, though it may hand on at once to the registration or, on a
    // device without an identifier, to the sign-in.
    if (app.runUntil([&] {
            return app.screensShown().endsWith(N::GAME_SCREEN_MAIN_MENU)
                || app.screensShown().endsWith(N::GAME_SCREEN_REGISTRATION)
                || app.screensShown().endsWith(N::GAME_SCREEN_SIGNUP);
        }))
        return true;
    ADD_FAILURE() << "the intro's way out leads to " << app.currentScreen().toStdString();
    return false;
}

bool registerDevice(PlayedApp &app, Person &person, const QString &fullName, Gallery *gallery)
{
    if (!arrive(app, N::GAME_SCREEN_REGISTRATION))
        return false;
    auto *screen = app.screenAs<CGameScreenRegistration>(N::GAME_SCREEN_REGISTRATION);
    EXPECT_TRUE(screen->deviceMode());
    shoot(gallery, app, QStringLiteral("registration"));
    // The press gives the field the focus, without which the typed keys would not reach it.
    person.pressOn(screen->fullNameField());
    person.type(fullName);
    app.advance(100);
    shoot(gallery, app, QStringLiteral("registration-name-typed"));
    if (!screen->registerButton()->enabled()) {
        ADD_FAILURE() << "Register stays disabled after the full name";
        return false;
    }
    person.pressOn(screen->registerButton());
    if (!arrive(app, N::GAME_SCREEN_MAIN_MENU))
        return false;
    app.advance(500);
    shoot(gallery, app, QStringLiteral("main-menu-signed-in"));
    return true;
}

bool exitNormally(PlayedApp &app, Person &, Gallery *gallery)
{
    // The platform's exit request: the interface goes and the program ends a second later.
    app.view()->close();
    app.advance(100);
    shoot(gallery, app, QStringLiteral("exiting"));
    // PlayedApp's exit hook only hides the view, so the pointer stays valid here and a hidden
    // window stands for the ended program. The application object still exists until stop().
    if (app.runUntil([&] { return !app.view()->isVisible(); }, 3 * ClientTimings::EXIT_DELAY_MS))
        return true;
    ADD_FAILURE() << "the program did not end after the window closed";
    return false;
}

// False without a logged failure when no box is up or it stays for 2000 ms, so a caller can use it
// to ask whether there was a message.
bool dismissMessage(PlayedApp &app, Person &person)
{
    auto *box = visibleItem<CGameMessageBox>(app.scene());
    if (!box)
        return false;
    // On real time the next failure can bring the same box back within one step, so the
    // hiding itself is what counts, not the state the step ends in.
    bool hidden = false;
    const QMetaObject::Connection watch = QObject::connect(
        box, &QGraphicsObject::visibleChanged, box, [&] { hidden = hidden || !box->isVisible(); });
    person.press(QPointF(CGameMessageBox::OK_X, CGameMessageBox::OK_Y));
    const bool closed = app.runUntil([&] { return hidden || !box->isVisible(); }, 2000);
    // The lambda holds a reference to the local flag and the box can outlive this call, so the
    // connection must go before the return.
    QObject::disconnect(watch);
    return closed;
}

} // namespace Steps

namespace Steps {

bool createAgainstComputer(PlayedApp &app, Person &person, int opponents, Gallery *gallery)
{
    if (!chooseGame(app, person, CGameScreenSelectGame::MENUITEM_CREATE_GAME, gallery)
        || !arrive(app, N::GAME_SCREEN_RECRUIT))
        return false;
    auto *team = app.screenAs<CGameScreenRecruit>(N::GAME_SCREEN_RECRUIT);
    if (!app.runUntil([&] { return team->players().size() >= opponents; })) {
        ADD_FAILURE() << "the team screen offers " << team->players().size() << " candidates";
        return false;
    }
    shoot(gallery, app, QStringLiteral("team-candidates"));
    // At most two trips through the candidates, one per round. With 3 candidates and 2 opponents
    // the limit is 6 rounds, but two are enough if nobody is invited yet: invite the first, Next,
    // invite the second. A candidate already invited is passed over and costs a round.
    for (int round = 0; int(team->invited().size()) < opponents && round < 2 * team->players().size();
         ++round) {
        const int before = int(team->invited().size());
        if (!team->checkedInvited()) {
            person.pressOn(team->inviteBox());
            if (!app.runUntil([&] { return int(team->invited().size()) > before; }, 10000)) {
                ADD_FAILURE() << "the invite of " << team->nameText().toStdString()
                              << " did not come through";
                return false;
            }
            shoot(gallery, app, QStringLiteral("team-invited-%1").arg(team->invited().size()));
        }
        if (int(team->invited().size()) < opponents) {
            person.pressOn(team->nextButton());
            app.advance(300);
        }
    }
    // The loop also ends when the rounds run out, and does not start when more players than asked
    // for are already invited; both end here.
    if (int(team->invited().size()) != opponents) {
        ADD_FAILURE() << "the team holds " << team->invited().size() << " players";
        return false;
    }
    person.pressOn(team->playButton());
    if (!arrive(app, N::GAME_SCREEN_GAME))
        return false;
    return true;
}

} // namespace Steps

namespace Steps {

bool topMenu(PlayedApp &app, Person &person, int id)
{
    CPullMenu *menu = app.display()->topMenu();
    if (!menu->isFullyShown()) {
        // The handle's centre is in the menu's own coordinates and the menu may be partly out of
        // view, so it is mapped to the scene at its present position.
        person.press(menu->mapToScene(QPointF(
            CPullMenu::PULL_X + CPullMenu::PULL_SIZE / 2.0, CPullMenu::PULL_Y + CPullMenu::PULL_SIZE / 2.0)));
        if (!app.runUntil([menu] { return menu->isFullyShown(); }, 5000)) {
            ADD_FAILURE() << "the top menu does not come into view";
            return false;
        }
    }
    CSimpleButton *item = menu->getMenuItem(id);
    if (!item || !item->enabled()) {
        ADD_FAILURE() << "the top menu's item " << id << " is not there to press";
        return false;
    }
    // True only says that the press was sent; waiting for what the item opens is left to the
    // caller.
    return person.pressOn(item);
}

bool openSavedGames(PlayedApp &app, Person &person, Gallery *gallery)
{
    if (!arrive(app, N::GAME_SCREEN_MAIN_MENU))
        return false;
    auto *menu = app.screenAs<CGameScreenMainMenu>(N::GAME_SCREEN_MAIN_MENU);
    person.pressOn(menu->item(CGameScreenMainMenu::MENUITEM_PLAY));
    if (!arrive(app, N::GAME_SCREEN_SELECT_GAME))
        return false;
    auto *select = app.screenAs<CGameScreenSelectGame>(N::GAME_SCREEN_SELECT_GAME);
    // Unlike chooseGame, this expects no fee dialog and waits directly for the list of saved
    // games.
    person.pressOn(select->item(CGameScreenSelectGame::MENUITEM_LOAD_GAME));
    if (!arrive(app, N::GAME_SCREEN_LOAD_GAME))
        return false;
    app.advance(500);
    shoot(gallery, app, QStringLiteral("saved-games"));
    return true;
}

} // namespace Steps

namespace Steps {

// Lets the bot play one look at a time until the rating screen comes. The limit counts looks,
// 10,800,000 / 250 = 43,200 of them; the extra time for pictures is not counted. Running out logs
// no failure here, only a false return after the last wait.
bool playToRating(PlayedApp &app, TableBot &bot, CGameModel *last, Gallery *gallery)
{
    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    if (!table)
        return false;
    QSet<QString> shot;
    constexpr int STEP_MS = 250;
    constexpr int MAX_MS = 3 * 60 * 60 * 1000;
    for (int t = 0; t < MAX_MS && app.currentScreen() != N::GAME_SCREEN_RATING; t += STEP_MS) {
        app.advance(STEP_MS);
        // Updated only while the table is the current screen, so after the walk it holds the game
        // as last seen there.
        if (app.currentScreen() == N::GAME_SCREEN_GAME)
            if (last)
                *last = table->game();
        // One picture of the first of each kind of dialog, and after the first of each
        // kind of turn.
        const QString dialog = table->roundCompleteDialog()->isVisible() ? QStringLiteral("round-complete")
            : table->gameOverDialog()->isVisible()                       ? QStringLiteral("game-over")
            : table->suitChooser()->isVisible()                          ? QStringLiteral("suit-chooser")
                                                                         : QString();
        // The dialog's picture is taken before the bot acts in this look, while the dialog is
        // still up.
        if (!dialog.isEmpty() && !shot.contains(dialog)) {
            shot.insert(dialog);
            shoot(gallery, app, dialog);
        }
        const TableBot::Act act = bot.act();
        // Indexed by the numeric value of the act: 1 played, 2 drew, 3 passed, while 0, 4 and 5
        // give no picture. The list must follow the order of TableBot::Act, and a value above 5
        // would read past its end.
        const QString turn = QStringList({ QString(), QStringLiteral("played"), QStringLiteral("drew"),
            QStringLiteral("passed"), QString(), QString() })[int(act)];
        if (!turn.isEmpty() && !shot.contains(turn)) {
            shot.insert(turn);
            app.advance(600);
            shoot(gallery, app, turn);
        }
    }
    // The loop stops as soon as the name changes; this also waits for the switch to end.
    return app.waitForScreen(N::GAME_SCREEN_RATING);
}

} // namespace Steps

// The fee dialog is optional: if none shows within 2000 ms, the walk goes on and still returns
// true. The screen behind the chosen item is not awaited, so the caller follows with its own
// arrive.
bool Steps::chooseGame(PlayedApp &app, Person &person, int item, Gallery *gallery)
{
    if (!arrive(app, N::GAME_SCREEN_MAIN_MENU))
        return false;
    auto *menu = app.screenAs<CGameScreenMainMenu>(N::GAME_SCREEN_MAIN_MENU);
    person.pressOn(menu->item(CGameScreenMainMenu::MENUITEM_PLAY));
    if (!arrive(app, N::GAME_SCREEN_SELECT_GAME))
        return false;
    shoot(gallery, app, QStringLiteral("select-game"));
    auto *select = app.screenAs<CGameScreenSelectGame>(N::GAME_SCREEN_SELECT_GAME);
    person.pressOn(select->item(item));
    CGameDialogPaymentWarning *fee = nullptr;
    // The condition stores the dialog it finds, so the wait ends in the step where it appears and
    // fee stays null on a timeout.
    app.runUntil(
        [&] { return (fee = visibleItem<CGameDialogPaymentWarning>(app.scene())) != nullptr; }, 2000);
    if (fee) {
        app.advance(300);
        shoot(gallery, app, QStringLiteral("entrance-fee"));
        person.pressOn(fee->rightButton());
    }
    return true;
}
