#pragma once

#include <QDateTime>
#include <QString>

// The date texts that records carry. Both forms use English day and month names whatever
// the system locale, because peers and stored snapshots read them back:
//   local: "Sun Dec 27 14:46:04 GMT+0300 2026"  (a user's lastGameTime, a saved game's time)
//   UTC:   "Sun Dec 27 11:46:04 2026 UTC"       (a chat message's time, the costs' timestamp)
// Either form reads back to the same point in time; whole seconds only.
class CDateUtils
{
public:
    CDateUtils() = delete;

    // The empty text for an invalid time.
    static QString toLocalDateText(const QDateTime &time);
    static QString toUtcDateText(const QDateTime &time);
    // Reads either form; an invalid time for anything else.
    static QDateTime fromDateText(const QString &text);

    // The form SQLite's datetime('now') writes: "YYYY-MM-DD HH:MM:SS", UTC.
    static QString toSqlText(const QDateTime &time);
    static QDateTime fromSqlText(const QString &text);
};
