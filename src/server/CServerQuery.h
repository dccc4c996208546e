#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the local game server. Request values only ever reach the
// database through bind(): the statement text is a constant of the code, never built
// from a request.
//
//   CServerQuery q(db(), "SELECT id FROM users WHERE hid = :hid");
//   q.bind(":hid", hid);
//   if (!q.exec()) return fail(q.errorText());
//   while (q.next()) ... q.value("id").toInt() ...
//
// Placeholders that name a status (:GAME_INVITING, :SEAT_PLAYING, …; see CGameStatus.h)
// are bound to its number by the statement itself.
//
// A statement that fails to prepare reports that from exec(), with the database's text.
// Prepared statements are kept per connection and statement text and reused: a poll
// then costs no parse of its SQL. A statement in use is taken out of the cache, so the
// same text used while an outer use of it is still reading gets a statement of its own.
//
// It speaks to SQLite directly through the QSQLITE connection's handle: QSqlQuery builds
// the column metadata and copies every value of a row on each run, which cost more than
// the statements of a poll themselves. Values read back as QSqlQuery gives them: INTEGER
// as qlonglong, REAL as double, TEXT as QString, BLOB as QByteArray, NULL as a null QString.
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
    // exec(), with the database's text in error on a failure.
    bool exec(QString &error);
    // Binds every value of binds (named as for bind()), then exec(error).
    bool run(const QVariantMap &binds, QString &error);
    bool next();
    QVariant value(const QString &column) const;
    QVariant value(int index) const;
    // The new row id of the last insert.
    qint64 lastInsertId() const;

    // The database's detail text of the failure (prepare or exec).
    const QString &errorText() const { return _error; }

    // The detail text of a database error: the engine's own message where there is one.
    static QString errorTextOf(const QSqlError &error)
    {
        return error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }

    // Forgets the kept statements of a connection; call before the connection is removed.
    static void clearCache(const QString &connectionName);

private:
    void fail();
    void bindConstants();

    sqlite3 *_handle = nullptr;
    sqlite3_stmt *_stmt = nullptr;
    QString _connection;
    QString _sql;
    bool _prepared = false;
    bool _stepped = false; // run since its last reset: a bind must reset it first
    bool _firstRow = false; // exec() stepped onto a row that next() has not handed out
    bool _onRow = false; // value() reads the current row
    QString _error;
    std::vector<std::pair<int, int>> _constants;
};
