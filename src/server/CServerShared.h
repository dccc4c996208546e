#pragma once

#include "CGameUserEntity.h"
#include "CServerSnapshotCache.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// What every local game server of the process shares: the one database connection, the
// storage path and the server's settings. The connection is made by the first init, in
// the thread that serves all local game servers, and lives for the rest of the process.
class CServerShared
{
public:
    static CServerShared &get();

    bool hasDatabase() const;
    QSqlDatabase database() const;
    QDateTime currentTime() const;
    // Closes the connection and forgets path and roster, as at process start.
    void reset();

    static inline const QString CONNECTION_NAME = QStringLiteral("kestrum-server");

    QString connectionName; // empty until the database is open
    QString pathLocalStorage;
    QList<CGameUserEntity> npc; // the opponent roster, in roster order
    // The roster file has been read since the database was opened (whatever it held).
    bool rosterRead = false;
    // The server whose roster read is on its way; null once it has run, or when that
    // server went before it could.
    QPointer<QObject> rosterReader;
    // Token -> user id of recent session checks. Only a hint: every use is confirmed by
    // the user's own row, so a stale entry costs one primary-key read and nothing else.
    QHash<QString, int> tokenHints;
    static constexpr int TOKEN_HINTS_MAX = 8192;
    // User id -> the server time of that user's last paid reward. Every local game server
    // of the process pays through it, so a second LAN connection cannot pay again.
    QHash<int, QDateTime> lastRemuneration;
    // The snapshot poll's restored records and replies; emptied with the connection and
    // whenever the schema is rebuilt.
    CServerSnapshotCache snapshots;
    std::function<QDateTime()> clock;
    std::function<void(int)> quitHook;
    QString applicationDir; // empty: the executable's directory
    // The password salt of legacy digests: setSalt() when called, otherwise the settings
    // store's "SALT" text, otherwise the built-in value.
    QString salt() const;
    std::optional<QString> saltOverride;
    // The cost of a new password's Argon2id hash: 19 MiB and two passes, the common
    // recommended minimum. The game server runs on phones, where each registration and
    // each sign-in that upgrades an old digest would otherwise take 64 MiB at once.
    // Stored hashes carry their own cost, so older ones still verify.
    static constexpr unsigned long long PASSWORD_PASSES = 2;
    static constexpr size_t PASSWORD_MEMORY = size_t(19) * 1024 * 1024;
    unsigned long long pwOpsLimit;
    size_t pwMemLimit;

private:
    CServerShared();
};
