#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// One prepared statement of the local game server. Request values only ever reach the
// database through bind(): the statement text is a constant of the code, never built
// from a request.
//
//   CServerQuery q(db(), "SELECT id FROM users WHERE hid = :hid");
//   q.bind(":hid", hid);
//   if (!q.exec()) return fail(q.errorText());
//   while (q.next()) ... q.value("id").toInt() ...
//
// A statement that fails to prepare reports that from exec(), with the database's text.
// Prepared statements are kept per connection and statement text and reused: a poll
// then costs no parse of its SQL. A statement in use is taken out of the cache, so the
// same text used while an outer use of it is still reading gets a statement of its own.
class CServerQuery
{
public:
    CServerQuery(const QSqlDatabase &db, const QString &sql);
    ~CServerQuery();

    CServerQuery(const CServerQuery &) = delete;
    CServerQuery &operator=(const CServerQuery &) = delete;

    // Binds a named placeholder (":name"); the name may be given with or without ':'.
    CServerQuery &bind(const QString &name, const QVariant &value);

    bool exec();
    bool next() { return _query.next(); }
    QVariant value(const QString &column) const { return _query.value(column); }
    QVariant value(int index) const { return _query.value(index); }
    // Rows changed by the last write; the new row id of the last insert.
    int numRowsAffected() const { return _query.numRowsAffected(); }
    qint64 lastInsertId() const { return _query.lastInsertId().toLongLong(); }

    // The database's detail text of the failure (prepare or exec).
    const QString &errorText() const { return _error; }
    QSqlQuery &query() { return _query; }

    // The detail text of a database error: the engine's own message where there is one.
    static QString errorTextOf(const QSqlError &error)
    {
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }

    // Forgets the kept statements of a connection; call before the connection is removed.
    static void clearCache(const QString &connectionName);

private:
    QSqlQuery _query;
    QString _connection;
    QString _sql;
    bool _prepared = false;
    QString _error;
};
