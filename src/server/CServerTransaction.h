#pragma once

#include <QSqlDatabase>
#include <QString>

// The one way the local game server opens a transaction. QtSql answers a nested
// transaction() with a silent false and the inner writes would then run outside any
// transaction, so a guard that finds one open on its connection refuses to begin:
// isOpen() is false and errorText() says why. A guard that was not committed rolls back
// when it goes out of scope, so no path can leave a transaction open on the connection
// every server of the process shares.
class CServerTransaction
{
public:
    explicit CServerTransaction(const QSqlDatabase &db);
    ~CServerTransaction();

    CServerTransaction(const CServerTransaction &) = delete;
    CServerTransaction &operator=(const CServerTransaction &) = delete;

    // True while this guard holds the open transaction.
    bool isOpen() const { return _open; }
    // Commits; false (and rolled back) when the commit fails.
    bool commit();
    // Rolls back when still open; harmless otherwise.
    void rollback();
    // The database's detail text of the last failure of this guard.
    const QString &errorText() const { return _error; }

    // True when any guard holds a transaction on that connection.
    static bool isActive(const QString &connectionName);
    // Rolls back the transaction open on that connection, if any; its guard then counts
    // as rolled back. A failure reply uses it so that nothing is open while it is handled.
    static void rollbackOpen(const QString &connectionName);

private:
    QSqlDatabase _db;
    bool _open = false;
    QString _error;
};
