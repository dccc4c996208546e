/*
 * Holds the local game servers' shared state in one instance, built at the first get(). The
 * connection is kept by name and looked up on each use. reset() drops the connection and the data
 * held beside it, but not the clock, quit hook, salt override or password cost.
 */
#include "CServerShared.h"

#include "CClock.h"

#include "CCookie.h"
#include "CEngineServerModelLocal.h"
#include "CServerQuery.h"

#include <QCoreApplication>
#include <QTimer>

#include <sodium.h>

CServerShared &CServerShared::get()
{
    static CServerShared shared;
    return shared;
}

CServerShared::CServerShared()
    : pwOpsLimit(PASSWORD_PASSES)
    , pwMemLimit(PASSWORD_MEMORY)
{
    clock = [] { return CClock::nowUtc(); };
    quitHook = [](int delayMs) {
        QTimer::singleShot(delayMs, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    };
}

bool CServerShared::hasDatabase() const
{
    return !connectionName.isEmpty() && QSqlDatabase::contains(connectionName) && database().isOpen();
}

QSqlDatabase CServerShared::database() const
{
    if (connectionName.isEmpty())
        return QSqlDatabase();
    // The false keeps the lookup from opening a closed connection, so hasDatabase() sees its real
    // state.
    return QSqlDatabase::database(connectionName, false);
}

QDateTime CServerShared::currentTime() const
{
    return (clock ? clock() : CClock::nowUtc()).toUTC();
}

void CServerShared::reset()
{
    if (!connectionName.isEmpty()) {
        CServerQuery::clearCache(connectionName);
        {
            // The handle lives in its own block because removeDatabase() needs it gone; otherwise
            // Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    connectionName.clear();
    pathLocalStorage.clear();
    npc.clear();
    rosterRead = false;
    rosterReader.clear();
    tokenHints.clear();
    lastRemuneration.clear();
    snapshots.clear();
}

QString CServerShared::salt() const
{
    if (saltOverride)
        return *saltOverride;
    const QString stored = CCookie::cookie().stringValue(QStringLiteral("SALT"));
    return stored.isEmpty() ? CEngineServerModelLocal::DEFAULT_SALT : stored;
}
