/*
 * Takes a game to the table, keeps it up to date and sends the player's and the computer-run turns
 * to the server. The game itself lives in the shared context, and the display is handed it from
 * there. The snapshot poll starts when a game reaches the table and stops at its end or on
 * leaving, so a running poll also marks that a game is being played.
 */
#include "CTableCourse.h"

#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CPollTimers.h"
#include "CScreenNames.h"

namespace {
constexpr int POLL_GAME = CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT;
using N = CScreenNames;
} // namespace

CTableCourse::CTableCourse(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
    // The poll timers must already be in the context here. The ids are read at each tick, so the
    // request follows a change of user or game.
    _ctx.polls->setRequest(
        POLL_GAME, [this] { CClientRequests::gameSnapshot(_ctx.hid(), _ctx.userID(), _ctx.gameID()); });
}

void CTableCourse::takeToTable()
{
    _ctx.display->startTable(_ctx.game, _ctx.userID());
    _ctx.changeScreen(N::GAME_SCREEN_GAME);
}

void CTableCourse::onStartedGame(const QJsonValue &result)
{
    CClientContext::showSpinner(false);
    if (!CClientContext::readGame(CClientContext::resultText(result), _ctx.userID(), _ctx.game)) {
        _ctx.showMessage(CGameEvent::EVENT_SERVER_ERROR);
        _ctx.enableAfterRequest();
        return;
    }
    // Also the answer to a next-round confirmation: the table starts afresh, and the switch
    // to the screen already shown changes nothing.
    takeToTable();
    // Starting also opens the gate, so a gate left closed by an earlier game does not delay the
    // first snapshot.
    _ctx.polls->start(POLL_GAME);
}

void CTableCourse::beginJoinedGame(const CGameModel &game)
{
    _ctx.polls->start(POLL_GAME);
    _ctx.game = game;
    _ctx.display->startTable(_ctx.game, _ctx.userID());
    if (_ctx.setTitle)
        _ctx.setTitle();
    _ctx.changeScreen(N::GAME_SCREEN_GAME);
}

void CTableCourse::onGameSnapshot(const QJsonValue &result)
{
    CClientContext::showSpinner(false);
    // The screen is tested first, so a reply that comes after the table was left does not
    // overwrite the game in the context.
    if (_ctx.currentName() == N::GAME_SCREEN_GAME
        && CClientContext::readGame(CClientContext::resultText(result), _ctx.userID(), _ctx.game))
        _ctx.display->setTableGame(_ctx.game, _ctx.userID());
    // Opened even when the reply was ignored or unreadable; otherwise the poll would pause until
    // the gate went stale.
    _ctx.polls->open(POLL_GAME);
}

bool CTableCourse::isTurnEvent(int event)
{
    switch (event) {
    case CGameEvent::EVENT_REQUEST_DISTRIBUTION:
    case CGameEvent::EVENT_PLAYER_CARD_REQUEST:
    case CGameEvent::EVENT_REQUEST_CALL_NPC:
    case CGameEvent::EVENT_PLAYER_CARD_GO:
    case CGameEvent::EVENT_REQUEST_SET_SUIT_NPC:
    case CGameEvent::EVENT_PLAYER_SELECTED_SUIT:
        return true;
    default:
        return false;
    }
}

void CTableCourse::onTurnEvent(int event)
{
    // Must come before the reset, or an event without a request would send a reset alone. A new
    // turn event needs a case both in isTurnEvent and in the switch below.
    if (!isTurnEvent(event))
        return;
    // Read once before the reset, so both requests carry the same ids even if a reply arrives
    // within the send.
    const QString hid = _ctx.hid();
    const int user = _ctx.userID();
    const int game = _ctx.gameID();
    const CClientDisplay &table = *_ctx.display;
    // The server takes a turn request only right after its trigger reset: the two leave
    // one after the other, with nothing of this game between them.
    CClientRequests::triggerReset(hid, game);
    switch (event) {
    case CGameEvent::EVENT_REQUEST_DISTRIBUTION:
        CClientRequests::requestDistribution(hid, user, game);
        break;
    case CGameEvent::EVENT_PLAYER_CARD_REQUEST:
        CClientRequests::requestCard(hid, user, game, table.tableCalledID());
        break;
    case CGameEvent::EVENT_REQUEST_CALL_NPC:
        CClientRequests::requestCallNPC(hid, user, game, table.tableCalledID());
        break;
    case CGameEvent::EVENT_PLAYER_CARD_GO:
        CClientRequests::call(hid, user, game, table.tableCardSelected());
        break;
    case CGameEvent::EVENT_REQUEST_SET_SUIT_NPC:
        CClientRequests::requestSuitNPC(hid, user, game, table.tableCalledID());
        break;
    case CGameEvent::EVENT_PLAYER_SELECTED_SUIT:
        CClientRequests::setSuit(hid, user, game, table.tableSuitSelected());
        break;
    default:
        break;
    }
}

void CTableCourse::startNextRound()
{
    // A confirmation of the next deal, not a turn: no trigger reset before it.
    CClientRequests::startGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
}

void CTableCourse::onGameEnd()
{
    _ctx.polls->stop(POLL_GAME);
    // Balance and statistics changed with the game.
    _ctx.auth->checkAuth(true);
    emit ratingWanted();
}

void CTableCourse::leave()
{
    // After onGameEnd the poll is stopped, so going back to the menus then reports no leaving. A
    // held gate does not stop the timer, so such a game is still reported as left.
    if (!_ctx.polls->running(POLL_GAME))
        return;
    _ctx.polls->stop(POLL_GAME);
    CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
}
