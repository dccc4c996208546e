/*
 * Prepares, binds, steps and reads SQLite statements, and keeps them for reuse in a cache of the
 * running thread. The constructor takes a statement out of that cache or prepares it, and the
 * destructor resets it and puts it back. In between, exec takes the first step itself, next hands
 * out that row before stepping further, and value reads only while a row is current. Three flags,
 * _stepped, _firstRow and _onRow, record this position, and whatever resets the statement must set
 * them to match.
 */
#include "CServerQuery.h"

#include "CGameStatus.h"

#include <QHash>
#include <QSqlDriver>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace {
// A statement's placeholders that name a status, with the status's number: bound when
// the statement is taken, so statement texts say :GAME_INVITING instead of 1.
using Constants = std::vector<std::pair<int, int>>;

// The handle is kept beside the statement to notice a connection name that now stands for another
// database handle.
struct Kept
{
    sqlite3 *handle = nullptr;
    sqlite3_stmt *stmt = nullptr;
    Constants constants;
};

// The keys include the colon because SQLite reports parameter names with their prefix.
const QHash<QByteArray, int> &statusPlaceholders()
{
    static const QHash<QByteArray, int> table = {
        { ":GAME_NONE", toInt(GameStatus::NONE) },
        { ":GAME_INVITING", toInt(GameStatus::INVITING) },
        { ":GAME_DISTRIBUTION", toInt(GameStatus::DISTRIBUTION) },
        { ":GAME_PLAYING", toInt(GameStatus::PLAYING) },
        { ":GAME_ROUNDCOMPLETED", toInt(GameStatus::ROUNDCOMPLETED) },
        { ":GAME_GAMEOVER", toInt(GameStatus::GAMEOVER) },
        { ":GAME_GAMEBREAK", toInt(GameStatus::GAMEBREAK) },
        { ":SEAT_NONE", toInt(SeatStatus::NONE) },
        { ":SEAT_OWNER", toInt(SeatStatus::OWNER) },
        { ":SEAT_JOINING", toInt(SeatStatus::JOINING) },
        { ":SEAT_INVITED", toInt(SeatStatus::INVITED) },
        { ":SEAT_PLAYING", toInt(SeatStatus::PLAYING) },
        { ":SEAT_LOSE", toInt(SeatStatus::LOSE) },
        { ":SEAT_WIN", toInt(SeatStatus::WIN) },
        { ":SEAT_NEUTRAL", toInt(SeatStatus::NEUTRAL) },
        { ":SEAT_LEFT", toInt(SeatStatus::LEFT) },
    };
    return table;
}

Constants constantsOf(sqlite3_stmt *stmt)
{
    Constants found;
    const int count = sqlite3_bind_parameter_count(stmt);
    // SQLite numbers parameters from 1, and a plain ? has no name.
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(stmt, i);
        if (!name)
            continue;
        const auto it = statusPlaceholders().constFind(QByteArray(name));
        if (it != statusPlaceholders().constEnd())
            found.emplace_back(i, it.value());
    }
    return found;
}
// Kept statements: connection name -> statement text -> prepared statement. Per thread,
// as a connection may only be used by the thread that made it.
thread_local QHash<QString, QHash<QString, Kept>> cache;

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The variant holds the sqlite3 pointer itself, so its data is read as a pointer to that
    // pointer. The type name is checked first, since another driver's handle would be misread.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString errorOf(sqlite3 *handle)
{
    return QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle)));
}

// A column name as QSqlRecord holds it: the part after the last dot.
QStringView fieldName(const char16_t *name)
{
    // For example, u.id gives id, and a name without a dot is returned whole.
    const QStringView all(name);
    const qsizetype dot = all.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? all : all.mid(dot + 1);
}
} // namespace

CServerQuery::CServerQuery(const QSqlDatabase &db, const QString &sql)
    : _connection(db.connectionName())
    , _sql(sql)
{
    if (!db.isValid() || !db.isOpen() || !(_handle = handleOf(db))) {
        _error = QStringLiteral("No database connection.");
        return;
    }
    auto connection = cache.find(_connection);
    if (connection != cache.end()) {
        auto kept = connection->find(sql);
        if (kept != connection->end()) {
            // Copied before the erase, which invalidates the iterator. Being out of the cache is
            // what marks the statement as in use.
            const Kept k = kept.value();
            connection->erase(kept);
            if (k.handle == _handle) {
                _stmt = k.stmt;
                _constants = k.constants;
                _prepared = true;
                bindConstants();
                return;
            }
            // A statement belongs to the handle that prepared it, so this one is dropped and the
            // text is prepared afresh below.
            sqlite3_finalize(k.stmt);
        }
    }
    // The length is in bytes, two for each QChar: 10 characters give 20. The flag tells SQLite
    // that the statement will be kept for long.
    const int rc = sqlite3_prepare16_v3(
        _handle, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr);
    // SQLite reports success with a null statement for a text that is empty or only a comment,
    // hence both tests.
    _prepared = rc == SQLITE_OK && _stmt;
    if (!_prepared) {
        _error = rc == SQLITE_OK ? QStringLiteral("Statement not prepared.") : errorOf(_handle);
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        return;
    }
    _constants = constantsOf(_stmt);
    bindConstants();
}

// Needed after each taking from the cache too, because the destructor clears these bindings with
// the rest.
void CServerQuery::bindConstants()
{
    for (const auto &[index, value] : _constants)
        sqlite3_bind_int(_stmt, index, value);
}

CServerQuery::~CServerQuery()
{
    if (!_prepared)
        return;
    // Reset the statement so it holds no read snapshot while it waits in the cache.
    sqlite3_reset(_stmt);
    // A reset alone keeps the bound values; without this call, a parameter the next user leaves
    // unbound would silently carry the old value instead of NULL.
    sqlite3_clear_bindings(_stmt);
    auto connection = cache.find(_connection);
    if (connection == cache.end())
        connection = cache.insert(_connection, {});
    // With nested uses of one text, the inner query ends first and fills the place, so the outer
    // one finalizes its own statement. The cache holds at most one per text.
    if (connection->contains(_sql))
        sqlite3_finalize(_stmt);
    else
        connection->insert(_sql, Kept{ _handle, _stmt, std::move(_constants) });
}

void CServerQuery::clearCache(const QString &connectionName)
{
    // Reaches only the calling thread's cache, and not statements that a live CServerQuery has
    // taken out.
    const auto connection = cache.constFind(connectionName);
    if (connection == cache.constEnd())
        return;
    for (const Kept &k : connection.value())
        sqlite3_finalize(k.stmt);
    cache.remove(connectionName);
}

CServerQuery &CServerQuery::bind(const QString &name, const QVariant &value)
{
    if (!_prepared)
        return *this;
    // SQLite refuses to bind on a statement that has been stepped and not reset. The other
    // bindings survive the reset, so a rerun needs only its changed values bound.
    if (_stepped) {
        sqlite3_reset(_stmt);
        _stepped = _firstRow = _onRow = false;
    }
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    const int index = sqlite3_bind_parameter_index(_stmt, key.toUtf8().constData());
    // A name the statement does not contain is ignored without an error.
    if (index <= 0)
        return *this;
    const auto bindText = [&](const QString &text) {
        // The literal outlives the statement, so SQLite may point at it. Other text is copied
        // (SQLITE_TRANSIENT), as it may be gone before the step.
        if (text.isEmpty())
            sqlite3_bind_text16(_stmt, index, u"", 0, SQLITE_STATIC);
        else
            sqlite3_bind_text16(
                _stmt, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        sqlite3_bind_null(_stmt, index);
        break;
    // A null QString would reach SQLite as NULL; every text column here is NOT NULL and a
    // missing request text means the empty text.
    case QMetaType::QString:
        bindText(value.toString());
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
        sqlite3_bind_int(_stmt, index, value.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        sqlite3_bind_int64(_stmt, index, value.toLongLong());
        break;
    // SQLite integers are signed, so a value above the signed 64-bit range is stored as a negative
    // number.
    case QMetaType::ULongLong:
        sqlite3_bind_int64(_stmt, index, qint64(value.toULongLong()));
        break;
    case QMetaType::Double:
        sqlite3_bind_double(_stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (value.isNull())
            sqlite3_bind_null(_stmt, index);
        else
            bindText(value.toString());
    }
    return *this;
}

void CServerQuery::fail()
{
    // The message is taken first, as later calls on the connection may replace it.
    _error = errorOf(_handle);
    sqlite3_reset(_stmt);
    _stepped = _firstRow = _onRow = false;
}

bool CServerQuery::exec()
{
    if (!_prepared) {
        if (_error.isEmpty())
            _error = QStringLiteral("Statement not prepared.");
        return false;
    }
    if (_stepped)
        sqlite3_reset(_stmt);
    _stepped = true;
    _firstRow = _onRow = false;
    // Stepping here makes an INSERT or UPDATE do its work, and shows its failure, without any call
    // of next. If a row arrives, it waits in _firstRow.
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) {
        _firstRow = true;
        return true;
    }
    if (rc == SQLITE_DONE)
        return true;
    fail();
    return false;
}

bool CServerQuery::exec(QString &error)
{
    if (exec())
        return true;
    error = _error;
    return false;
}

bool CServerQuery::run(const QVariantMap &binds, QString &error)
{
    for (auto it = binds.begin(); it != binds.end(); ++it)
        bind(it.key(), it.value());
    return exec(error);
}

bool CServerQuery::next()
{
    if (_firstRow) {
        _firstRow = false;
        _onRow = true;
        return true;
    }
    // Stops a call after the last row from stepping again, which would make SQLite run the
    // statement from its start.
    if (!_onRow)
        return false;
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    _onRow = false;
    // The end of the rows and a failure both return false; only the failure sets the error text.
    if (rc != SQLITE_DONE)
        _error = errorOf(_handle);
    return false;
}

QVariant CServerQuery::value(int index) const
{
    if (!_onRow || index < 0 || index >= sqlite3_column_count(_stmt))
        return QVariant();
    switch (sqlite3_column_type(_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_stmt, index));
    case SQLITE_NULL:
        // A typed null, so toString gives an empty text and toInt gives 0.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(_stmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(_stmt, index)));
    }
    default: {
        // The text is fetched before its size, because this call may convert it to UTF-16. The
        // size is in bytes: 12 bytes make 6 characters.
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(_stmt, index));
        return QVariant(QString(text, sqlite3_column_bytes16(_stmt, index) / qsizetype(sizeof(QChar))));
    }
    }
}

QVariant CServerQuery::value(const QString &column) const
{
    if (!_prepared)
        return QVariant();
    const int count = sqlite3_column_count(_stmt);
    for (int i = 0; i < count; ++i) {
        const auto *name = static_cast<const char16_t *>(sqlite3_column_name16(_stmt, i));
        // The first match wins, so of g.id and u.id in one result only the earlier can be read by
        // name; the other needs its index.
        if (name && fieldName(name).compare(column, Qt::CaseInsensitive) == 0)
            return value(i);
    }
    return QVariant();
}

qint64 CServerQuery::lastInsertId() const
{
    // SQLite keeps this number for the connection, not the statement, so read it before another
    // insert runs there.
    return _handle ? sqlite3_last_insert_rowid(_handle) : 0;
}
