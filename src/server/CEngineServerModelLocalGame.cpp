#include "CEngineServerModelLocal.h"
#include "CServerShared.h"

#include "CClientMessage.h"
#include "CGameModel.h"
#include "CGameRules.h"
#include "CServerGameModel.h"
#include "CServerGameStore.h"

// The card game: dealing, drawing, moves, suits and the computer opponents' turns. Every
// request goes through one frame (runGameRequest): the request's "now", the session, the
// acting user, the games row's conditions, then in one transaction the stored record is
// restored, the rule applied and the record stored back. A refusal or a database error
// rolls back everything, the settlement of a finished game included.

namespace {

using G = CGameModel;
using P = CGamePlayer;
using Step = CGameRules::Step;

} // namespace

// What one game request asks of the frame.
struct CEngineServerModelLocal::GameTurn
{
    // Applies one of the game's rules to the record for the player's seat (-1 when the
    // request has no player); `pacingAllows` tells whether the pacing rule holds on the row.
    using Apply = std::function<Step(const CGameRules &, CServerGameModel &, int seat, bool pacingAllows)>;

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
    Apply apply;

    // A seated player's own turn in a running game: userID acts for itself.
    static GameTurn ofPlayer(const QString &key, Apply apply)
    {
        GameTurn turn;
        turn.key = key;
        turn.actingField = QStringLiteral("userID");
        turn.statuses = { G::STATUS_PLAYING };
        turn.apply = std::move(apply);
        return turn;
    }

    // The owner's paced request for the game: ownerID acts and must own the game.
    static GameTurn ofOwner(const QString &key, const QList<int> &statuses, Apply apply)
    {
        GameTurn turn;
        turn.key = key;
        turn.actingField = QStringLiteral("ownerID");
        turn.actingIsOwner = true;
        turn.statuses = statuses;
        turn.pacing = true;
        turn.apply = std::move(apply);
        return turn;
    }

    // The owner's request for the turn of the computer opponent seated in userID.
    static GameTurn ofComputerSeat(const QString &key, Apply apply)
    {
        GameTurn turn = ofOwner(key, { G::STATUS_PLAYING }, std::move(apply));
        turn.npcSeat = true;
        return turn;
    }
};

void CEngineServerModelLocal::runGameRequest(const QVariantMap &data, const GameTurn &turn)
{
    const Request request(this, data, CClientMessage::MSG_NONE, false);
    const int uid = requireSession(data, turn.text404);
    if (!uid)
        return;
    const std::optional<int> acting = intField(data, turn.actingField);
    const std::optional<int> gameID = intField(data, QStringLiteral("gameID"));
    const std::optional<int> userID = intField(data, QStringLiteral("userID"));
    if (!hasDatabase() || !gameID || !acting)
        return request.fail(turn.key);
    if (*acting != uid && !turn.ownerMayAct)
        return request.fail(turn.key);
    if (turn.turnRequest && !userID)
        return request.fail(turn.key);

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    CServerGameStore store(db(), nowText());
    const std::optional<CServerGameStore::Row> row = store.readGame(*gameID);
    if (!row)
        return request.fail(store.error().isEmpty() ? turn.key : store.error());
    const bool pacingAllows = row->age > 1;
    if (row->lock != SYNC_NONE || !turn.statuses.contains(row->status))
        return request.fail(turn.key);
    // Only a turn the owner may act in gets here with another acting user.
    if (*acting != uid && row->owner != uid)
        return request.fail(turn.key);
    if (turn.actingIsOwner && row->owner != *acting)
        return request.fail(turn.key);
    if (turn.pacing && !pacingAllows)
        return request.fail(turn.key);
    if (turn.collectorOnly && row->uidCollecting != *userID)
        return request.fail(turn.key);
    if (turn.turnRequest) {
        if (row->trigger != 0)
            return request.fail(turn.key);
        const std::optional<int> playerStatus = store.playerStatus(*gameID, *userID);
        if (!store.error().isEmpty())
            return request.fail(store.error());
        if (playerStatus != P::STATUS_PLAYING)
            return request.fail(turn.key);
    }

    // A copy of the record the stored bytes restore to, restored once for all who ask.
    CServerGameModel game = CServerShared::get().snapshots.record(*gameID, row->stored);
    int seat = -1;
    if (turn.turnRequest) {
        seat = game.getPlayerIndex(*userID);
        if (seat < 0)
            return request.fail(turn.key);
        if (turn.npcSeat && game.seat(seat)->type != P::PLAYER_NPC)
            return request.fail(turn.key);
    }
    const Step step = turn.apply(CGameRules(getCostGame(0)), game, seat, pacingAllows);
    if (step.refused())
        return request.fail(turn.key);
    if (step.result == Step::Unchanged) {
        tx.rollback();
        return request.done(true);
    }
    if (step.gameOver && !store.writeSettlement(step.settlement, game.countPlayers()))
        return request.fail(store.error());
    if (!store.writeGame(*gameID, game, step.uidCollecting.value_or(row->uidCollecting), turn.turnRequest))
        return request.fail(store.error());
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(true);
}

void CEngineServerModelLocal::doRequestCardsDistribution(const QVariantMap &data)
{
    GameTurn turn = GameTurn::ofOwner(QStringLiteral("L_ERROR_REQUEST_CARDS_DISTRIBUTION"),
        { G::STATUS_ROUNDCOMPLETED },
        [](const CGameRules &rules, CServerGameModel &game, int, bool) { return rules.startDeal(game); });
    turn.text404 = QStringLiteral("L_ERROR_USER_NOT_AUTHORIZATED");
    turn.turnRequest = false;
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doRequestCard(const QVariantMap &data)
{
    GameTurn turn = GameTurn::ofPlayer(QStringLiteral("L_ERROR_REQUEST_CARD"),
        [](const CGameRules &rules, CServerGameModel &game, int seat, bool pacingAllows) {
            return rules.requestCard(game, seat, pacingAllows);
        });
    // The owner's client asks for the computer opponents' cards, and for any collector's
    // card at the end of a shuffle.
    turn.ownerMayAct = true;
    turn.statuses = { G::STATUS_DISTRIBUTION, G::STATUS_PLAYING };
    turn.collectorOnly = true;
    runGameRequest(data, turn);
}

void CEngineServerModelLocal::doCall(const QVariantMap &data)
{
    // A number outside 0..59, or one that names no card, is a move without a card. A card
    // that is missing or not a whole number is refused where the card counts: it must not
    // turn into a draw or a pass that costs the player the turn. After an ace the move is
    // a pass whatever the card says.
    const std::optional<int> sent = intField(data, QStringLiteral("card"));
    const int hash = sent.value_or(0);
    const CPlayingCardPtr card
        = hash > 0 && hash < CPlayingCard::TABLE_SIZE ? CPlayingCard::makeInstanceFromHash(hash) : nullptr;
    runGameRequest(data,
        GameTurn::ofPlayer(QStringLiteral("L_ERROR_CALL"),
            [&](const CGameRules &rules, CServerGameModel &game, int seat, bool) {
                if (!sent && game.seat(seat)->action() != P::ACTION_PASS)
                    return Step::refuse();
                return rules.call(game, seat, card && !card->isEmpty() ? card : nullptr);
            }));
}

void CEngineServerModelLocal::doSetSuit(const QVariantMap &data)
{
    const std::optional<int> suit = intField(data, QStringLiteral("suit"));
    runGameRequest(data,
        GameTurn::ofPlayer(QStringLiteral("L_ERROR_SET_SUIT"),
            [&](const CGameRules &rules, CServerGameModel &game, int seat, bool) {
                return suit ? rules.setSuit(game, seat, *suit) : Step::refuse();
            }));
}

void CEngineServerModelLocal::doRequestCallNPC(const QVariantMap &data)
{
    runGameRequest(data,
        GameTurn::ofComputerSeat(QStringLiteral("L_ERROR_REQUEST_CALL_NPC"),
            [](const CGameRules &rules, CServerGameModel &game, int seat, bool) {
                if (!CGameRules::isCallerAt(game, seat))
                    return Step::refuse();
                const CPlayingCardPtr card
                    = game.seat(seat)->action() == P::ACTION_PASS ? nullptr : game.doCallNPC();
                return rules.call(game, seat, card, false);
            }));
}

void CEngineServerModelLocal::doRequestSuitNPC(const QVariantMap &data)
{
    runGameRequest(data,
        GameTurn::ofComputerSeat(QStringLiteral("L_ERROR_REQUEST_SUIT_NPC"),
            [](const CGameRules &rules, CServerGameModel &game, int seat, bool) {
                if (game.caller != seat || game.seat(seat)->action() != P::ACTION_SETTING_SUIT)
                    return Step::refuse();
                return rules.setSuit(game, seat, game.doSetSuitNPC());
            }));
}

void CEngineServerModelLocal::doResetTrigger(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_NONE, false);
    const int uid = requireSession(data, QString());
    if (!uid)
        return;
    const QString key = QStringLiteral("L_ERROR_RESET_TRIGGER");
    const std::optional<int> gameID = intField(data, QStringLiteral("gameID"));
    if (!hasDatabase() || !gameID)
        return request.fail(key);
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    // Only a seated player may reopen a game's trigger; a game that does not exist
    // changes nothing and is still answered with success.
    CServerGameStore store(db(), nowText());
    const std::optional<CServerGameStore::Row> row = store.readGame(*gameID);
    if (!store.error().isEmpty())
        return request.fail(store.error());
    if (row) {
        const std::optional<int> seatStatus = store.playerStatus(*gameID, uid);
        if (seatStatus != P::STATUS_PLAYING)
            return request.fail(store.error().isEmpty() ? key : store.error());
        CServerQuery q(db(), QStringLiteral("UPDATE games SET action_trigger = 0 WHERE id = :id"));
        q.bind(":id", *gameID);
        if (!q.exec())
            return request.fail(q.errorText());
    }
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(true);
}
