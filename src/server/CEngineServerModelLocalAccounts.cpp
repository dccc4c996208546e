/*
 * Handles accounts from registration to deletion, along with sessions and coins. doCheckAuth,
 * doRegistry and doSignUp end in answerLogin, which reads the account back after the writes, so
 * the reply carries the stored balance. topUpStep writes the visit stamp, the token and the timed
 * coins; sign-in, the token check and the roster update go through it. Profile changes, deletion
 * and rewards first pass actingUser, while signing out needs only the token. Transactions are
 * never nested, so a step that opens its own must run before or after another one, not inside it.
 */
#include "CEngineServerModelLocal.h"

#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CGamePlayer.h"
#include "CGameTools.h"
#include "CServerGameModel.h"
#include "CServerPassword.h"
#include "CServerShared.h"

#include <QJsonObject>

#include <initializer_list>

// Accounts, sessions and coins: registration, sign-in, the automatic check of a saved
// token, sign-out, profile changes, top-ups and remuneration.

namespace {
const QString L_SERVER_ERROR = QStringLiteral("L_SERVER_ERROR");
const QString L_NOT_AUTHORIZED = QStringLiteral("L_ERROR_USER_NOT_AUTHORIZATED");

// Runs the statements in one transaction, each with the same bound values. False with the
// database's text in error when the begin, a statement or the commit fails; the guard
// then rolls back whatever ran.
bool writeAll(std::initializer_list<const char *> statements, const QVariantMap &binds, QString &error)
{
    CServerTransaction tx(CEngineServerModelLocal::db());
    if (!tx.isOpen()) {
        error = tx.errorText();
        return false;
    }
    for (const char *sql : statements) {
        // One map serves every statement, which is why the four deletes of doDeleteProfile all
        // call the user :uid.
        CServerQuery q(CEngineServerModelLocal::db(), QLatin1String(sql));
        if (!q.run(binds, error))
            return false;
    }
    if (!tx.commit()) {
        error = tx.errorText();
        return false;
    }
    return true;
}
} // namespace

// ---- private steps ----

bool CEngineServerModelLocal::dueForTopUp(const QVariant &added, const QVariant &played) const
{
    // Both columns are NOT NULL, so a NULL here means the row is missing.
    if (added.isNull())
        return true;
    const QDateTime current = this->now();
    // Strictly older: at exactly 10800 seconds nothing is due yet, and an unreadable stamp gives
    // false.
    const auto olderThanPeriod = [&current](const QString &text) {
        const QDateTime t = fromSqlTime(text);
        return t.isValid() && t.secsTo(current) > BALANCE_PERIOD;
    };
    const QString addedText = added.toString();
    if (played.isNull())
        return olderThanPeriod(addedText);
    const QString playedText = played.toString();
    // Coins need a game played since the last top-up. With added at 08:00:00 and played at
    // 09:00:00 on one day, the first due second is 12:00:01. The top-up then moves added past
    // played, so waiting longer brings nothing until played moves on again. Comparing the texts
    // works because the fixed-width form sorts in time order.
    return olderThanPeriod(addedText) && olderThanPeriod(playedText) && playedText > addedText;
}

bool CEngineServerModelLocal::topUpStep(int uid, bool stampVisit, const QString &hid, bool *failed)
{
    // Set to failure up front, so an early return reports a failure unless the code has cleared it
    // first; a false return value alone can also mean that nothing was due.
    if (failed)
        *failed = true;
    if (!hasDatabase())
        return false;
    const QString now = nowText();
    // Read first: a poll within the second of the last visit, with no top-up due, changes
    // nothing, and a write that changes nothing still costs a commit.
    {
        CServerQuery current(db(),
            QStringLiteral(
                "SELECT u.last_visited, u.hid, "
                "(SELECT time_balance_added FROM usertools WHERE uid = u.id), "
                "(SELECT time_last_played FROM gamerating WHERE uid = u.id) FROM users u WHERE u.id = :uid"));
        current.bind(":uid", uid);
        if (!current.exec())
            return false;
        if (current.next()) {
            // An empty hid means no token was passed, not that the stored one should be cleared.
            const bool tokenChanges = !hid.isEmpty() && current.value(1).toString() != hid;
            // Without stampVisit neither the visit nor the token is written, as with the computer
            // opponents.
            const bool visitChanges = stampVisit && (current.value(0).toString() != now || tokenChanges);
            if (!dueForTopUp(current.value(2), current.value(3))) {
                // No top-up: at most the visit stamp to write, in a transaction of its own.
                if (visitChanges && !tokenChanges) {
                    CServerTransaction visit(db());
                    CServerQuery stamp(
                        db(), QStringLiteral("UPDATE users SET last_visited = :now WHERE id = :uid"));
                    stamp.bind(":now", now).bind(":uid", uid);
                    if (!visit.isOpen() || !stamp.exec() || !visit.commit())
                        return false;
                }
                // Only a changed token with no top-up due gets past this point, to be stored by
                // the transaction below; the other cases without a top-up are finished.
                if (!visitChanges || !tokenChanges) {
                    if (failed)
                        *failed = false;
                    return false;
                }
            }
        }
    }
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return false;
    // Token and visit time go into one UPDATE, so a new token is never stored with an old visit
    // time that the session window would refuse.
    if (stampVisit) {
        CServerQuery visit(db(),
            hid.isEmpty()
                ? QStringLiteral("UPDATE users SET last_visited = :now WHERE id = :uid")
                : QStringLiteral("UPDATE users SET last_visited = :now, hid = :hid WHERE id = :uid"));
        visit.bind(":now", now).bind(":uid", uid);
        if (!hid.isEmpty())
            visit.bind(":hid", hid);
        if (!visit.exec())
            return false;
    }

    // The stamps are read again inside the transaction, and this second reading decides about the
    // coins. The outer SELECT has no FROM, so it gives one row even when both stamps are missing.
    CServerQuery stamps(db(),
        QStringLiteral("SELECT (SELECT time_balance_added FROM usertools WHERE uid = :uid), "
                       "(SELECT time_last_played FROM gamerating WHERE uid = :uid)"));
    stamps.bind(":uid", uid);
    if (!stamps.exec() || !stamps.next())
        return false;
    const bool hasTools = !stamps.value(0).isNull();
    const bool topUp = dueForTopUp(stamps.value(0), stamps.value(1));
    // Coins and stamp are committed together: coins without the stamp would be paid again on the
    // next visit.
    if (topUp) {
        CServerQuery balance(
            db(), QStringLiteral("UPDATE users SET balance = balance + :amount WHERE id = :uid"));
        balance.bind(":amount", BALANCE_EVERYDAY).bind(":uid", uid);
        // A user without a usertools row gets one here; an UPDATE would match nothing and leave
        // the top-up due each time.
        CServerQuery stamp(db(),
            hasTools ? QStringLiteral("UPDATE usertools SET time_balance_added = :now WHERE uid = :uid")
                     : QStringLiteral("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)"));
        stamp.bind(":now", now).bind(":uid", uid);
        if (!balance.exec() || !stamp.exec())
            return false;
    }
    if (!tx.commit())
        return false;
    if (failed)
        *failed = false;
    return topUp;
}

bool CEngineServerModelLocal::updateVisited(int uid, const QString &hid)
{
    return topUpStep(uid, true, hid, nullptr);
}

void CEngineServerModelLocal::updateBalanceNPC()
{
    for (const CGameUserEntity &npc : npcList())
        topUpStep(npc.id, false, QString(), nullptr);
}

int CEngineServerModelLocal::remainedSeconds(const QString &added, const QString &played) const
{
    // Only a game finished since the last top-up starts the countdown.
    if (added.isEmpty() || played.isEmpty() || !(played > added))
        return BALANCE_PERIOD;
    const QDateTime current = this->now();
    const QDateTime addedTime = fromSqlTime(added);
    const QDateTime playedTime = fromSqlTime(played);
    if (!addedTime.isValid() || !playedTime.isValid())
        return BALANCE_PERIOD;
    // The later of the two stamps sets the wait, so the smaller age counts. At 10:00:00, with
    // added 08:00:00 and played 09:00:00, the ages are 7200 and 3600 and the result is 7200
    // seconds left.
    const qint64 age = std::min(addedTime.secsTo(current), playedTime.secsTo(current));
    const qint64 remained = std::max<qint64>(0, BALANCE_PERIOD - age);
    // Nothing left is returned as a full period, not as 0. The upper limit covers stamps later
    // than now, whose negative age would give more than a period.
    return remained == 0 ? BALANCE_PERIOD : int(std::min<qint64>(remained, BALANCE_PERIOD));
}

void CEngineServerModelLocal::answerLogin(
    const Request &request, int uid, const QString &hid, const QString &key, int errorID)
{
    // The account, its top-up stamp and its rating row in one read.
    static const QString sql
        = QStringLiteral("SELECT u.id, u.name, u.balance, u.avatar, t.time_balance_added, %1 "
                         "FROM users u LEFT JOIN usertools t ON t.uid = u.id "
                         "LEFT JOIN gamerating r ON r.uid = u.id WHERE u.id = :uid")
              .arg(RATING_COLUMNS);
    // The left joins keep the user in the result when the usertools or gamerating row is missing.
    CServerQuery q(db(), sql);
    q.bind(":uid", uid);
    if (!q.exec() || !q.next()) {
        const QString error = q.errorText();
        return request.fail(error.isEmpty() ? key : error, errorID);
    }
    CAuthModel auth;
    auth.id = q.value(0).toInt();
    auth.name = q.value(1).toString();
    auth.balance = q.value(2).toInt();
    auth.avatar = q.value(3).toString();
    auth.hid = hid;
    // Index 5 is the first of RATING_COLUMNS and is used as the time of the last game, so that
    // column has to stay first in the list.
    const QVariant played = q.value(5);
    // With no rating row, auth keeps the figures it was constructed with.
    if (!played.isNull())
        readRatingColumns(q, 5, auth);
    auth.timeBalanceRemained = remainedSeconds(q.value(4).toString(), played.toString());
    describeUser(auth);
    QJsonObject reply;
    reply.insert(QStringLiteral("auth"), auth.serialize());
    reply.insert(QStringLiteral("expire"), 0);
    request.done(reply);
}

// Stored games carry their own copies of a player's name and avatar. The caller's transaction must
// be open: when one game fails to write, its rollback also undoes the games already rewritten and
// the users row.
bool CEngineServerModelLocal::renameInSnapshots(
    int uid, const QString &name, const QString &avatar, QString *error)
{
    CServerQuery games(db(),
        QStringLiteral("SELECT g.id, g.snapshot FROM games g "
                       "INNER JOIN gameplayers p ON p.gid = g.id WHERE p.uid = :uid"));
    games.bind(":uid", uid);
    if (!games.exec()) {
        *error = games.errorText();
        return false;
    }
    QList<QPair<int, QString>> rows;
    // All rows are read before the first UPDATE, so the loop below does not change games under a
    // running SELECT on it.
    while (games.next())
        rows.append({ games.value(0).toInt(), games.value(1).toString() });
    for (const auto &[gid, snapshot] : rows) {
        QJsonObject object;
        if (!CGameTools::readObject(snapshot, object))
            continue; // nothing readable to rename; the row stays as it is
        CServerGameModel game;
        game.restore(snapshot);
        CGamePlayer *seat = game.seat(game.getPlayerIndex(uid));
        // A gameplayers row may exist with no seat for the user in the snapshot; such a game is
        // left unwritten.
        if (!seat)
            continue;
        seat->name = name;
        seat->avatar = avatar;
        CServerQuery write(db(), QStringLiteral("UPDATE games SET snapshot = :snapshot WHERE id = :gid"));
        write.bind(":snapshot", game.serialize()).bind(":gid", gid);
        if (!write.exec()) {
            *error = write.errorText();
            return false;
        }
    }
    return true;
}

// ---- operations ----

void CEngineServerModelLocal::doCheckAuth(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_AUTH_RESPONSE);
    if (!hasDatabase())
        return request.fail(L_SERVER_ERROR, CEngineError::ERROR_AUTH_DATA_CORRUPT);
    const QString key = QStringLiteral("L_ERROR_CHECK_AUTH");
    const int code = CEngineError::ERROR_USER_NOT_AUTHORIZATED;
    const QString hid = textField(data, QStringLiteral("hid"));
    if (hid.isEmpty())
        return request.fail(key, code);

    QString lookupError;
    // The window makes this stricter than requireSession, which takes a token of any age. A
    // success stamps the visit again in updateVisited, so a client that keeps checking within 3600
    // seconds of the last visit stays signed in.
    const int uid = findUserByToken(hid, SESSION_WINDOW, &lookupError);
    if (!uid)
        return request.fail(lookupError.isEmpty() ? key : lookupError, code);
    // This runs before answerLogin so that a top-up made now is in the balance sent back. If it
    // fails, the login reply is still attempted.
    updateVisited(uid, hid);
    answerLogin(request, uid, hid, key, code);
}

void CEngineServerModelLocal::doRegistry(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_AUTH_RESPONSE);
    if (!hasDatabase())
        return request.fail(L_SERVER_ERROR, CEngineError::ERROR_AUTH_DATA_CORRUPT);
    const int code = CEngineError::ERROR_USER_REGISTRATION;
    // Our own client always sends these texts. A missing name stays the empty name; a
    // login, a password or a name of another kind is a malformed request, no registration.
    const std::optional<QString> login = optionalText(data, QStringLiteral("login"));
    const std::optional<QString> plain = optionalText(data, QStringLiteral("password"));
    const bool wellFormed = login && plain
        && (!data.contains(QStringLiteral("fullName")) || optionalText(data, QStringLiteral("fullName")));
    if (!wellFormed)
        return request.fail(QStringLiteral("L_ERROR_REGISTRY"), code);
    const QString fullName = textField(data, QStringLiteral("fullName"));
    if (login->size() > LOGIN_LENGTH_MAX || plain->size() > PASSWORD_LENGTH_MAX
        || fullName.size() > NAME_LENGTH_MAX)
        return request.fail(QStringLiteral("L_ERROR_REGISTRY"), code);

    // The login is tested before the password is hashed, which spares the costly Argon2id work for
    // a name already taken.
    CServerQuery count(db(), QStringLiteral("SELECT COUNT(*) FROM users WHERE login = :login"));
    count.bind(":login", *login);
    if (!count.exec() || !count.next())
        return request.fail(count.errorText(), code);
    if (count.value(0).toInt() > 0)
        return request.fail(
            QStringLiteral("L_USER_ALREADY_REGISTERED"), CEngineError::ERROR_USER_ALREADY_REGISTERED);

    const CServerShared &shared = CServerShared::get();
    // Hashing comes before the transaction opens, so the slow step does not keep one open.
    const QString password = CServerPassword::hash(*plain, shared.pwOpsLimit, shared.pwMemLimit);
    const QString hid = CServerPassword::newToken();
    if (password.isEmpty() || hid.isEmpty())
        return request.fail(QStringLiteral("L_ERROR_REGISTRY"), code);

    const QString now = nowText();
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText(), code);
    CServerQuery user(db(),
        QStringLiteral("INSERT INTO users (login, password, name, balance, avatar, hid, regtime, "
                       "last_visited) VALUES (:login, :password, :name, :balance, '', :hid, "
                       ":now, :now)"));
    user.bind(":login", *login).bind(":password", password).bind(":name", fullName);
    user.bind(":balance", BALANCE_NEW_USER).bind(":hid", hid).bind(":now", now);
    if (!user.exec())
        return request.fail(user.errorText(), code);
    // Taken before the other two inserts because both rows need it as their uid.
    const qint64 uid = user.lastInsertId();
    CServerQuery rating(
        db(), QStringLiteral("INSERT INTO gamerating (uid, time_last_played) VALUES (:uid, :now)"));
    // Both stamps get the same now, and a top-up needs played to be later than added, so a new
    // account gets no timed coins until time_last_played moves on.
    rating.bind(":uid", uid).bind(":now", now);
    CServerQuery tools(
        db(), QStringLiteral("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)"));
    tools.bind(":uid", uid).bind(":now", now);
    if (!rating.exec())
        return request.fail(rating.errorText(), code);
    if (!tools.exec())
        return request.fail(tools.errorText(), code);
    if (!tx.commit())
        return request.fail(tx.errorText(), code);

    answerLogin(request, int(uid), hid, QStringLiteral("L_ERROR_REGISTRY"), code);
}

void CEngineServerModelLocal::doSignUp(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_AUTH_RESPONSE);
    if (!hasDatabase())
        return request.fail(L_SERVER_ERROR, CEngineError::ERROR_AUTH_DATA_CORRUPT);
    const QString key = QStringLiteral("L_ERROR_SINGUP");
    const int code = CEngineError::ERROR_SIGNUP;
    // Our own client always sends both texts: without them the request is malformed.
    const std::optional<QString> login = optionalText(data, QStringLiteral("login"));
    const std::optional<QString> password = optionalText(data, QStringLiteral("password"));
    if (!login || !password)
        return request.fail(key, code);
    const CServerShared &shared = CServerShared::get();

    // Computer opponents never sign in: their rows are left out before any password test.
    CServerQuery q(db(),
        QStringLiteral("SELECT id, password FROM users WHERE login = :login "
                       "AND id NOT IN (SELECT uid FROM npc) ORDER BY id"));
    q.bind(":login", *login);
    if (!q.exec())
        return request.fail(q.errorText(), code);
    int uid = 0;
    bool legacy = false;
    // The query does not assume one row per login: rows are tested in id order and the first whose
    // password fits wins.
    while (!uid && q.next()) {
        if (CServerPassword::verify(*password, q.value(1).toString(), shared.salt(), &legacy))
            uid = q.value(0).toInt();
    }
    if (!uid)
        return request.fail(key, code);

    if (legacy) {
        // The old salted MD5 digest is replaced by an Argon2id string now that the
        // password is known; a failure keeps the old digest, which still verifies.
        const QString upgraded = CServerPassword::hash(*password, shared.pwOpsLimit, shared.pwMemLimit);
        if (!upgraded.isEmpty()) {
            // This transaction ends with the block, before topUpStep opens its own.
            CServerTransaction tx(db());
            CServerQuery store(db(), QStringLiteral("UPDATE users SET password = :password WHERE id = :uid"));
            store.bind(":password", upgraded).bind(":uid", uid);
            if (tx.isOpen() && store.exec())
                tx.commit();
        }
    }

    // A sign-in stores a new token over the old one, so a session opened earlier with the former
    // token ends.
    const QString hid = CServerPassword::newToken();
    if (hid.isEmpty())
        return request.fail(key, code);
    // The new token only counts once it is stored: a sign-in whose token did not reach
    // the row would hand out a session that every later request refuses.
    bool failed = false;
    // The return value says only whether coins were added, so failed is what tells whether the
    // token was stored.
    topUpStep(uid, true, hid, &failed);
    if (failed)
        return request.fail(key, code);
    answerLogin(request, uid, hid, key, code);
}

void CEngineServerModelLocal::doLogout(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_LOGOUTED, false);
    if (!hasDatabase())
        return request.fail(L_SERVER_ERROR);
    const QString hid = textField(data, QStringLiteral("hid"));
    QString error;
    // An empty token skips the write and an unknown one matches no row; both are answered with
    // true, so signing out twice is no error.
    if (!hid.isEmpty()
        && !writeAll({ "UPDATE users SET hid = '' WHERE hid = :hid AND id NOT IN (SELECT uid FROM npc)" },
            { { ":hid", hid } }, error))
        return request.fail(error, CEngineError::ERROR_LOGOUT);
    request.done(true);
}

void CEngineServerModelLocal::doSaveProfile(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_PROFILE_SAVED, false);
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("userID"), L_SERVER_ERROR);
    if (!uid)
        return;
    const std::optional<QString> name = optionalText(data, QStringLiteral("userName"));
    const std::optional<QString> avatar = optionalText(data, QStringLiteral("avatar"));
    // Without both texts the save would blank the name or the avatar everywhere.
    if (!name || !avatar || name->size() > NAME_LENGTH_MAX || avatar->size() > AVATAR_MAX)
        return request.fail(L_SERVER_ERROR);

    CServerQuery current(db(), QStringLiteral("SELECT name, avatar FROM users WHERE id = :uid"));
    current.bind(":uid", uid);
    if (!current.exec())
        return request.fail(current.errorText());
    if (!current.next())
        return request.fail(QStringLiteral("L_USER_NOT_FOUND"), CEngineError::ERROR_USER_NOT_FOUND);
    // An unchanged profile is answered without writing, which also spares rewriting the snapshots
    // of the user's games.
    if (current.value(0).toString() == *name && current.value(1).toString() == *avatar)
        return request.done(true);

    // The users row and the snapshots change together, so a game that fails to write leaves the
    // old name in both.
    CServerTransaction tx(db());
    if (!tx.isOpen())
        return request.fail(tx.errorText());
    CServerQuery user(db(),
        QStringLiteral("UPDATE users SET avatar = :avatar, name = :name, last_visited = :now "
                       "WHERE id = :uid"));
    user.bind(":avatar", *avatar).bind(":name", *name).bind(":now", nowText()).bind(":uid", uid);
    if (!user.exec())
        return request.fail(user.errorText());
    QString error;
    if (!renameInSnapshots(uid, *name, *avatar, &error))
        return request.fail(error);
    if (!tx.commit())
        return request.fail(tx.errorText());
    request.done(true);
}

void CEngineServerModelLocal::doDeleteProfile(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_PROFILE_DELETED, false);
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("userID"), L_SERVER_ERROR);
    if (!uid)
        return;
    QString error;
    // The four deletes take effect together or not at all, so a failure cannot leave seats or
    // messages behind for an account already gone.
    if (!writeAll({ "DELETE FROM users WHERE id = :uid", "DELETE FROM gamerating WHERE uid = :uid",
                      "DELETE FROM messages WHERE uid = :uid", "DELETE FROM gameplayers WHERE uid = :uid" },
            { { ":uid", uid } }, error))
        return request.fail(error);
    request.done(true);
}

void CEngineServerModelLocal::doRemunerate(const QVariantMap &data)
{
    const Request request(this, data, CClientMessage::MSG_NONE, false);
    const int uid = actingUser(request, data, L_NOT_AUTHORIZED, QStringLiteral("userID"), L_SERVER_ERROR);
    if (!uid)
        return;
    const std::optional<int> amount = intField(data, QStringLiteral("remuneration"));
    // Only the reward of one advertisement video: a client cannot mint coins.
    if (!amount || *amount < 1 || *amount > REMUNERATION_MAX)
        return request.fail(L_SERVER_ERROR);
    // One reward per advertisement: a burst of requests pays once.
    QHash<int, QDateTime> &paid = CServerShared::get().lastRemuneration;
    const QDateTime current = now();
    const auto last = paid.constFind(uid);
    // A reward 29 seconds ago refuses this one and 30 seconds ago does not. A negative difference,
    // after the clock went back, does not refuse either, or the user could be held up until the
    // clock caught up.
    if (last != paid.cend() && last->secsTo(current) < REMUNERATION_INTERVAL && last->secsTo(current) >= 0)
        return request.fail(L_SERVER_ERROR);
    QString error;
    if (!writeAll({ "UPDATE users SET balance = balance + :amount WHERE id = :uid" },
            { { ":amount", *amount }, { ":uid", uid } }, error))
        return request.fail(error);
    if (paid.size() >= CServerShared::TOKEN_HINTS_MAX) {
        // Only rewards older than the interval are forgotten: they no longer hold anyone back.
        paid.removeIf(
            [&current](const auto &entry) { return entry.value().secsTo(current) >= REMUNERATION_INTERVAL; });
    }
    // Noted only after the coins are committed, so a failed write can be tried again at once.
    paid.insert(uid, current);
    // There is no done() here: doCheckAuth sends the answer, and its login reply carries the new
    // balance. Its own Request keeps this request's time.
    doCheckAuth(data);
}
