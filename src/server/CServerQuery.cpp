#include "CServerQuery.h"

#include <QHash>

namespace {
// Kept statements: connection name -> statement text -> prepared statement. Per thread,
// as a connection may only be used by the thread that made it.
thread_local QHash<QString, QHash<QString, QSqlQuery>> cache;
} // namespace

CServerQuery::CServerQuery(const QSqlDatabase &db, const QString &sql) : _connection(db.connectionName()), _sql(sql)
{
    if (!db.isValid() || !db.isOpen()) {
        _error = QStringLiteral("No database connection.");
        return;
    }
    auto connection = cache.find(_connection);
    if (connection != cache.end()) {
        auto kept = connection->find(sql);
        if (kept != connection->end()) {
            _query = std::move(kept.value());
            connection->erase(kept);
            _prepared = true;
            return;
        }
    }
    _query = QSqlQuery(db);
    _prepared = _query.prepare(sql);
    if (!_prepared)
        _error = errorTextOf(_query.lastError());
}

CServerQuery::~CServerQuery()
{
    if (!_prepared)
        return;
    // Reset the statement so it holds no read snapshot while it waits in the cache.
    _query.finish();
    auto connection = cache.find(_connection);
    if (connection == cache.end())
        connection = cache.insert(_connection, {});
    if (!connection->contains(_sql))
        connection->insert(_sql, std::move(_query));
}

void CServerQuery::clearCache(const QString &connectionName)
{
    cache.remove(connectionName);
}

CServerQuery &CServerQuery::bind(const QString &name, const QVariant &value)
{
    if (!_prepared)
        return *this;
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    // A null QString would reach SQLite as NULL; every text column here is NOT NULL and a
    // missing request text means the empty text.
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        _query.bindValue(key, QString::fromLatin1(""));
    else
        _query.bindValue(key, value);
    return *this;
}

bool CServerQuery::exec()
{
    if (!_prepared) {
        if (_error.isEmpty())
            _error = QStringLiteral("Statement not prepared.");
        return false;
    }
    if (!_query.exec()) {
        _error = errorTextOf(_query.lastError());
        return false;
    }
    return true;
}
