/*
 * Runs the lobby as pairs of requests and replies around three polls whose requests are set in the
 * constructor. A screen event sends a request and starts or stops a poll; the matching reply
 * handler updates the display and opens that poll's gate so that it may ask again. The created
 * game lives in the shared context, where the poll, the invitations and the start request take its
 * ID from. A running join or created-game poll also marks that the user has something to give up,
 * which is what leave() goes by.
 */
#include "CLobbyCourse.h"

#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CDateUtils.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CGameTools.h"
#include "CPollTimers.h"
#include "CScreenNames.h"

namespace {
using N = CScreenNames;
constexpr int POLL_JOIN = CGameDef::ID_TIMER_POLL_INVITING_GAMES;
constexpr int POLL_CREATED = CGameDef::ID_TIMER_POLL_CREATED_GAME;
constexpr int POLL_RATING = CGameDef::ID_TIMER_POLL_RATING;
// The dialog always quotes the fee of a two-player game.
constexpr int FEE_PLAYERS = 2;

// Entries that cannot be read are skipped, so the list may be shorter than the reply, with the
// order kept. onListSavingGames is stricter and drops the whole reply.
QList<CGameModel> readGames(const QJsonValue &result, int viewer)
{
    QList<CGameModel> games;
    for (const QString &entry :
        CGameTools::splitList(CClientContext::resultText(result), CGameTools::SEPARATOR_GAMES)) {
        CGameModel game;
        if (CClientContext::readGame(entry, viewer, game))
            games.append(std::move(game));
    }
    return games;
}
} // namespace

CLobbyCourse::CLobbyCourse(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
    // The lambdas read the token and IDs from the context at the moment of asking, so a later
    // sign-in or a newly created game is picked up without setting the requests again.
    _ctx.polls->setRequest(
        POLL_JOIN, [this] { CClientRequests::listAvailableGames(_ctx.hid(), _ctx.userID()); });
    _ctx.polls->setRequest(POLL_CREATED,
        [this] { CClientRequests::listInvitingGames(_ctx.hid(), _ctx.userID(), _ctx.gameID()); });
    _ctx.polls->setRequest(POLL_RATING, [this] { CClientRequests::ratingList(_ctx.hid()); });
}

// Reached directly when there is no fee, or from the fee dialog. The controls stay disabled and
// the spinner turns until onCreatedGame gets the reply.
void CLobbyCourse::sendCreateGame()
{
    _ctx.disableForRequest();
    CClientContext::showSpinner(true);
    CClientRequests::createGame(_ctx.hid(), _ctx.userID());
}

void CLobbyCourse::createGame()
{
    // With a fee of 50 the dialog opens and the request waits for its answer; with a fee of 0 the
    // request goes out at once. The last argument of showPayment tells creating (true) from
    // joining (false).
    const int fee = CGameModel::getCostGame(FEE_PLAYERS);
    if (fee > 0)
        _ctx.display->showPayment(fee, _ctx.auth->user().balance, true);
    else
        sendCreateGame();
}

void CLobbyCourse::joinGame()
{
    const int fee = CGameModel::getCostGame(FEE_PLAYERS);
    if (fee > 0)
        _ctx.display->showPayment(fee, _ctx.auth->user().balance, false);
    else
        openJoinScreen();
}

void CLobbyCourse::openJoinScreen()
{
    _ctx.polls->start(POLL_JOIN);
    // Emptied first, so that the list of an earlier visit is not shown while the reply is on its
    // way.
    _ctx.display->setJoinGames({}, _ctx.userID());
    // Sent at once, past the gate: the first tick may ask again before this is answered.
    CClientRequests::listAvailableGames(_ctx.hid(), _ctx.userID());
    _ctx.changeScreen(N::GAME_SCREEN_JOIN_GAME);
}

void CLobbyCourse::onDialogPaymentChangeEvent()
{
    _ctx.display->hidePayment();
    switch (_ctx.display->paymentEventID()) {
    case CGameEvent::EVENT_MENUITEM_CREATE_GAME:
        sendCreateGame();
        break;
    case CGameEvent::EVENT_MENUITEM_JOIN_GAME:
        openJoinScreen();
        break;
    default:
        break; // cancel or close
    }
}

void CLobbyCourse::onCreatedGame(const QJsonValue &result)
{
    CClientContext::showSpinner(false);
    // The game is read straight into the context. That must come before the poll starts, because
    // the poll asks with _ctx.gameID().
    if (!CClientContext::readGame(CClientContext::resultText(result), _ctx.userID(), _ctx.game)) {
        _ctx.showMessage(CGameEvent::EVENT_SERVER_ERROR);
        _ctx.enableAfterRequest();
        return;
    }
    _ctx.display->setRecruitGame(_ctx.game);
    _ctx.changeScreen(N::GAME_SCREEN_RECRUIT);
    _ctx.polls->start(POLL_CREATED);
}

// Looks for the user's own game in the reply. With game 12 in the context and entries 11, 12 and
// 13, entry 11 is passed over, 12 replaces the stored game and the loop ends. A null result
// changes nothing on screen, but the gate still opens, or the poll would fall silent.
void CLobbyCourse::onPolledCreatedGame(const QJsonValue &result)
{
    if (!result.isNull() && !result.isUndefined()) {
        for (const QString &entry :
            CGameTools::splitList(CClientContext::resultText(result), CGameTools::SEPARATOR_GAMES)) {
            // Read into a local first, so an unreadable or foreign entry leaves the stored game
            // untouched.
            CGameModel game;
            if (!CClientContext::readGame(entry, _ctx.userID(), game) || game.gameID() != _ctx.gameID())
                continue;
            _ctx.game = std::move(game);
            _ctx.display->setRecruitGame(_ctx.game);
            break;
        }
    }
    _ctx.polls->open(POLL_CREATED);
}

void CLobbyCourse::invitePlayer()
{
    const int candidate = _ctx.display->recruitCurrentPlayerID();
    // The box still shows the state before the press: ticked means the candidate goes.
    if (_ctx.display->recruitCheckedInvited())
        CClientRequests::removePlayer(_ctx.hid(), _ctx.userID(), _ctx.gameID(), candidate);
    else
        CClientRequests::invitePlayer(_ctx.hid(), _ctx.userID(), _ctx.gameID(), candidate);
}

void CLobbyCourse::startCreatedGame()
{
    _ctx.disableForRequest();
    CClientContext::showSpinner(true);
    // Besides ending the questions, this keeps leave() from removing the game once it is being
    // started, since leave() removes it only while this poll runs.
    _ctx.polls->stop(POLL_CREATED);
    CClientRequests::startGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
}

void CLobbyCourse::restoreSavedGame()
{
    CClientRequests::restoreGame(_ctx.hid(), _ctx.userID(), _ctx.display->loadCurrentGameID());
}

void CLobbyCourse::joinOrLeaveShownGame()
{
    // A ticked box means the user is already in the shown game, so the press leaves it. Mind the
    // argument order: joinGame takes the game before the user, leftGame the user before the game.
    const int shown = _ctx.display->joinCurrentGameID();
    if (_ctx.display->joinCheckedJoinGame())
        CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), shown);
    else
        CClientRequests::joinGame(_ctx.hid(), shown, _ctx.userID());
}

void CLobbyCourse::onListAvailableGames(const QJsonValue &result)
{
    // A reply that arrives after the user has left the join screen is not shown; it just opens the
    // gate.
    if (_ctx.currentName() == N::GAME_SCREEN_JOIN_GAME) {
        const QList<CGameModel> games = readGames(result, _ctx.userID());
        for (const CGameModel &game : games) {
            // Games still inviting and games the user owns are passed over. What remains is
            // another player's game past the inviting stage, which is taken as the one the user
            // joined.
            if (game.status() == CGameModel::STATUS_INVITING || game.ownerID() == _ctx.userID())
                continue;
            // The user's joined game has begun. The join poll ends here with its gate
            // closed: nothing of it may ask again.
            _ctx.polls->stop(POLL_JOIN);
            emit joinedGameBegun(game);
            return;
        }
        _ctx.display->setJoinGames(games, _ctx.userID());
    }
    _ctx.polls->open(POLL_JOIN);
}

void CLobbyCourse::onListSavingGames(const QJsonValue &result)
{
    // Collected in a local list and handed over only when every entry has been read, so the screen
    // gets the full list or no change.
    QList<CClientDisplay::SavedGame> list;
    for (const QString &entry :
        CGameTools::splitList(CClientContext::resultText(result), CGameTools::SEPARATOR_GAMES)) {
        QJsonObject object;
        if (!CGameTools::readObject(entry, object))
            return; // one unreadable entry: the screen keeps the list it has
        CClientDisplay::SavedGame saved;
        saved.time_saved = CDateUtils::fromDateText(object.value(QStringLiteral("time_saved")).toString());
        if (!CClientContext::readGame(
                CClientContext::resultText(object.value(QStringLiteral("game"))), _ctx.userID(), saved.game))
            return;
        list.append(std::move(saved));
    }
    _ctx.display->setSavingGames(list);
}

void CLobbyCourse::openRating()
{
    // Sent at once, past the gate, like the join list's first request.
    CClientRequests::ratingList(_ctx.hid());
    _ctx.polls->start(POLL_RATING);
    _ctx.changeScreen(N::GAME_SCREEN_RATING);
}

void CLobbyCourse::onRatingSleep()
{
    _ctx.polls->stop(POLL_RATING);
}

void CLobbyCourse::onRatingList(const QJsonValue &result)
{
    // A null result keeps the ratings already shown, while the gate opens either way.
    if (!result.isNull() && !result.isUndefined()) {
        QList<CGameUserEntity> players;
        for (const QString &entry :
            CGameTools::splitList(CClientContext::resultText(result), CGameTools::SEPARATOR_RATINGS)) {
            CGameUserEntity player;
            player.restore(entry);
            players.append(player);
        }
        _ctx.display->setRatingPlayers(players);
    }
    _ctx.polls->open(POLL_RATING);
}

void CLobbyCourse::leave()
{
    // Each poll is stopped before its request is sent, so a second call finds it not running and
    // sends nothing more.
    if (_ctx.polls->running(POLL_JOIN)) {
        _ctx.polls->stop(POLL_JOIN);
        CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), 0);
    }
    if (_ctx.polls->running(POLL_CREATED)) {
        _ctx.polls->stop(POLL_CREATED);
        CClientRequests::removeGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
    }
}
