#include "CServerTransaction.h"

#include "CServerQuery.h"

#include <QHash>
#include <QSqlError>

namespace {
// Connections with an open transaction. All servers of a process run on one thread, but
// the set is per thread so that a connection of another thread is never mistaken for one.
thread_local QHash<QString, CServerTransaction *> openConnections;
} // namespace

CServerTransaction::CServerTransaction(const QSqlDatabase &db)
    : _db(db)
{
    const QString name = _db.connectionName();
    if (!_db.isValid() || !_db.isOpen()) {
        _error = QStringLiteral("No database connection.");
        return;
    }
    if (openConnections.contains(name)) {
        _error = QStringLiteral("A transaction is already open on this connection.");
        return;
    }
    if (!_db.transaction()) {
        _error = CServerQuery::errorTextOf(_db.lastError());
        return;
    }
    openConnections.insert(name, this);
    _open = true;
}

CServerTransaction::~CServerTransaction()
{
    rollback();
}

bool CServerTransaction::commit()
{
    if (!_open)
        return false;
    if (!_db.commit()) {
        _error = CServerQuery::errorTextOf(_db.lastError());
        rollback();
        return false;
    }
    _open = false;
    openConnections.remove(_db.connectionName());
    return true;
}

void CServerTransaction::rollback()
{
    if (!_open)
        return;
    _db.rollback();
    _open = false;
    openConnections.remove(_db.connectionName());
}

bool CServerTransaction::isActive(const QString &connectionName)
{
    return openConnections.contains(connectionName);
}

void CServerTransaction::rollbackOpen(const QString &connectionName)
{
    CServerTransaction *open = openConnections.value(connectionName, nullptr);
    if (open)
        open->rollback();
}
