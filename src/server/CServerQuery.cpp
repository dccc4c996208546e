#include "CServerQuery.h"

#include <QSqlError>

CServerQuery::CServerQuery(const QSqlDatabase &db, const QString &sql) : _query(db)
{
    if (!db.isValid() || !db.isOpen()) {
        _error = QStringLiteral("No database connection.");
        return;
    }
    _prepared = _query.prepare(sql);
    if (!_prepared)
        _error = CServerQuery::errorTextOf(_query.lastError());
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
        _error = CServerQuery::errorTextOf(_query.lastError());
        return false;
    }
    return true;
}
