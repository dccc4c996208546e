#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"
#include "CGameModel.h"
#include "CGameRules.h"
#include "CServerGameModel.h"
#include "CServerGameStore.h"

// The card game: dealing, drawing, moves, suits and the computer opponents' turns. Every
// request goes through one frame (runGameRequest): the session, the acting user, the
// games row's conditions, then in one transaction the stored record is restored, the
// rule applied and the record stored back. A refusal or a database error rolls back
// everything, the settlement of a finished game included.

namespace {

using G = CGameModel;
using P = CGamePlayer;
using Step = CGameRules::Step;

} // namespace

// What one game request asks of the frame.
struct CEngineServerModelLocal::GameTurn
{
    QString key; // the failure key
    QString text404; // errorMessage of the 404 reply
    QString actingField; // the field naming the acting user
    bool ownerMayAct = false; // the game's owner may also act (card requests)
    bool actingIsOwner = false; // the acting user must own the game
    QList<int> statuses; // game statuses the row must have
    bool turnRequest = true; // trigger at 0, player row 4, sets the trigger
    bool pacing = false; // the row's last change more than 1 s ago
    bool collectorOnly = false; // uid_collecting must be userID
    bool npcSeat = false; // the seat in userID must be a computer opponent
    // Applies the rule to the record for the player's seat (-1 when the request has no
    // player); `pacingAllows` tells whether the pacing rule holds on the row.
    std::function<Step(CServerGameModel &, int seat, bool pacingAllows)> apply;
};

void CEngineServerModelLocal::runGameRequest(const QVariantMap &data, const GameTurn &turn)
{
    const int frameID = frameIDOf(data);
    const int uid = requireSession(data, turn.text404);
    if (!uid)
        return;
    const auto fail = [&](const QString &message) {
        response(CClientMessage::MSG_NONE, false, frameID, message, CEngineError::ERROR_SERVER);
    };
    const std::optional<int> acting = intField(data, turn.actingField);
    const std::optional<int> gameID = intField(data, QStringLiteral("gameID"));
    const std::optional<int> userID = intField(data, QStringLiteral("userID"));
    if (!hasDatabase() || !gameID || !acting)
        return fail(turn.key);
    if (*acting != uid && !turn.ownerMayAct)
        return fail(turn.key);
    if (turn.turnRequest && !userID)
        return fail(turn.key);

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return fail(tx.errorText());
    CServerGameStore store(db(), nowText());
    const std::optional<CServerGameStore::Row> row = store.readGame(*gameID);
    if (!row)
        return fail(store.error().isEmpty() ? turn.key : store.error());
    const bool pacingAllows = row->age > 1;
    if (row->lock != SYNC_NONE || !turn.statuses.contains(row->status))
        return fail(turn.key);
    if (*acting != uid && !(turn.ownerMayAct && row->owner == uid))
        return fail(turn.key);
    if (turn.actingIsOwner && row->owner != *acting)
        return fail(turn.key);
    if (turn.pacing && !pacingAllows)
        return fail(turn.key);
    if (turn.collectorOnly && row->uidCollecting != *userID)
        return fail(turn.key);
    if (turn.turnRequest) {
        if (row->trigger != 0)
            return fail(turn.key);
        const std::optional<int> playerStatus = store.playerStatus(*gameID, *userID);
        if (!store.error().isEmpty())
            return fail(store.error());
        if (playerStatus != P::STATUS_PLAYING)
            return fail(turn.key);
    }

    CServerGameModel game;
    game.restore(row->snapshot);
    int seat = -1;
    if (turn.turnRequest) {
        seat = game.getPlayerIndex(*userID);
        if (seat < 0)
            return fail(turn.key);
        if (turn.npcSeat && game.seat(seat)->type != P::PLAYER_NPC)
            return fail(turn.key);
    }
    const Step step = turn.apply(game, seat, pacingAllows);
    if (step.refused())
        return fail(turn.key);
    if (step.result == Step::Unchanged) {
        tx.rollback();
        response(CClientMessage::MSG_NONE, true, frameID);
        return;
    }
    if (step.gameOver && !store.writeSettlement(step.settlement, game.countPlayers()))
        return fail(store.error());
    if (!store.writeGame(*gameID, game, step.uidCollecting.value_or(row->uidCollecting), turn.turnRequest))
        return fail(store.error());
    if (!tx.commit())
        return fail(tx.errorText());
    response(CClientMessage::MSG_NONE, true, frameID);
}

void CEngineServerModelLocal::doRequestCardsDistribution(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_REQUEST_CARDS_DISTRIBUTION");
    turn.text404 = QStringLiteral("L_ERROR_USER_NOT_AUTHORIZATED");
    turn.actingField = QStringLiteral("ownerID");
    turn.actingIsOwner = true;
    turn.statuses = { G::STATUS_ROUNDCOMPLETED };
    turn.turnRequest = false;
    turn.pacing = true;
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int, bool) { return rules.startDeal(game); };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doRequestCard(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_REQUEST_CARD");
    // The owner's client asks for the computer opponents' cards, and for any collector's
    // card at the end of a shuffle.
    turn.actingField = QStringLiteral("userID");
    turn.ownerMayAct = true;
    turn.statuses = { G::STATUS_DISTRIBUTION, G::STATUS_PLAYING };
    turn.collectorOnly = true;
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int seat, bool pacingAllows) {
        return rules.requestCard(game, seat, pacingAllows);
    };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doCall(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_CALL");
    turn.actingField = QStringLiteral("userID");
    turn.statuses = { G::STATUS_PLAYING };
    // A number outside 0..59, or one that names no card, is a move without a card. A card
    // that is missing or not a whole number is refused where the card counts: it must not
    // turn into a draw or a pass that costs the player the turn. After an ace the move is
    // a pass whatever the card says.
    const std::optional<int> sent = intField(data, QStringLiteral("card"));
    const int hash = sent.value_or(0);
    const CPlayingCardPtr card
        = hash > 0 && hash < CPlayingCard::TABLE_SIZE ? CPlayingCard::makeInstanceFromHash(hash) : nullptr;
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int seat, bool) {
        if (!sent && game.seat(seat)->action() != P::ACTION_PASS)
            return Step::refuse();
        return rules.call(game, seat, card && !card->isEmpty() ? card : nullptr);
    };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doSetSuit(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_SET_SUIT");
    turn.actingField = QStringLiteral("userID");
    turn.statuses = { G::STATUS_PLAYING };
    const std::optional<int> suit = intField(data, QStringLiteral("suit"));
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int seat, bool) {
        return suit ? rules.setSuit(game, seat, *suit) : Step::refuse();
    };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doRequestCallNPC(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_REQUEST_CALL_NPC");
    turn.actingField = QStringLiteral("ownerID");
    turn.actingIsOwner = true;
    turn.statuses = { G::STATUS_PLAYING };
    turn.pacing = true;
    turn.npcSeat = true;
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int seat, bool) {
        if (!CGameRules::isCallerAt(game, seat))
            return Step::refuse();
        const CPlayingCardPtr card = game.seat(seat)->action() == P::ACTION_PASS ? nullptr : game.doCallNPC();
        return rules.call(game, seat, card, false);
    };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doRequestSuitNPC(const QVariantMap &data)
{
    const RequestScope scope(this);
    GameTurn turn;
    turn.key = QStringLiteral("L_ERROR_REQUEST_SUIT_NPC");
    turn.actingField = QStringLiteral("ownerID");
    turn.actingIsOwner = true;
    turn.statuses = { G::STATUS_PLAYING };
    turn.pacing = true;
    turn.npcSeat = true;
    const CGameRules rules(getCostGame(0));
    turn.apply = [&](CServerGameModel &game, int seat, bool) {
        if (game.caller != seat || game.seat(seat)->action() != P::ACTION_SETTING_SUIT)
            return Step::refuse();
        return rules.setSuit(game, seat, game.doSetSuitNPC());
    };
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doResetTrigger(const QVariantMap &data)
{
    const RequestScope scope(this);
    const int frameID = frameIDOf(data);
    const int uid = requireSession(data, QString());
    if (!uid)
        return;
    const QString key = QStringLiteral("L_ERROR_RESET_TRIGGER");
    const std::optional<int> gameID = intField(data, QStringLiteral("gameID"));
    if (!hasDatabase() || !gameID) {
        response(CClientMessage::MSG_NONE, false, frameID, key, CEngineError::ERROR_SERVER);
        return;
    }
    CServerTransaction tx(db());
    if (!tx.isOpen()) {
        response(CClientMessage::MSG_NONE, false, frameID, tx.errorText(), CEngineError::ERROR_SERVER);
        return;
    }
    // Only a seated player may reopen a game's trigger; a game that does not exist
    // changes nothing and is still answered with success.
    CServerGameStore store(db(), nowText());
    const std::optional<CServerGameStore::Row> row = store.readGame(*gameID);
    if (!store.error().isEmpty()) {
        response(CClientMessage::MSG_NONE, false, frameID, store.error(), CEngineError::ERROR_SERVER);
        return;
    }
    if (row) {
        const std::optional<int> seatStatus = store.playerStatus(*gameID, uid);
        if (seatStatus != P::STATUS_PLAYING) {
            response(CClientMessage::MSG_NONE, false, frameID, store.error().isEmpty() ? key : store.error(),
                CEngineError::ERROR_SERVER);
            return;
        }
        CServerQuery q(db(), QStringLiteral("UPDATE games SET action_trigger = 0 WHERE id = :id"));
        q.bind(":id", *gameID);
        if (!q.exec()) {
            response(CClientMessage::MSG_NONE, false, frameID, q.errorText(), CEngineError::ERROR_SERVER);
            return;
        }
    }
    if (!tx.commit()) {
        response(CClientMessage::MSG_NONE, false, frameID, tx.errorText(), CEngineError::ERROR_SERVER);
        return;
    }
    response(CClientMessage::MSG_NONE, true, frameID);
}
