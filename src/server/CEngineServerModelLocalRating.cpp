/*
 * Answers client requests for the rating table, the entrance costs and an owner's broken-off
 * games, and stamps a player's seats with the current time. Each request handler builds a Request
 * first and replies through its done or fail. Listing and restoring share the helpers below: the
 * snapshot is read, its saveStatus becomes the status again, and players who left regain their
 * seat status. Listing does this only in memory, while restoring also writes the seats and the
 * game row in one transaction before it replies.
 */
#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"
#include "CDateUtils.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CServerGameModel.h"

#include <QJsonObject>

// The rating table, the entrance fees, and the games a user broke off and can resume.

namespace {
const QString L_ERROR_RATING_LIST = QStringLiteral("L_ERROR_RATING_LIST");
const QString L_ERROR_LIST_SAVED_GAMES = QStringLiteral("L_ERROR_LIST_SAVED_GAMES");
const QString L_ERROR_RESTORE_GAME = QStringLiteral("L_ERROR_RESTORE_GAME");

// A stored snapshot that reads as a game record. A snapshot that is not a JSON object
// would restore into a new record with no status at all; such a game is left alone.
bool readSnapshot(const QString &text, CServerGameModel &game)
{
    // Parsed only to test the text; restore then takes the same text, and game is left untouched
    // when the test fails.
    QJsonObject object;
    if (!CGameTools::readObject(text, object))
        return false;
    game.restore(text);
    return true;
}

// The statuses a broken-off game can be resumed into (GAMEBREAK itself means it cannot).
bool isResumable(int status)
{
    // Relies on the numeric order of the status constants: a new status numbered between these two
    // becomes resumable.
    return status >= CGameModel::STATUS_DISTRIBUTION && status <= CGameModel::STATUS_GAMEOVER;
}

// Each player who left gets back the status saved for that seat.
void restorePlayersStatus(CServerGameModel &game)
{
    for (int i = 0; i < game.players.size(); ++i) {
        CGamePlayer *player = game.players[i].get();
        // When playersSaveStatus is shorter than players, the seats beyond its end stay
        // STATUS_LEFT: with three players and two saved values, the seat at index 2 is not
        // changed.
        if (player && player->status() == CGamePlayer::STATUS_LEFT && i < game.playersSaveStatus.size())
            player->setStatus(game.playersSaveStatus[i]);
    }
}
} // namespace

// Stamps the user's seats in all games at once, since the update filters by uid alone. Failures
// are silent: the caller learns nothing if the database, the transaction or the update is not
// available.
void CEngineServerModelLocal::updatePlayer(int uid)
{
    if (!hasDatabase())
        return;
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return;
    CServerQuery q(db(), QStringLiteral("UPDATE gameplayers SET time_updated = :now WHERE uid = :uid"));
    q.bind(":now", nowText()).bind(":uid", uid);
    if (q.exec())
        tx.commit();
}

void CEngineServerModelLocal::doGetRatingList(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_LIST_RATINGS);
    if (!requireSession(data, QString()))
        return;
    if (!hasDatabase())
        return request.fail(L_ERROR_RATING_LIST);
    int limit = intField(data, QStringLiteral("limit"), 0);
    // Zero, also the fallback handed to intField, picks the default; other values are forced into
    // range, so -5 becomes 1 and a huge number becomes RATING_LIMIT_MAX.
    limit = limit == 0 ? RATING_LIMIT_DEFAULT : std::clamp(limit, 1, RATING_LIMIT_MAX);

    // Built on the first call rather than at start-up, because RATING_COLUMNS is a static object
    // of another source file and the order of construction between files is not fixed. The LEFT
    // JOIN keeps a rating row even when its user row is missing.
    static const QString sql
        = QStringLiteral("SELECT u.id, u.name, u.avatar, u.balance, %1 FROM gamerating r "
                         "LEFT JOIN users u ON u.id = r.uid ORDER BY r.rating DESC LIMIT :limit")
              .arg(RATING_COLUMNS);
    CServerQuery q(db(), sql);
    q.bind(":limit", limit);
    if (!q.exec())
        return request.fail(q.errorText());
    QStringList texts;
    while (q.next()) {
        CGameUserEntity user;
        user.id = q.value(0).toInt();
        user.name = q.value(1).toString();
        user.avatar = q.value(2).toString();
        user.balance = q.value(3).toInt();
        user.stats.clear();
        // The select puts four user columns first, so the rating columns start at index 4.
        // Statistics are read before describeUser, which may build the description from them.
        readRatingColumns(q, 4, user);
        describeUser(user);
        texts.append(user.serialize());
    }
    request.done(texts.join(CGameTools::SEPARATOR_RATINGS));
}

void CEngineServerModelLocal::getCostGames(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_COST_GAMES);
    // The position tells which cost is which: the one for 2 comes first, then 3, then 4, so costs
    // of 10, 20 and 30 give "10|20|30".
    const QString costs
        = QStringLiteral("%1|%2|%3").arg(getCostGame(2)).arg(getCostGame(3)).arg(getCostGame(4));
    const QString text = CJsonWriter()
                             .add("costs", costs)
                             .add("balanceURL", BALANCE_URL)
                             .add("timestamp", CDateUtils::toUtcDateText(now()))
                             .add("balanceED", BALANCE_EVERYDAY)
                             .text();
    request.done(text);
}

void CEngineServerModelLocal::doGetListSavedGames(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_LIST_SAVING_GAMES);
    const int uid = actingUser(request, data, QString(), QStringLiteral("ownerID"), L_ERROR_LIST_SAVED_GAMES);
    if (!uid)
        return;
    dbVacuum();
    // The join ties the game to its owner's own seat, so a game is listed only while that seat is
    // marked as left. The id breaks ties between games created at the same time, which keeps the
    // order stable.
    CServerQuery q(db(),
        QStringLiteral("SELECT g.id, g.owner, g.time_updated, g.snapshot FROM games g "
                       "INNER JOIN gameplayers p ON p.gid = g.id AND p.uid = g.owner "
                       "WHERE g.owner = :owner AND g.status = :gamebreak AND p.status = :left "
                       "ORDER BY g.time_created ASC, g.id ASC"));
    q.bind(":owner", uid)
        .bind(":gamebreak", CGameModel::STATUS_GAMEBREAK)
        .bind(":left", CGamePlayer::STATUS_LEFT);
    if (!q.exec())
        return request.fail(q.errorText());
    bool found = false;
    QStringList entries;
    while (q.next()) {
        // Set before the snapshot is checked, so "no rows" and "rows but none usable" differ: the
        // first fails below, the second succeeds with an empty list.
        found = true;
        CServerGameModel game;
        if (!readSnapshot(q.value(3).toString(), game))
            continue;
        game.status = game.saveStatus;
        // isResumable accepts STATUS_GAMEOVER, so finished games need their own test to stay out
        // of the list; doRestoreGame has no such test and does accept them.
        if (game.status == CGameModel::STATUS_GAMEOVER || !isResumable(game.status))
            continue;
        restorePlayersStatus(game);
        const CGameModel model = game.toGameModel(q.value(0).toInt(), q.value(1).toInt(), uid);
        entries.append(CJsonWriter()
                           .add("time_saved", CDateUtils::toLocalDateText(fromSqlTime(q.value(2).toString())))
                           .add("game", model.serialize())
                           .text());
    }
    if (!found)
        return request.fail(L_ERROR_LIST_SAVED_GAMES);
    request.done(entries.join(CGameTools::SEPARATOR_GAMES));
}

void CEngineServerModelLocal::doRestoreGame(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_RESTORED_GAME);
    const int uid = actingUser(request, data, QString(), QStringLiteral("ownerID"), L_ERROR_RESTORE_GAME);
    if (!uid)
        return;
    const int gid = intField(data, QStringLiteral("gameID"), 0);
    // A wrong id, another user's game, a game not broken off and a locked one all find no row, and
    // so get the same error.
    CServerQuery q(db(),
        QStringLiteral("SELECT snapshot FROM games WHERE id = :gid AND owner = :owner "
                       "AND status = :gamebreak AND game_lock = :unlocked"));
    q.bind(":gid", gid).bind(":owner", uid).bind(":gamebreak", CGameModel::STATUS_GAMEBREAK);
    q.bind(":unlocked", SYNC_NONE);
    if (!q.exec())
        return request.fail(q.errorText());
    if (!q.next())
        return request.fail(L_ERROR_RESTORE_GAME);
    CServerGameModel game;
    const bool readable = readSnapshot(q.value(0).toString(), game);
    game.status = game.saveStatus;
    // An unreadable snapshot, or one with no status to go back to, stays as it is: the
    // row would otherwise leave the break status for no status at all.
    if (!readable || (game.status != CGameModel::STATUS_GAMEBREAK && !isResumable(game.status)))
        return request.fail(L_ERROR_RESTORE_GAME);

    // The writes below belong together: each failure returns before commit, so the seats and the
    // game row are not committed one without the other.
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    // The saved status is itself the break, so there is nothing to resume. The game is deleted,
    // and the client still gets the error even when the deletion succeeds.
    if (game.status == CGameModel::STATUS_GAMEBREAK) {
        CServerQuery drop(db(), QStringLiteral("DELETE FROM games WHERE id = :gid"));
        drop.bind(":gid", gid);
        CServerQuery orphans(
            db(), QStringLiteral("DELETE FROM gameplayers WHERE gid NOT IN (SELECT id FROM games)"));
        // Must run before the orphans query, which picks seats whose game no longer exists; in the
        // other order this game's seats would remain. The sweep covers seats of any missing game,
        // not just this one.
        if (!drop.exec())
            return request.fail(drop.errorText());
        if (!orphans.exec())
            return request.fail(orphans.errorText());
        if (!tx.commit())
            return request.fail(tx.errorText());
        return request.fail(L_ERROR_RESTORE_GAME);
    }

    // Has to precede both the seat updates and game.serialize() below, so that the table and the
    // new snapshot hold the same player statuses.
    restorePlayersStatus(game);
    for (const CGamePlayerPtr &player : game.players) {
        if (!player)
            continue;
        CServerQuery seat(
            db(), QStringLiteral("UPDATE gameplayers SET status = :status WHERE uid = :uid AND gid = :gid"));
        seat.bind(":status", player->status()).bind(":uid", player->id).bind(":gid", gid);
        if (!seat.exec())
            return request.fail(seat.errorText());
    }
    CServerQuery row(db(),
        QStringLiteral("UPDATE games SET snapshot = :snapshot, status = :status, "
                       "time_updated = :now WHERE id = :gid"));
    row.bind(":snapshot", game.serialize())
        .bind(":status", game.status)
        .bind(":now", nowText())
        .bind(":gid", gid);
    if (!row.exec())
        return request.fail(row.errorText());
    if (!tx.commit())
        return request.fail(tx.errorText());
    // Sent only after the commit, so the client never gets a restored game that was not stored.
    request.done(game.toGameModel(gid, uid, uid).serialize());
}
