/*
 * Moves the card game's data between the database and its callers, one CServerQuery for each
 * statement. A method binds its values, runs the statement and returns at the first failure, so
 * writes made before that failure stand until the caller's transaction is rolled back; no
 * transaction is opened or committed here. A gamerating row is made before it is counted up,
 * because an UPDATE that matches no row changes nothing and still succeeds.
 */
#include "CServerGameStore.h"

#include "CGamePlayer.h"
#include "CServerGameModel.h"
#include "CServerQuery.h"

std::optional<CServerGameStore::Row> CServerGameStore::readGame(int gameID)
{
    // The cast to BLOB brings the snapshot back as its stored bytes instead of converted text. The
    // age is a difference of epoch seconds: 12:00:03 in time_updated and 12:00:10 as now give 7.
    CServerQuery q(_db,
        QStringLiteral(
            "SELECT id, owner, status, uid_collecting, action_trigger, game_lock, breakable, "
            "CAST(snapshot AS BLOB) AS snapshot, "
            "CAST(strftime('%s', :now) AS INTEGER) - CAST(strftime('%s', time_updated) AS INTEGER) AS age "
            "FROM games WHERE id = :id"));
    q.bind(":now", _now).bind(":id", gameID);
    if (!q.exec(_error))
        return std::nullopt;
    // A missing row leaves _error as it was, whereas a failed statement has set it above.
    if (!q.next())
        return std::nullopt;
    Row r;
    r.id = q.value("id").toInt();
    r.owner = q.value("owner").toInt();
    r.status = q.value("status").toInt();
    r.uidCollecting = q.value("uid_collecting").toInt();
    r.trigger = q.value("action_trigger").toInt();
    r.lock = q.value("game_lock").toInt();
    r.breakable = q.value("breakable").toInt();
    r.stored = q.value("snapshot").toByteArray();
    r.snapshot = QString::fromUtf8(r.stored);
    r.age = q.value("age").toLongLong();
    return r;
}

std::optional<int> CServerGameStore::playerStatus(int gameID, int uid)
{
    CServerQuery q(_db, QStringLiteral("SELECT status FROM gameplayers WHERE gid = :gid AND uid = :uid"));
    q.bind(":gid", gameID).bind(":uid", uid);
    if (!q.exec(_error))
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool CServerGameStore::writeGame(int gameID, const CServerGameModel &game, int uidCollecting, bool setTrigger)
{
    // The trigger is only ever raised here: with setTrigger false the CASE keeps the column's
    // value. The lock is released in the same statement that stores the snapshot, so neither is
    // seen without the other.
    CServerQuery q(_db,
        QStringLiteral("UPDATE games SET status = :status, uid_collecting = :uid, snapshot = :snapshot, "
                       "time_updated = :now, "
                       "game_lock = 0, action_trigger = CASE WHEN :trigger = 1 THEN 1 ELSE action_trigger "
                       "END WHERE id = :id"));
    q.bind(":status", game.status)
        .bind(":uid", uidCollecting)
        .bind(":snapshot", game.serialize())
        .bind(":now", _now)
        .bind(":trigger", setTrigger ? 1 : 0)
        .bind(":id", gameID);
    return q.exec(_error);
}

QString CServerGameStore::columnPrefix(int seats)
{
    switch (seats) {
    case 3:
        return QStringLiteral("games_3_");
    case 4:
        return QStringLiteral("games_4_");
    default:
        return QStringLiteral("games_2_");
    }
}

bool CServerGameStore::ensureRating(int uid)
{
    // The NOT EXISTS test makes a repeated call harmless. :uid stands twice in the text but is one
    // parameter to SQLite, so a single bind fills both places.
    CServerQuery q(_db,
        QStringLiteral("INSERT INTO gamerating (uid, time_last_played) "
                       "SELECT :uid, :now WHERE NOT EXISTS (SELECT 1 FROM gamerating WHERE uid = :uid)"));
    q.bind(":uid", uid).bind(":now", _now);
    return q.exec(_error);
}

bool CServerGameStore::writeSettlement(const QList<CGameScoring::Settlement> &settlement, int seats)
{
    for (const CGameScoring::Settlement &s : settlement)
        if (!ensureRating(s.uid))
            return false;
    // Column names come from this fixed table only; values are bound.
    const QString p = columnPrefix(seats);
    for (const CGameScoring::Settlement &s : settlement) {
        // arg() replaces every %1 at once: with three seats the first counter reads
        // games_3_finished = games_3_finished + 1.
        QString sql
            = QStringLiteral("UPDATE gamerating SET time_last_played = :now, %1finished = %1finished + 1, "
                             "%1scores = %1scores + :points, rating = rating + :rating")
                  .arg(p);
        // A seat with any other status counts as finished, but neither as won nor as lost.
        if (s.status == CGamePlayer::STATUS_WIN)
            sql += QStringLiteral(", %1wins = %1wins + 1").arg(p);
        else if (s.status == CGamePlayer::STATUS_LOSE)
            sql += QStringLiteral(", %1loses = %1loses + 1").arg(p);
        sql += QStringLiteral(" WHERE uid = :uid");
        CServerQuery q(_db, sql);
        q.bind(":now", _now).bind(":points", s.points).bind(":rating", s.rating).bind(":uid", s.uid);
        if (!q.exec(_error))
            return false;
        // A share of zero or less leaves the balance alone.
        if (s.coins > 0) {
            CServerQuery b(
                _db, QStringLiteral("UPDATE users SET balance = balance + :coins WHERE id = :uid"));
            b.bind(":coins", s.coins).bind(":uid", s.uid);
            if (!b.exec(_error))
                return false;
        }
    }
    return true;
}

bool CServerGameStore::playerStartGame(int seats, int uid)
{
    if (!ensureRating(uid))
        return false;
    // Without this test columnPrefix would count a game of five seats among those of two. The
    // gamerating row is still made.
    if (seats < 2 || seats > 4)
        return true;
    CServerQuery q(_db,
        QStringLiteral("UPDATE gamerating SET %1started = %1started + 1 WHERE uid = :uid")
            .arg(columnPrefix(seats)));
    q.bind(":uid", uid);
    return q.exec(_error);
}
