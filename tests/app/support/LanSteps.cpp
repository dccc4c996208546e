/*
 * Plays the LAN parts of a game through the windows, as a person would: choosing the server on the
 * network screen, creating or joining a game, and playing a round. The host's side hosts, creates
 * and invites, the guest's side joins, and both can then use the same loop at the table. The steps
 * keep no state of their own; each one relies on the screen the step before it left open. A step
 * returns false where it gets stuck, in many cases with a test failure that says what was missing,
 * so callers should stop there.
 */
#include "LanSteps.h"

#include "CClientMessage.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameMessageBox.h"
#include "CGameNetworkDef.h"
#include "CGamePlayer.h"
#include "CGameScreenGame.h"
#include "CGameScreenJoinGame.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenSelectGame.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "Person.h"
#include "PlayedApp.h"
#include "Steps.h"
#include "TableBot.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

// Until the condition holds, within that many milliseconds of the wall clock (a single
// runUntil stops after a minute of it).
bool within(PlayedApp &app, int ms, const std::function<bool()> &done)
{
    // The wait is cut into slices of at most 20 s, the last one shorter: 45000 ms run as 20, 20
    // and about 5 s. The check after the loop catches a condition that came true at the very end,
    // and gives a limit of 0 one look.
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms) {
        if (app.runUntil(done, int(qMin<qint64>(20000, ms - wall.elapsed()))))
            return true;
    }
    return done();
}

using Steps::arrive;

bool openTheNetworkScreen(PlayedApp &app, Person &person)
{
    // Callers fetch the screen object right after this, so picking the menu item is not enough:
    // the screen has to have arrived.
    return Steps::topMenu(app, person, CGameDef::ID_MENUITEM_NETWORK) && arrive(app, N::GAME_SCREEN_NETWORK);
}

// The list opens with its arrow; a press on a row marks it and a press on the marked row
// takes it.
bool chooseFromTheList(PlayedApp &app, Person &person, CSimpleComboBox *list, const QString &data)
{
    // The search stops at the first row with that data, so a duplicate further down is not
    // considered.
    int position = -1;
    for (int i = 0; i < list->length() && position < 0; ++i)
        if (list->getItem(i)->data.toString() == data)
            position = i;
    if (position < 0) {
        ADD_FAILURE() << "the address list does not offer " << data.toStdString();
        return false;
    }
    const qreal w = list->width();
    const qreal h = list->height();
    // The arrow is taken as a square at the right end of the field: with a width of 200 and a
    // height of 20 the press lands at (190, 10).
    person.press(list->mapToScene(QPointF(w - h / 2, h / 2)));
    if (!app.runUntil([list] { return list->dropdown(); }, 2000)) {
        ADD_FAILURE() << "the address list does not open";
        return false;
    }
    // The offset is in pixels, the row counts from the first one in view. With a height of 20,
    // position 7 and an offset of 60 give row 4, pressed below at y = 20 + 2 + 1 + 80 + 10 = 113.
    // A row scrolled off the top comes out negative.
    const int row = position - list->scrollOffset() / int(h);
    if (row < 0 || row >= list->rowCount()) {
        // Out of view: the arrow keys walk the open list, which scrolls along, and Enter
        // takes the marked row.
        for (int step = 0; step < list->length() && list->index() != position; ++step) {
            // The app needs time after each key before index() is read again; the limit on steps
            // ends the walk if the mark never reaches the row.
            person.key(list->index() < position ? Qt::Key_Down : Qt::Key_Up);
            app.advance(50);
        }
        person.key(Qt::Key_Return);
        app.advance(100);
        return list->data().toString() == data;
    }
    // Rows start just below the field, inside the frame of the drop-down.
    const QPointF at = list->mapToScene(QPointF(w / 2, h + 2 + 1 + row * h + h / 2));
    // If the row is marked already, the first press takes it and closes the list. The second must
    // then be left out, or it would land on whatever lies beneath.
    for (int press = 0; press < 2 && list->dropdown(); ++press) {
        person.press(at);
        app.advance(100);
    }
    return list->data().toString() == data;
}

// Pages the team screen to the candidate with that id.
bool showCandidate(PlayedApp &app, Person &person, CGameScreenRecruit *team, int id)
{
    // The limit allows about two trips through the list, 8 presses for 3 candidates, and is worked
    // out anew each time round, as are the positions, so a list that changes meanwhile does no
    // harm.
    for (int press = 0; press < 2 * int(team->players().size()) + 2; ++press) {
        if (team->currentPlayerID() == id)
            return true;
        int shown = -1;
        int wanted = -1;
        for (int i = 0; i < team->players().size(); ++i) {
            if (team->players()[i].id == team->currentPlayerID())
                shown = i;
            if (team->players()[i].id == id)
                wanted = i;
        }
        if (wanted < 0)
            break;
        // When the candidate on show is not in the list, shown stays -1 and the next button is
        // pressed.
        person.pressOn(wanted > shown ? team->nextButton() : team->prevButton());
        app.advance(300);
    }
    // The loop looks before it presses, so the effect of its last press is seen only here.
    return team->currentPlayerID() == id;
}

bool invite(PlayedApp &app, Person &person, CGameScreenRecruit *team, const CGamePlayer &candidate)
{
    if (!showCandidate(app, person, team, candidate.id)) {
        ADD_FAILURE() << "the team screen does not page to " << candidate.name.toStdString();
        return false;
    }
    person.pressOn(team->inviteBox());
    // Pressing the box only asks; the invite counts once the candidate's id turns up among the
    // invited.
    if (within(app, 20000, [&] {
            for (const CGamePlayer &p : team->invited())
                if (p.id == candidate.id)
                    return true;
            return false;
        }))
        return true;
    ADD_FAILURE() << "the invite of " << candidate.name.toStdString() << " did not come through";
    return false;
}

} // namespace

namespace LanSteps {

bool hostOnTheNetworkScreen(PlayedApp &app, Person &person, const QString &address, int port)
{
    if (!openTheNetworkScreen(app, person))
        return false;
    auto *network = app.screenAs<CGameScreenNetwork>(N::GAME_SCREEN_NETWORK);
    // The mode comes first and gets a moment to take effect before the fields that belong to it
    // are used.
    person.pressOn(network->radio(CGameNetworkDef::NETWORK_SERVER));
    app.advance(200);
    if (!chooseFromTheList(app, person, network->localAddressList(), address))
        return false;
    person.pressOn(network->portField());
    person.retype(QString::number(port));
    app.advance(200);
    person.pressOn(network->okButton());
    if (!arrive(app, N::GAME_SCREEN_WELCOME))
        return false;
    // EXPECT_EQ reports both values but lets the code run on; the return value is what stops the
    // caller.
    EXPECT_EQ(app.engine()->networkID(), CGameNetworkDef::NETWORK_SERVER);
    return app.engine()->networkID() == CGameNetworkDef::NETWORK_SERVER;
}

bool joinOnTheNetworkScreen(PlayedApp &app, Person &person, const QString &hostAndPort)
{
    return chooseARemoteServer(app, person, CGameNetworkDef::NETWORK_CLIENT, hostAndPort);
}

bool chooseARemoteServer(PlayedApp &app, Person &person, int networkID, const QString &address)
{
    if (!openTheNetworkScreen(app, person))
        return false;
    auto *network = app.screenAs<CGameScreenNetwork>(N::GAME_SCREEN_NETWORK);
    person.pressOn(network->radio(networkID));
    app.advance(200);
    // Every mode other than NETWORK_WEB types into the remote field.
    person.pressOn(networkID == CGameNetworkDef::NETWORK_WEB ? network->webField() : network->remoteField());
    person.retype(address);
    app.advance(200);
    person.pressOn(network->okButton());
    if (!arrive(app, N::GAME_SCREEN_WELCOME))
        return false;
    EXPECT_EQ(app.engine()->networkID(), networkID);
    return app.engine()->networkID() == networkID;
}

bool createAndInviteAGuest(
    PlayedApp &app, Person &person, const std::function<void()> &created, int guestWaitMs)
{
    if (!Steps::chooseGame(app, person, CGameScreenSelectGame::MENUITEM_CREATE_GAME)
        || !arrive(app, N::GAME_SCREEN_RECRUIT))
        return false;
    // Called before the wait for a guest, so that the other side can be told there is a game to
    // join. An empty function is allowed.
    if (created)
        created();
    auto *team = app.screenAs<CGameScreenRecruit>(N::GAME_SCREEN_RECRUIT);
    // The pointer leads into the team's own list, so it is good only until the app runs on and
    // that list may change.
    const auto firstOf = [team](bool npc) -> const CGamePlayer * {
        for (const CGamePlayer &p : team->players())
            if ((p.type == CGamePlayer::PLAYER_NPC) == npc)
                return &p;
        return nullptr;
    };
    if (!within(app, guestWaitMs, [&] { return firstOf(false) != nullptr; })) {
        ADD_FAILURE() << "no person asked to join; the team screen offers " << team->players().size()
                      << " candidates";
        return false;
    }
    // A copy, because invite() runs the app while it still needs the id and name. The opponent is
    // looked up only after that and copied for the same reason.
    const CGamePlayer guest = *firstOf(false);
    if (!invite(app, person, team, guest))
        return false;
    const CGamePlayer *opponent = firstOf(true);
    if (!opponent) {
        ADD_FAILURE() << "the team screen offers no computer opponent";
        return false;
    }
    if (!invite(app, person, team, CGamePlayer(*opponent)))
        return false;
    // Play comes last, when both invites have shown up among the invited.
    person.pressOn(team->playButton());
    return arrive(app, N::GAME_SCREEN_GAME);
}

bool joinTheHostsGame(PlayedApp &app, Person &person, int gameWaitMs)
{
    // The limit applies twice, to the game showing and to its start. With 20 s for the box between
    // them, a limit of 120000 can take some 260 s in all.
    if (!Steps::chooseGame(app, person, CGameScreenSelectGame::MENUITEM_JOIN_GAME)
        || !arrive(app, N::GAME_SCREEN_JOIN_GAME))
        return false;
    auto *join = app.screenAs<CGameScreenJoinGame>(N::GAME_SCREEN_JOIN_GAME);
    if (!within(app, gameWaitMs, [join] { return join->showsGame(); })) {
        ADD_FAILURE() << "no game to join shows";
        return false;
    }
    app.advance(300);
    // The wait that follows also accepts the table itself, since the game may start before the
    // tick is seen.
    person.pressOn(join->joinBox());
    // The box ticks once the server has the request; the table comes when the creator
    // has invited this person and pressed Play.
    if (!within(app, 20000,
            [&] { return join->checkedJoinGame() || app.currentScreen() == N::GAME_SCREEN_GAME; })) {
        ADD_FAILURE() << "the join box does not tick";
        return false;
    }
    if (!within(app, gameWaitMs, [&] { return app.currentScreen() == N::GAME_SCREEN_GAME; })) {
        ADD_FAILURE() << "the joined game does not start; the window shows "
                      << app.currentScreen().toStdString();
        return false;
    }
    return app.waitForScreen(N::GAME_SCREEN_GAME);
}

bool playToTheRoundsResults(
    PlayedApp &app, Person &person, const std::function<bool(int moves)> &moved, int maxMs)
{
    // Without a game screen this ends quietly, with no test failure added.
    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    if (!table)
        return false;
    TableBot bot(app, person);
    int moves = 0;
    QStringList boxes; // what the bot closed on the way, for the log
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < maxMs) {
        app.advance(250);
        // Checked before the bot acts, so it makes no further move once the results show.
        if (table->roundCompleteDialog()->isVisible() || table->gameOverDialog()->isVisible())
            return true;
        // This only notes the box for the failure text; it is left to the bot to deal with. The
        // log is read to its end, so the latest server error is the one kept.
        if (const auto *box = visibleItem<CGameMessageBox>(app.scene())) {
            QString why;
            for (const PlayedApp::Entry &e : app.log())
                if (e.msgID == CClientMessage::MSG_SERVER_ERROR)
                    why = e.msg;
            boxes << QStringLiteral("message box %1 at %2 s after %3")
                         .arg(box->currentPreset())
                         .arg(wall.elapsed() / 1000)
                         .arg(why);
        } else if (table->gameBreakDialog()->isVisible())
            boxes << QStringLiteral("game break");
        const TableBot::Act act = bot.act();
        // Only cards played or drawn count as moves, starting from 1. When moved returns false the
        // result is still true, so a caller that stops after move 3 cannot tell that from reaching
        // the results by the return value.
        if (act == TableBot::Act::Played || act == TableBot::Act::Drew) {
            ++moves;
            if (moved && !moved(moves))
                return true;
        }
    }
    ADD_FAILURE() << "the round did not get to its results: " << bot.summary().toStdString() << "; closed "
                  << boxes.join(QStringLiteral(", ")).toStdString();
    return false;
}

} // namespace LanSteps
