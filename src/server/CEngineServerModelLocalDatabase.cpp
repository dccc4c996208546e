#include "CEngineServerModelLocal.h"
#include "CServerQuery.h"

#include "CAppVersion.h"
#include "CClientMessage.h"
#include "CServerShared.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

// Opening the database file, checking its schema version, building the schema, and the
// clean-up of idle games and old chat messages.

Q_LOGGING_CATEGORY(lcServerDb, "kestrum.server.db", QtCriticalMsg)

namespace {
// The schema of version 4.2, each statement run on its own, in this order.
const char *const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS config (name TEXT UNIQUE NOT NULL, value TEXT NOT NULL DEFAULT '', "
    "comment TEXT NOT NULL DEFAULT '')",
    nullptr, // the two config rows
    "CREATE TABLE IF NOT EXISTS users (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "login TEXT NOT NULL UNIQUE DEFAULT '', password TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT "
    "'', "
    "balance INT NOT NULL DEFAULT '0', avatar TEXT NOT NULL DEFAULT '', hid TEXT NOT NULL DEFAULT '', "
    "regtime DATETIME NOT NULL, last_visited DATETIME NOT NULL)",
    "CREATE TABLE IF NOT EXISTS games (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "owner INTEGER NOT NULL DEFAULT '0', time_created DATETIME NOT NULL, time_updated DATETIME NOT NULL, "
    "game_lock INT NOT NULL DEFAULT '0', status INT NOT NULL DEFAULT '0', "
    "uid_collecting INTEGER NOT NULL DEFAULT '0', snapshot TEXT NOT NULL DEFAULT '', "
    "action_trigger INT NOT NULL DEFAULT '0', breakable INT NOT NULL DEFAULT '0')",
    "CREATE TABLE IF NOT EXISTS gameplayers (uid INTEGER NOT NULL DEFAULT '0', gid INTEGER NOT NULL DEFAULT "
    "'0', "
    "status INT NOT NULL DEFAULT '0', time_invited DATETIME NOT NULL, time_updated DATETIME NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS id ON gameplayers (uid, gid)",
    "CREATE TABLE IF NOT EXISTS gamerating (uid INTEGER NOT NULL UNIQUE, time_last_played DATETIME NOT NULL, "
    "games_2_started INT NOT NULL DEFAULT '0', games_2_finished INT NOT NULL DEFAULT '0', "
    "games_2_wins INT NOT NULL DEFAULT '0', games_2_loses INT NOT NULL DEFAULT '0', "
    "games_2_scores INT NOT NULL DEFAULT '0', "
    "games_3_started INT NOT NULL DEFAULT '0', games_3_finished INT NOT NULL DEFAULT '0', "
    "games_3_wins INT NOT NULL DEFAULT '0', games_3_loses INT NOT NULL DEFAULT '0', "
    "games_3_scores INT NOT NULL DEFAULT '0', "
    "games_4_started INT NOT NULL DEFAULT '0', games_4_finished INT NOT NULL DEFAULT '0', "
    "games_4_wins INT NOT NULL DEFAULT '0', games_4_loses INT NOT NULL DEFAULT '0', "
    "games_4_scores INT NOT NULL DEFAULT '0', "
    "rating REAL NOT NULL DEFAULT '0')",
    "CREATE TABLE IF NOT EXISTS npc (uid INTEGER NOT NULL UNIQUE, description TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS messages (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "uid INTEGER NOT NULL DEFAULT '0', gid INTEGER NOT NULL DEFAULT '0', msg TEXT NOT NULL DEFAULT '', "
    "time_added DATETIME NOT NULL)",
    "CREATE TABLE IF NOT EXISTS msgreaded (mid INTEGER NOT NULL DEFAULT '0', uid INTEGER NOT NULL DEFAULT "
    "'0', "
    "time_readed DATETIME NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS msgreaded_mid_uid ON msgreaded (mid, uid)",
    "CREATE TABLE IF NOT EXISTS usertools (uid INTEGER NOT NULL UNIQUE, time_balance_added DATETIME NOT "
    "NULL)",
};

const char *const DROP_ORDER[] = { "config", "users", "games", "gameplayers", "gamerating", "npc", "messages",
    "msgreaded", "usertools" };

// Makes the file readable and writable by its owner only, creating it (empty, which SQLite
// takes as a new database) when asked and missing; false when that fails.
bool ownerOnly(const QString &path, bool create)
{
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::exists(path)) {
        if (!create)
            return true;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode))
            return false;
    }
    return QFile::setPermissions(path, mode);
}

bool run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qCWarning(lcServerDb) << "schema statement failed:" << q.lastError().text();
        return false;
    }
    return true;
}
} // namespace

void CEngineServerModelLocal::init(const QVariantMap &data)
{
    const RequestScope scope(this);
    const int frameID = frameIDOf(data);
    CServerShared &shared = CServerShared::get();
    if (shared.pathLocalStorage.isEmpty())
        shared.pathLocalStorage = textField(data, QStringLiteral("pathLocalStorage"));
    if (hasDatabase()) {
        // The server whose init opened the database may be gone before its roster read
        // ran; the computer opponents then load with this init instead.
        if (!shared.rosterRead && !shared.rosterReader)
            initNPC(CClientMessage::MSG_ENGINE_INITED, frameID);
        else
            response(CClientMessage::MSG_ENGINE_INITED, QJsonValue::Null, frameID);
        return;
    }
    if (!openDatabase(frameID))
        return;
    _timeRun = nowText();
    _chatBeforeRun = -1;
    initNPC(CClientMessage::MSG_ENGINE_INITED, frameID);
}

bool CEngineServerModelLocal::openDatabase(int frameID)
{
    CServerShared &shared = CServerShared::get();
    const QString dir = shared.pathLocalStorage;
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        failInit(frameID);
        return false;
    }
    // Password hashes and session tokens live in the file: the folder and every file of
    // the database are for this user alone.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(dir).filePath(DB_FILE_NAME);
    if (!ownerOnly(path, true)) {
        failInit(frameID);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(CServerShared::CONNECTION_NAME)
            ? QSqlDatabase::database(CServerShared::CONNECTION_NAME, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CServerShared::CONNECTION_NAME);
        db.setDatabaseName(path);
        if (!db.open()) {
            failInit(frameID);
            return false;
        }
        shared.connectionName = CServerShared::CONNECTION_NAME;
        shared.snapshots.clear();
    }
    // WAL with NORMAL sync: a commit costs no fsync of the main file, and a crash loses at
    // most the last commits, never the file.
    if (!run(db(), QStringLiteral("PRAGMA journal_mode=WAL"))
        || !run(db(), QStringLiteral("PRAGMA synchronous=NORMAL")) || !prepareSchema()) {
        failInit(frameID);
        return false;
    }
    // SQLite gives its -wal and -shm files the main file's mode; files left by an older
    // build are tightened here.
    for (const char *suffix : { "-wal", "-shm" })
        ownerOnly(path + QLatin1String(suffix), false);
    // Every poll reads a game's snapshot: reading the file through a mapping saves a system
    // call per page. It only tunes this connection; without mappings reads stay plain.
    run(db(), QStringLiteral("PRAGMA mmap_size=268435456"));
    return true;
}

bool CEngineServerModelLocal::versionMatches()
{
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT name, value FROM config")))
        return false;
    while (q.next()) {
        if (q.value(0).toString() == QLatin1String("version_db"))
            return q.value(1).toString() == VERSION_DB;
    }
    return false;
}

bool CEngineServerModelLocal::prepareSchema()
{
    const QSqlDatabase database = db();
    if (!versionMatches()) {
        CServerShared::get().snapshots.clear();
        for (const char *table : DROP_ORDER) {
            if (!run(database, QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table))))
                return false;
        }
    }
    for (const char *sql : SCHEMA) {
        if (sql) {
            if (!run(database, QLatin1String(sql)))
                return false;
            continue;
        }
        CServerQuery version(database,
            QStringLiteral("REPLACE INTO config (name, value, comment) "
                           "VALUES ('version', :value, 'Current version of the application.')"));
        // The application's full version, for the record: a later build writes its own.
        version.bind(":value", CAppVersion::fullVersion());
        CServerQuery versionDb(database,
            QStringLiteral("REPLACE INTO config (name, value, comment) "
                           "VALUES ('version_db', :value, 'Current version of the database.')"));
        versionDb.bind(":value", VERSION_DB);
        if (!version.exec() || !versionDb.exec())
            return false;
    }
    return true;
}

void CEngineServerModelLocal::failInit(int frameID)
{
    CServerShared &shared = CServerShared::get();
    if (QSqlDatabase::contains(CServerShared::CONNECTION_NAME)) {
        CServerQuery::clearCache(CServerShared::CONNECTION_NAME);
        {
            QSqlDatabase database = QSqlDatabase::database(CServerShared::CONNECTION_NAME, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(CServerShared::CONNECTION_NAME);
    }
    shared.connectionName.clear();
    shared.snapshots.clear();
    response(CClientMessage::MSG_ENGINE_INITED, QJsonValue::Null, frameID,
        QStringLiteral("L_ENGINE_INIT_FAIL"), CEngineError::ERROR_ENGINE_INIT_FAIL);
    if (shared.quitHook)
        shared.quitHook(5000);
}

void CEngineServerModelLocal::dbVacuum()
{
    if (!hasDatabase())
        return;
    const QString now = nowText();
    CServerQuery idle(db(),
        QStringLiteral("SELECT id FROM games WHERE breakable = 0 "
                       "AND strftime('%s', :now) - strftime('%s', time_updated) > :age"));
    idle.bind(":now", now).bind(":age", VACUUM_AGE);
    if (!idle.exec())
        return;
    QList<int> ids;
    while (idle.next())
        ids.append(idle.value(0).toInt());
    if (ids.isEmpty())
        return;

    CServerTransaction tx(db());
    if (!tx.isOpen())
        return;
    for (const int gid : ids) {
        CServerQuery game(db(), QStringLiteral("DELETE FROM games WHERE id = :gid"));
        CServerQuery players(db(), QStringLiteral("DELETE FROM gameplayers WHERE gid = :gid"));
        game.bind(":gid", gid);
        players.bind(":gid", gid);
        if (!game.exec() || !players.exec())
            return;
    }
    CServerQuery orphans(
        db(), QStringLiteral("DELETE FROM gameplayers WHERE gid NOT IN (SELECT id FROM games)"));
    CServerQuery messages(db(),
        QStringLiteral("DELETE FROM messages "
                       "WHERE strftime('%s', :now) - strftime('%s', time_added) > :age"));
    messages.bind(":now", now).bind(":age", VACUUM_AGE);
    CServerQuery marks(db(),
        QStringLiteral("DELETE FROM msgreaded WHERE mid NOT IN (SELECT id FROM messages) "
                       "OR uid NOT IN (SELECT id FROM users)"));
    if (!orphans.exec() || !messages.exec() || !marks.exec())
        return;
    tx.commit();
}
