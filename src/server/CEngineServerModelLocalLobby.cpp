#include "CEngineServerModelLocal.h"
#include "CServerShared.h"

#include "CClientMessage.h"
#include "CGameModel.h"
#include "CGameTools.h"
#include "CServerGameModel.h"
#include "CServerGameStore.h"

#include <QStringList>

// The lobby: creating, listing, inviting, joining, starting and leaving games, and the
// table's snapshot poll. While a game is inviting its players live only as gameplayers
// rows; the start seats them into the stored record in invitation order.

namespace {

using G = CGameModel;
using P = CGamePlayer;

// The 404 text of the lobby's session check.
const QString L_NOT_AUTHORIZED = QStringLiteral("L_ERROR_USER_NOT_AUTHORIZATED");

QString joinGames(const QStringList &texts)
{
    return texts.join(CGameTools::SEPARATOR_GAMES);
}

} // namespace

std::optional<CEngineServerModelLocal::GameActor> CEngineServerModelLocal::actingOnGame(
    const Request &request, const QVariantMap &data, const QString &field, const QString &key)
{
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, field, key);
    if (!uid)
        return std::nullopt;
    const std::optional<int> gameID = intField(data, QStringLiteral("gameID"));
    if (!gameID) {
        request.fail(key);
        return std::nullopt;
    }
    return GameActor{ uid, *gameID };
}

// Runs the statement with binds; the database's text in error on a failure.
static bool execBound(const QString &sql, const QVariantMap &binds, QString &error)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    return q.run(binds, error);
}

// The count a statement's first column gives; -1 on a failure.
static int countOf(const QString &sql, const QVariantMap &binds, QString &error)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    if (!q.run(binds, error))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

// The user's seat in a record: the given row values with the user's figures, description
// and kind.
static CGamePlayerPtr makeSeat(CEngineServerModelLocal &model, int uid, const QString &name,
    const QString &avatar, int balance, int status)
{
    auto player = std::make_shared<CGamePlayer>();
    player->id = uid;
    player->name = name;
    player->avatar = avatar;
    player->balance = balance;
    player->setStatus(status);
    model.fillUserStatistics(*player);
    CEngineServerModelLocal::describeUser(*player);
    return player;
}

// The players of an inviting game, in invitation order, as seats of the record. A player
// whose balance is below the fee loses its row: nobody who cannot pay stays listed.
static bool listPlayers(CEngineServerModelLocal &model, int gameID, CServerGameModel &record, QString &error)
{
    CServerQuery q(CEngineServerModelLocal::db(),
        QStringLiteral(
            "SELECT p.uid AS uid, p.status AS status, u.name AS name, u.avatar AS avatar, "
            "COALESCE(u.balance, 0) AS balance FROM gameplayers p LEFT JOIN users u ON u.id = p.uid "
            "WHERE p.gid = :gid ORDER BY p.time_invited, p.rowid"));
    if (!q.run({ { ":gid", gameID } }, error))
        return false;
    QList<int> poor;
    while (q.next()) {
        const int uid = q.value("uid").toInt();
        const int balance = q.value("balance").toInt();
        if (balance < CEngineServerModelLocal::getCostGame(0)) {
            poor.append(uid);
            continue;
        }
        const CGamePlayerPtr player = makeSeat(model, uid, q.value("name").toString(),
            q.value("avatar").toString(), balance, q.value("status").toInt());
        record.players.append(player);
        record.playersSaveStatus.append(player->status());
    }
    for (const int uid : poor) {
        if (!execBound(QStringLiteral("DELETE FROM gameplayers WHERE gid = :gid AND uid = :uid"),
                { { ":gid", gameID }, { ":uid", uid } }, error))
            return false;
    }
    return true;
}

// The break step on the game's restored record: the leaver's seat becomes LEFT with its
// status kept, the game becomes GAMEBREAK with its status kept, for a later restore.
// Nothing is written when the record has no seat of the user.
static bool breakGame(const QString &now, int gameID, CServerGameModel &game, int uid, QString &error)
{
    const int seat = game.getPlayerIndex(uid);
    if (seat < 0)
        return true;
    while (game.playersSaveStatus.size() < game.players.size())
        game.playersSaveStatus.append(P::STATUS_PLAYING);
    game.playersSaveStatus[seat] = game.seat(seat)->status();
    game.seat(seat)->setStatus(P::STATUS_LEFT);
    game.saveStatus = game.status;
    game.status = G::STATUS_GAMEBREAK;
    return execBound(
        QStringLiteral("UPDATE games SET status = :status, snapshot = :snapshot, time_updated = :now, "
                       "game_lock = 0 WHERE id = :id"),
        { { ":status", game.status }, { ":snapshot", game.serialize() }, { ":now", now }, { ":id", gameID } },
        error);
}

// The user's row leaves the game: a running game keeps it at LEFT, for the record of who
// broke off; an inviting game loses it.
static bool leaveRow(const QString &now, int gameID, int uid, bool inviting, QString &error)
{
    return inviting ? execBound(QStringLiteral("DELETE FROM gameplayers WHERE gid = :gid AND uid = :uid"),
               { { ":gid", gameID }, { ":uid", uid } }, error)
                    : execBound(QStringLiteral("UPDATE gameplayers SET status = :SEAT_LEFT, time_updated = "
                                               ":now WHERE gid = :gid AND uid = :uid"),
                        { { ":now", now }, { ":gid", gameID }, { ":uid", uid } }, error);
}

// The list text of the inviting games a statement gives as (id, owner) rows, each with
// its players, seen from viewer or, without one, from each game's owner. Listing drops
// the rows of players who cannot pay, all in one transaction.
static bool listInvitingGames(CEngineServerModelLocal &model, const QString &sql, const QVariantMap &binds,
    std::optional<int> viewer, QString &text, QString &error)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    if (!q.run(binds, error))
        return false;
    QList<QPair<int, int>> games;
    while (q.next())
        games.append({ q.value(0).toInt(), q.value(1).toInt() });
    QStringList texts;
    if (!games.isEmpty()) {
        CServerTransaction tx(CEngineServerModelLocal::db());
        if (!tx.isOpen()) {
            error = tx.errorText();
            return false;
        }
        for (const auto &[id, owner] : games) {
            CServerGameModel record;
            record.status = G::STATUS_INVITING;
            if (!listPlayers(model, id, record, error))
                return false;
            texts << record.toGameModel(id, owner, viewer.value_or(owner)).serialize();
        }
        if (!tx.commit()) {
            error = tx.errorText();
            return false;
        }
    }
    text = joinGames(texts);
    return true;
}

void CEngineServerModelLocal::doGetGameSnapshot(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_GAME_SNAPSHOT);
    const QString key = QStringLiteral("L_ERROR_GAME_SNAPSHOT");
    const std::optional<GameActor> actor = actingOnGame(request, data, QStringLiteral("userID"), key);
    if (!actor)
        return;
    const auto [uid, gameID] = *actor;
    updateVisited(uid);
    // The stored bytes as they are, not converted: they are the key of the poll's cache,
    // which keeps the restored record and each viewer's reply of the snapshots polled lately.
    CServerQuery q(db(),
        QStringLiteral(
            "SELECT g.owner AS owner, CAST(g.snapshot AS BLOB) AS snapshot FROM games g "
            "JOIN gameplayers p ON p.gid = g.id "
            "WHERE g.id = :gid AND g.status IN (:GAME_DISTRIBUTION, :GAME_PLAYING, :GAME_ROUNDCOMPLETED, "
            ":GAME_GAMEOVER, :GAME_GAMEBREAK) AND p.uid = :uid AND p.status = :SEAT_PLAYING"));
    q.bind(":gid", gameID).bind(":uid", uid);
    if (!q.exec())
        return request.fail(q.errorText());
    if (!q.next())
        return request.fail(key);
    request.doneWithReply(
        CServerShared::get().snapshots.reply(q.value(1).toByteArray(), gameID, q.value(0).toInt(), uid));
}

// A list request may name its reply's msgID, failure key and errorID.
struct CEngineServerModelLocal::ListReply
{
    int msgID;
    QString key;
    int code;
};

CEngineServerModelLocal::ListReply CEngineServerModelLocal::listReplyOf(
    const QVariantMap &data, int msgID, const QString &key)
{
    const int givenID = intField(data, QStringLiteral("msgID"), 0);
    const QString givenKey = textField(data, QStringLiteral("errorMessage"));
    return { givenID ? givenID : msgID, givenKey.isEmpty() ? key : givenKey,
        intField(data, QStringLiteral("errorID"), CEngineError::ERROR_SERVER) };
}

void CEngineServerModelLocal::doGetListInvitingGames(const QVariantMap &data)
{
    const ListReply reply = listReplyOf(
        data, CClientMessage::MSG_LIST_INVITING_GAMES, QStringLiteral("L_ERROR_LIST_INVITING_GAMES"));
    const Request request(this, data, reply.msgID);
    const int uid
        = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), reply.key, reply.code);
    if (!uid)
        return;
    answerInvitingList(request, uid, intField(data, QStringLiteral("gameID"), 0),
        boolField(data, QStringLiteral("excludeOwner"), false), reply.code);
}

// The invitation and its withdrawal answer with the owner's inviting list whatever they
// found: a refused one shows itself as an unchanged list.
void CEngineServerModelLocal::answerInvitingList(
    const Request &request, int uid, int gameID, bool excludeOwner, int code)
{
    dbVacuum();
    updatePlayer(uid);
    QString text;
    QString error;
    if (!listInvitingGames(*this,
            excludeOwner ? QStringLiteral(
                "SELECT id, owner FROM games WHERE status = :GAME_INVITING AND owner <> :owner "
                "AND (:gid = 0 OR id = :gid) ORDER BY id")
                         : QStringLiteral(
                             "SELECT id, owner FROM games WHERE status = :GAME_INVITING AND owner = :owner "
                             "AND (:gid = 0 OR id = :gid) ORDER BY id"),
            { { ":owner", uid }, { ":gid", gameID } }, uid, text, error))
        return request.fail(error, code);
    request.done(text);
}

void CEngineServerModelLocal::doGetListAvailableGames(const QVariantMap &data)
{
    const ListReply reply = listReplyOf(
        data, CClientMessage::MSG_LIST_AVAILABLE_GAMES, QStringLiteral("L_ERROR_LIST_AVAILABLE_GAMES"));
    const Request request(this, data, reply.msgID);
    const int uid
        = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), reply.key, reply.code);
    if (!uid)
        return;
    answerAvailableList(request, uid, reply.code);
}

// Joining and leaving answer with the user's available list whatever they found.
void CEngineServerModelLocal::answerAvailableList(const Request &request, int uid, int code)
{
    dbVacuum();
    struct Entry
    {
        int id;
        int owner;
        QString created;
        QString snapshot;
    };
    CServerQuery q(db(),
        QStringLiteral(
            "SELECT g.id AS id, g.owner AS owner, g.time_created AS created, g.snapshot AS "
            "snapshot FROM games g "
            "JOIN gameplayers p ON p.gid = g.id WHERE g.status IN (:GAME_DISTRIBUTION, :GAME_PLAYING, "
            ":GAME_ROUNDCOMPLETED) AND p.uid = :uid AND p.status = :SEAT_PLAYING "
            "ORDER BY g.time_created, g.id"));
    q.bind(":uid", uid);
    if (!q.exec())
        return request.fail(q.errorText(), code);
    QList<Entry> entries;
    while (q.next()) {
        const Entry e{ q.value("id").toInt(), q.value("owner").toInt(), q.value("created").toString(),
            q.value("snapshot").toString() };
        auto it = std::find_if(
            entries.begin(), entries.end(), [&](const Entry &x) { return x.owner == e.owner; });
        if (it == entries.end()) {
            entries.append(e);
        } else if (e.created > it->created) {
            // Of one owner's games only the newest counts; the older is not broken off.
            *it = e;
        }
    }
    if (!entries.isEmpty()) {
        qsizetype chosen = 0;
        for (qsizetype i = 1; i < entries.size(); ++i)
            if (entries[i].created < entries[chosen].created)
                chosen = i;
        // A user plays one running game at a time: the oldest stays, the others break off.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (i == chosen)
                continue;
            CServerTransaction tx(db());
            if (!tx.isOpen())
                continue;
            QString error;
            CServerGameModel game;
            game.restore(entries[i].snapshot);
            if (!leaveRow(nowText(), entries[i].id, uid, false, error)
                || !breakGame(nowText(), entries[i].id, game, uid, error))
                continue;
            tx.commit();
        }
        const Entry &e = entries[chosen];
        CServerGameModel game;
        game.restore(e.snapshot);
        // Seen from the requesting user's seat: the user's own hand first and open.
        return request.done(game.toGameModel(e.id, e.owner, uid).serialize());
    }

    updatePlayer(uid);
    // Another owner's inviting game is seen as its owner sees it.
    QString text;
    QString error;
    if (!listInvitingGames(*this,
            QStringLiteral(
                "SELECT id, owner FROM games WHERE status = :GAME_INVITING AND owner <> :uid ORDER BY id"),
            { { ":uid", uid } }, std::nullopt, text, error))
        return request.fail(error, code);
    request.done(text);
}

void CEngineServerModelLocal::doCreateGame(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_GAME_CREATED);
    const QString key = QStringLiteral("L_ERROR_CREATE_GAME");
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), key);
    if (!uid)
        return;

    updateBalanceNPC();
    CServerQuery owner(db(), QStringLiteral("SELECT balance FROM users WHERE id = :uid"));
    owner.bind(":uid", uid);
    if (!owner.exec())
        return request.fail(owner.errorText());
    if (!owner.next())
        return request.fail(key);
    const int balance = owner.value(0).toInt();
    dbVacuum();

    CServerGameModel record;
    record.status = G::STATUS_INVITING;
    record.pack.shuffle(false);
    if (balance < getCostGame(0))
        return request.fail(QStringLiteral("L_LOW_BALANCE"), CEngineError::ERROR_LOW_BALANCE);

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    const QString now = nowText();
    CServerQuery insert(db(),
        QStringLiteral("INSERT INTO games (owner, time_created, time_updated, status, snapshot) "
                       "VALUES (:owner, :now, :now, :GAME_INVITING, :snapshot)"));
    insert.bind(":owner", uid).bind(":now", now).bind(":snapshot", record.serialize());
    if (!insert.exec())
        return request.fail(insert.errorText());
    const int gameID = static_cast<int>(insert.lastInsertId());
    QString error;
    const QString addPlayer
        = QStringLiteral("INSERT INTO gameplayers (uid, gid, status, time_invited, time_updated) "
                         "VALUES (:uid, :gid, :status, :now, :now)");
    if (!execBound(addPlayer,
            { { ":uid", uid }, { ":gid", gameID }, { ":status", P::STATUS_OWNER }, { ":now", now } }, error))
        return request.fail(error);
    for (const CGameUserEntity &npc : npcList()) {
        if (npc.balance < getCostGame(0))
            continue;
        if (!execBound(addPlayer,
                { { ":uid", npc.id }, { ":gid", gameID }, { ":status", P::STATUS_JOINING }, { ":now", now } },
                error))
            return request.fail(error);
    }
    if (!listPlayers(*this, gameID, record, error))
        return request.fail(error);
    if (!execBound(QStringLiteral(
                       "DELETE FROM games WHERE owner = :owner AND status = :GAME_INVITING AND id <> :gid"),
            { { ":owner", uid }, { ":gid", gameID } }, error)
        || !execBound(
            QStringLiteral("DELETE FROM gameplayers WHERE gid NOT IN (SELECT id FROM games)"), {}, error))
        return request.fail(error);
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(record.toGameModel(gameID, uid, uid).serialize());
}

void CEngineServerModelLocal::doRemoveGame(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_GAME_REMOVED, false);
    const QString key = QStringLiteral("L_ERROR_REMOVE_GAME");
    const std::optional<GameActor> actor = actingOnGame(request, data, QStringLiteral("ownerID"), key);
    if (!actor)
        return;
    const auto [uid, gameID] = *actor;
    QString error;
    const int count = countOf(QStringLiteral("SELECT COUNT(*) FROM games WHERE id = :gid AND owner = :owner"),
        { { ":gid", gameID }, { ":owner", uid } }, error);
    if (count < 0)
        return request.fail(error);
    if (count == 0)
        return request.fail(key);
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    if (!execBound(QStringLiteral("DELETE FROM games WHERE id = :gid"), { { ":gid", gameID } }, error)
        || !execBound(
            QStringLiteral("DELETE FROM gameplayers WHERE gid = :gid"), { { ":gid", gameID } }, error))
        return request.fail(error);
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(true);
}

// The owner's step on one user's row of the owner's inviting game: a row in status `from`
// is moved on by `update` (bound with :now, :gid and :uid); without such a row the key
// becomes L_USER_NOT_FOUND. A database error leaves rows and key as they are.
static void moveInvitation(
    const QString &now, int gameID, int owner, int uid, int from, const QString &update, QString &key)
{
    QString error;
    const int found
        = countOf(QStringLiteral("SELECT COUNT(*) FROM games g JOIN gameplayers p ON p.gid = "
                                 "g.id WHERE g.id = :gid AND g.owner = :owner "
                                 "AND g.status = :GAME_INVITING AND p.uid = :uid AND p.status = :from"),
            { { ":gid", gameID }, { ":owner", owner }, { ":uid", uid }, { ":from", from } }, error);
    if (found == 0) {
        key = QStringLiteral("L_USER_NOT_FOUND");
    } else if (found > 0) {
        CServerTransaction tx(CEngineServerModelLocal::db());
        if (tx.isOpen() && execBound(update, { { ":now", now }, { ":gid", gameID }, { ":uid", uid } }, error))
            tx.commit();
    }
}

void CEngineServerModelLocal::doInvitePlayer(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_INVITED_PLAYER);
    QString key = QStringLiteral("L_ERROR_INVITE_PLAYER");
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), key);
    if (!uid)
        return;
    int code = CEngineError::ERROR_SERVER;
    const int gameID = intField(data, QStringLiteral("gameID"), 0);
    QString error;
    const int invited = countOf(
        QStringLiteral("SELECT COUNT(*) FROM gameplayers WHERE gid = :gid AND status = :SEAT_INVITED"),
        { { ":gid", gameID } }, error);
    if (invited > 2) {
        key = QStringLiteral("L_FULL_TEAM_GAME");
        code = CEngineError::ERROR_GAMETEAM_OVERFLOW;
    } else if (invited >= 0) {
        moveInvitation(nowText(), gameID, uid, intField(data, QStringLiteral("userID"), 0), P::STATUS_JOINING,
            QStringLiteral(
                "UPDATE gameplayers SET status = :SEAT_INVITED, time_invited = :now, time_updated = :now "
                "WHERE gid = :gid AND uid = :uid"),
            key);
    }
    answerInvitingList(request, uid, 0, false, code);
}

void CEngineServerModelLocal::doRemovePlayer(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_REMOVED_PLAYER);
    QString key = QStringLiteral("L_ERROR_REMOVE_PLAYER");
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), key);
    if (!uid)
        return;
    moveInvitation(nowText(), intField(data, QStringLiteral("gameID"), 0), uid,
        intField(data, QStringLiteral("userID"), 0), P::STATUS_INVITED,
        QStringLiteral("UPDATE gameplayers SET status = :SEAT_JOINING, time_updated = :now WHERE gid = :gid "
                       "AND uid = :uid"),
        key);
    answerInvitingList(request, uid, 0, false, CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doGetListMyPlayingGames(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_LIST_MYPLAYING_GAMES);
    const QString key = QStringLiteral("L_ERROR_LIST_MYPLAYING_GAMES");
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("ownerID"), key);
    if (!uid)
        return;
    dbVacuum();
    CServerQuery q(db(),
        QStringLiteral(
            "SELECT g.id AS id, g.owner AS owner, g.snapshot AS snapshot FROM games g JOIN "
            "gameplayers p ON p.gid = g.id "
            "WHERE g.status IN (:GAME_DISTRIBUTION, :GAME_PLAYING, :GAME_ROUNDCOMPLETED, :GAME_GAMEOVER, "
            ":GAME_GAMEBREAK) AND p.uid = :uid AND p.status = :SEAT_PLAYING ORDER BY "
            "g.time_created, g.id"));
    q.bind(":uid", uid);
    if (!q.exec())
        return request.fail(q.errorText());
    QStringList texts;
    while (q.next()) {
        CServerGameModel game;
        game.restore(q.value("snapshot").toString());
        texts << game.toGameModel(q.value("id").toInt(), q.value("owner").toInt(), uid).serialize();
    }
    if (texts.isEmpty())
        return request.fail(key);
    request.done(joinGames(texts));
}

void CEngineServerModelLocal::doJoinGame(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_JOINED_GAME);
    QString key = QStringLiteral("L_ERROR_JOIN_GAME");
    const int uid = actingUser(request, data, QString(), QStringLiteral("userID"), key);
    if (!uid)
        return;
    int code = CEngineError::ERROR_SERVER;
    QString error;
    const int gid = intField(data, QStringLiteral("gameID"), 0);
    const int already
        = countOf(QStringLiteral("SELECT COUNT(*) FROM games g JOIN gameplayers p ON p.gid = g.id "
                                 "WHERE g.id = :gid AND g.status = :GAME_INVITING AND p.uid = :uid"),
            { { ":gid", gid }, { ":uid", uid } }, error);
    const int exists = already == 0
        ? countOf(QStringLiteral("SELECT COUNT(*) FROM games WHERE id = :gid"), { { ":gid", gid } }, error)
        : 0;
    if (exists > 0) {
        CServerQuery balance(db(), QStringLiteral("SELECT balance FROM users WHERE id = :uid"));
        balance.bind(":uid", uid);
        if (!balance.exec()) {
            key = balance.errorText();
        } else if (balance.next()) {
            if (balance.value(0).toInt() < getCostGame(0)) {
                key = QStringLiteral("L_LOW_BALANCE");
                code = CEngineError::ERROR_LOW_BALANCE;
            } else {
                CServerTransaction tx(db());
                if (tx.isOpen()
                    && execBound(QStringLiteral(
                                     "INSERT INTO gameplayers (uid, gid, status, time_invited, time_updated) "
                                     "VALUES (:uid, :gid, :SEAT_JOINING, :now, :now)"),
                        { { ":uid", uid }, { ":gid", gid }, { ":now", nowText() } }, error))
                    tx.commit();
                else if (!error.isEmpty())
                    key = error;
            }
        }
    }
    answerAvailableList(request, uid, code);
}

void CEngineServerModelLocal::doStartGame(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_STARTED_GAME);
    const QString key = QStringLiteral("L_ERROR_START_GAME");
    const std::optional<GameActor> actor = actingOnGame(request, data, QStringLiteral("ownerID"), key);
    if (!actor)
        return;
    const auto [uid, gameID] = *actor;
    CServerQuery row(db(),
        QStringLiteral("SELECT owner, snapshot FROM games WHERE id = :gid AND status IN (:GAME_INVITING, "
                       ":GAME_ROUNDCOMPLETED) "
                       "AND game_lock = 0"));
    row.bind(":gid", gameID);
    if (!row.exec())
        return request.fail(row.errorText());
    if (!row.next())
        return request.fail(key);
    const int owner = row.value("owner").toInt();
    const QString now = nowText();

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    CServerGameModel game;
    game.restore(row.value("snapshot").toString());
    QString error;
    if (game.status == G::STATUS_ROUNDCOMPLETED) {
        // A confirmation counts only from a seated person, and only the one that takes the
        // last pending id out prepares the next round: a repeat cannot move the dealer on.
        const int seat = game.getPlayerIndex(uid);
        if (seat < 0 || game.seat(seat)->type != P::PLAYER_REAL)
            return request.fail(key);
        const bool removed = game.confirms.removeOne(uid);
        if (removed && game.confirms.isEmpty()) {
            game.actionID = G::ACTION_SHUFFLING;
            ++game.round;
            game.desktop.cleanup();
            game.desktop.setSuit(CPlayingCard::SUIT_UNKNOWN);
            for (const CGamePlayerPtr &p : game.players) {
                p->cleanupCards();
                p->setPrevScore(p->score());
            }
            game.pack.shuffle(false);
            game.distributor = game.indexPlayer(game.distributor + 1);
        }
        if (!execBound(QStringLiteral(
                           "UPDATE games SET status = :status, snapshot = :snapshot, uid_collecting = :uid, "
                           "time_updated = :now, game_lock = 0, action_trigger = 1 WHERE id = :gid"),
                { { ":status", game.status }, { ":snapshot", game.serialize() },
                    { ":uid", game.idAt(game.distributor) }, { ":now", now }, { ":gid", gameID } },
                error))
            return request.fail(error);
    } else if (uid == owner) {
        CServerGameModel started;
        started.status = G::STATUS_ROUNDCOMPLETED;
        started.actionID = G::ACTION_SHUFFLING;
        started.round = 0;
        CServerQuery rows(db(),
            QStringLiteral("SELECT p.uid AS uid, p.status AS status, u.name AS name, u.avatar AS avatar, "
                           "COALESCE(u.balance, 0) AS balance "
                           "FROM gameplayers p LEFT JOIN users u ON u.id = p.uid WHERE p.gid = :gid AND "
                           "p.status IN (:SEAT_OWNER, :SEAT_INVITED) "
                           "ORDER BY p.time_invited, p.rowid"));
        rows.bind(":gid", gameID);
        if (!rows.exec())
            return request.fail(rows.errorText());
        struct Seat
        {
            int uid, status, balance;
            QString name, avatar;
        };
        QList<Seat> seats;
        bool ownerSeated = false;
        while (rows.next()) {
            seats.append(
                { rows.value("uid").toInt(), rows.value("status").toInt(), rows.value("balance").toInt(),
                    rows.value("name").toString(), rows.value("avatar").toString() });
            ownerSeated
                = ownerSeated || (seats.last().uid == owner && seats.last().status == P::STATUS_OWNER);
        }
        // A game needs its owner and one more player at least: a table of one could never
        // pass a turn on.
        if (!ownerSeated || seats.size() < 2)
            return request.fail(key);
        const int n = static_cast<int>(seats.size());
        const int fee = getCostGame(n);
        CServerGameStore store(db(), now);
        bool breakable = true;
        for (const Seat &s : seats) {
            if (!execBound(QStringLiteral("UPDATE users SET balance = balance - :fee WHERE id = :uid"),
                    { { ":fee", fee }, { ":uid", s.uid } }, error))
                return request.fail(error);
            if (!store.playerStartGame(n, s.uid))
                return request.fail(store.error());
            // After the start is counted: the seat's figures include this game.
            const CGamePlayerPtr player
                = makeSeat(*this, s.uid, s.name, s.avatar, s.balance - fee, P::STATUS_PLAYING);
            if (player->type == P::PLAYER_REAL && s.uid != owner)
                breakable = false;
            started.players.append(player);
            started.playersSaveStatus.append(P::STATUS_PLAYING);
            if (!execBound(QStringLiteral(
                               "UPDATE gameplayers SET status = :SEAT_PLAYING, time_updated = :now WHERE gid "
                               "= :gid AND uid = :uid"),
                    { { ":now", now }, { ":gid", gameID }, { ":uid", s.uid } }, error)
                || !execBound(
                    QStringLiteral("DELETE FROM gameplayers WHERE uid = :uid AND status NOT IN (4, 8)"),
                    { { ":uid", s.uid } }, error))
                return request.fail(error);
        }
        if (!execBound(QStringLiteral("DELETE FROM gameplayers WHERE gid = :gid AND status <> :SEAT_PLAYING"),
                { { ":gid", gameID } }, error))
            return request.fail(error);
        started.pack.shuffle(false);
        if (!execBound(QStringLiteral(
                           "UPDATE games SET status = :status, breakable = :breakable, snapshot = :snapshot, "
                           "uid_collecting = :owner, time_updated = :now, game_lock = 0 WHERE id = :gid"),
                { { ":status", started.status }, { ":breakable", breakable ? 1 : 0 },
                    { ":snapshot", started.serialize() }, { ":owner", owner }, { ":now", now },
                    { ":gid", gameID } },
                error))
            return request.fail(error);
        game = std::move(started);
    }
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(game.toGameModel(gameID, owner, uid).serialize());
}

// Leaves one game: an inviting game loses the user's row, a running one breaks off with
// the user's row and seat at LEFT. A finished or broken-off game is left as it is.
static void leaveOneGame(const QString &now, int gameID, int uid)
{
    QString error;
    const int rows = countOf(QStringLiteral("SELECT COUNT(*) FROM gameplayers p JOIN games g ON g.id = p.gid "
                                            "WHERE p.gid = :gid AND p.uid = :uid AND g.status NOT IN (5, 6)"),
        { { ":gid", gameID }, { ":uid", uid } }, error);
    if (rows <= 0)
        return;
    CServerQuery q(CEngineServerModelLocal::db(),
        QStringLiteral("SELECT snapshot, status FROM games WHERE id = :gid AND game_lock = 0"));
    q.bind(":gid", gameID);
    if (!q.exec() || !q.next())
        return;
    const int rowStatus = q.value("status").toInt();
    CServerGameModel game;
    game.restore(q.value("snapshot").toString());
    if (game.status == G::STATUS_GAMEOVER)
        return;
    {
        CServerTransaction tx(CEngineServerModelLocal::db());
        if (!tx.isOpen())
            return;
        if (!leaveRow(now, gameID, uid, rowStatus == G::STATUS_INVITING, error) || !tx.commit())
            return;
    }
    if (game.getPlayerIndex(uid) < 0)
        return;
    CServerTransaction tx(CEngineServerModelLocal::db());
    if (tx.isOpen() && breakGame(now, gameID, game, uid, error))
        tx.commit();
}

static void leaveAllGames(const QString &now, int uid)
{
    QString error;
    CServerQuery q(CEngineServerModelLocal::db(),
        QStringLiteral("SELECT p.gid FROM gameplayers p JOIN games g ON g.id = p.gid "
                       "WHERE p.uid = :uid AND g.status NOT IN (5, 6) ORDER BY p.rowid"));
    q.bind(":uid", uid);
    if (!q.exec())
        return;
    QList<int> ids;
    while (q.next())
        ids.append(q.value(0).toInt());
    if (ids.isEmpty())
        return;
    CServerTransaction tx(CEngineServerModelLocal::db());
    if (!tx.isOpen())
        return;
    for (const int gid : ids) {
        CServerQuery g(CEngineServerModelLocal::db(),
            QStringLiteral("SELECT snapshot, status FROM games WHERE id = :gid AND game_lock = 0"));
        g.bind(":gid", gid);
        if (!g.exec())
            return;
        if (!g.next())
            continue;
        CServerGameModel game;
        game.restore(g.value("snapshot").toString());
        if (game.status == G::STATUS_GAMEOVER)
            continue;
        if (!leaveRow(now, gid, uid, g.value("status").toInt() == G::STATUS_INVITING, error)
            || !breakGame(now, gid, game, uid, error))
            return;
    }
    tx.commit();
}

void CEngineServerModelLocal::doLeftGame(const QVariantMap &data)
{
    // Only an explicit 0 leaves every game: a missing or unreadable id must not break off
    // all of the user's running games.
    const std::optional<int> requested = intField(data, QStringLiteral("gameID"));
    const int gameID = requested.value_or(-1);
    const bool all = gameID == 0;
    const int msgID = all ? CClientMessage::MSG_LEFT_ALL_GAMES : CClientMessage::MSG_LEFT_GAME;
    const QString key = all ? QStringLiteral("L_ERROR_LEFT_ALL_GAMES") : QStringLiteral("L_ERROR_LEFT_GAME");
    const Request request(this, data, msgID);
    const int uid = actingUser(request, data, QString(), QStringLiteral("userID"), key);
    if (!uid)
        return;
    if (!requested)
        return request.fail(key);
    if (all)
        leaveAllGames(nowText(), uid);
    else
        leaveOneGame(nowText(), gameID, uid);
    answerAvailableList(request, uid, CEngineError::ERROR_SERVER);
}
