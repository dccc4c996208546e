/*
 * Turns moments into two kinds of text and back: a date text with English names, local with its
 * offset or in UTC, and a plain SQL text in UTC. The writers take the zone conversion first and
 * format the resulting fields; the readers check each field, build the moment in the zone the text
 * names and return an invalid QDateTime when a field does not fit. Names come from fixed tables,
 * so the user's locale has no effect.
 */
#include "CDateUtils.h"

#include <QStringList>
#include <QTimeZone>

namespace {

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday; dayAndTime subtracts 1
// to get the index.
const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The comparison is exact, case included; -1 means that the name is unknown.
int indexIn(const char *const *names, int count, const QString &name)
{
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(names[i]))
            return i;
    return -1;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// "Sun Dec 27 14:46:04" of a date and a time as they are (no zone conversion).
QString dayAndTime(const QDate &d, const QTime &t)
{
    return QStringLiteral("%1 %2 %3 %4:%5:%6")
        .arg(QLatin1String(kDays[d.dayOfWeek() - 1]), QLatin1String(kMonths[d.month() - 1]))
        .arg(d.day())
        .arg(two(t.hour()), two(t.minute()), two(t.second()));
}

QString year(const QDate &d) { return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); }

bool readTime(const QString &text, QTime &time)
{
    const QStringList hms = text.split(QLatin1Char(':'));
    if (hms.size() != 3)
        return false;
    bool ok[3];
    const int h = hms[0].toInt(&ok[0]), m = hms[1].toInt(&ok[1]), s = hms[2].toInt(&ok[2]);
    // The length test demands two characters a field, so "9:05:00" is refused although its numbers
    // are valid.
    if (!ok[0] || !ok[1] || !ok[2] || hms[0].size() != 2 || hms[1].size() != 2 || hms[2].size() != 2)
        return false;
    time = QTime(h, m, s);
    return time.isValid();
}

// "GMT+0300" -> +10800 seconds.
bool readOffset(const QString &text, int &seconds)
{
    if (text.size() != 8 || !text.startsWith(QLatin1String("GMT")))
        return false;
    const QChar sign = text.at(3);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    bool okH = false, okM = false;
    const int h = text.mid(4, 2).toInt(&okH), m = text.mid(6, 2).toInt(&okM);
    // toInt accepts a sign, so the first character of each pair must be a digit: "GMT+-300" fails
    // here.
    if (!okH || !okM || !text.at(4).isDigit() || !text.at(6).isDigit() || m > 59)
        return false;
    // "GMT-0330" gives -(3 * 3600 + 30 * 60) = -12600.
    seconds = (h * 3600 + m * 60) * (sign == QLatin1Char('-') ? -1 : 1);
    return true;
}

} // namespace

QString CDateUtils::toLocalDateText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is taken off before dividing, so that -12600 seconds become 210 minutes, written as
    // 03 and 30 after the "-".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return QStringLiteral("%1 GMT%2%3%4 %5")
        .arg(dayAndTime(local.date(), local.time()), offset < 0 ? QStringLiteral("-") : QStringLiteral("+"),
             two(minutes / 60), two(minutes % 60), year(local.date()));
}

QString CDateUtils::toUtcDateText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    const QDateTime utc = time.toUTC();
    return QStringLiteral("%1 %2 UTC").arg(dayAndTime(utc.date(), utc.time()), year(utc.date()));
}

QDateTime CDateUtils::fromDateText(const QString &text)
{
    const QStringList f = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The day name must be a known one but is not compared with the date.
    if (f.size() != 6 || indexIn(kDays, 7, f[0]) < 0)
        return QDateTime();
    // An unknown month gives -1 + 1 = 0, which the test for month < 1 catches.
    const int month = indexIn(kMonths, 12, f[1]) + 1;
    bool okDay = false;
    const int day = f[2].toInt(&okDay);
    QTime clock;
    if (month < 1 || !okDay || !readTime(f[3], clock))
        return QDateTime();

    int offset = 0;
    QString yearText;
    // The year's place depends on the layout: "14:46:04 2009 UTC" has it fifth, "14:46:04 GMT+0300
    // 2009" sixth. For UTC the offset stays 0.
    if (f[5] == QLatin1String("UTC")) {
        yearText = f[4];
    } else if (readOffset(f[4], offset)) {
        yearText = f[5];
    } else {
        return QDateTime();
    }
    bool okYear = false;
    const int y = yearText.toInt(&okYear);
    const QDate date(y, month, day);
    if (!okYear || yearText.size() != 4 || !date.isValid())
        return QDateTime();
    // The clock is read at the text's own offset and then moved to local time: 14:46:04 at
    // GMT+0300 is the moment 11:46:04 UTC.
    return QDateTime(date, clock, QTimeZone(offset)).toLocalTime();
}

QString CDateUtils::toSqlText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime CDateUtils::fromSqlText(const QString &text)
{
    // Date and time apart: read as one local time, a moment inside a daylight-saving gap
    // would be moved.
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return QDateTime();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !clock.isValid())
        return QDateTime();
    return QDateTime(date, clock, QTimeZone::utc());
}
