/*
 * Turns points in time into three fixed text forms and back, keeping no state between calls. The
 * writers move the time to the target zone first and then put its fields into the text; the
 * readers split or slice the text, check the parts, and give an invalid QDateTime when one doesn't
 * fit. The name tables serve both directions, so a name that was written is found again on
 * reading.
 */
#include "CDateUtils.h"

#include <QStringList>
#include <QTimeZone>

namespace {

// Monday comes first because QDate::dayOfWeek() runs from 1 for Monday to 7 for Sunday, and the
// writer subtracts 1 to index here.
const char *const kDays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const char *const kMonths[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

int indexIn(const char *const *names, int count, const QString &name)
{
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(names[i]))
            return i;
    return -1;
}

// Takes a value of zero or more and pads it with zeros on the left; a value longer than width is
// written whole. Value 4 with width 2 gives "04".
void appendDigits(QString &out, int value, int width)
{
    char digits[12];
    int n = 0;
    // The digits come out lowest first, so they are buffered and read back from the end. Testing
    // after the first pass makes 0 yield one digit.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

// "Sun Dec 27 14:46:04" of a date and a time as they are (no zone conversion). Written
// digit by digit: every user text of every poll carries one.
void appendDayAndTime(QString &out, const QDate &d, const QTime &t)
{
    out += QLatin1String(kDays[d.dayOfWeek() - 1]);
    out += QLatin1Char(' ');
    out += QLatin1String(kMonths[d.month() - 1]);
    out += QLatin1Char(' ');
    appendDigits(out, d.day(), 1);
    out += QLatin1Char(' ');
    appendDigits(out, t.hour(), 2);
    out += QLatin1Char(':');
    appendDigits(out, t.minute(), 2);
    out += QLatin1Char(':');
    appendDigits(out, t.second(), 2);
}

// The year in at least four digits; a year before 1 keeps its sign in front.
void appendYear(QString &out, const QDate &d)
{
    if (d.year() < 0)
        out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    else
        appendDigits(out, d.year(), 4);
}

bool readTime(const QString &text, QTime &time)
{
    const QStringList hms = text.split(QLatin1Char(':'));
    if (hms.size() != 3)
        return false;
    bool ok[3];
    const int h = hms[0].toInt(&ok[0]), m = hms[1].toInt(&ok[1]), s = hms[2].toInt(&ok[2]);
    // The size test demands two characters per part, so "9:05:00" is refused although each part is
    // a number.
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
    // toInt() accepts a sign, so the isDigit() tests keep "GMT++300" from being read as three
    // hours.
    if (!okH || !okM || !text.at(4).isDigit() || !text.at(6).isDigit() || m > 59)
        return false;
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
    // Sign and size are handled apart, since appendDigits takes no negative value: an offset of
    // -12600 seconds gives 210 minutes, written as "GMT-0330".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    QString out;
    out.reserve(36);
    appendDayAndTime(out, local.date(), local.time());
    out += QLatin1String(offset < 0 ? " GMT-" : " GMT+");
    appendDigits(out, minutes / 60, 2);
    appendDigits(out, minutes % 60, 2);
    out += QLatin1Char(' ');
    appendYear(out, local.date());
    return out;
}

QString CDateUtils::toUtcDateText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    const QDateTime utc = time.toUTC();
    QString out;
    out.reserve(32);
    appendDayAndTime(out, utc.date(), utc.time());
    out += QLatin1Char(' ');
    appendYear(out, utc.date());
    out += QLatin1String(" UTC");
    return out;
}

QDateTime CDateUtils::fromDateText(const QString &text)
{
    const QStringList f = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() != 6 || indexIn(kDays, 7, f[0]) < 0)
        return QDateTime();
    // An unknown name gives -1 + 1 = 0, which the month < 1 test below refuses.
    const int month = indexIn(kMonths, 12, f[1]) + 1;
    bool okDay = false;
    const int day = f[2].toInt(&okDay);
    QTime clock;
    if (month < 1 || !okDay || !readTime(f[3], clock))
        return QDateTime();

    int offset = 0;
    QString yearText;
    // The last field tells the forms apart: "UTC" there means the year is the fifth field and
    // offset stays 0; otherwise the fifth field must be a GMT offset and the year comes last.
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
    // The offset from the text settles the point in time, whatever zone this machine is in:
    // 14:46:04 at GMT+0300 is 11:46:04 UTC, which is then shown as local time.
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
    // The text carries no zone mark, so UTC is stated here to match toSqlText.
    return QDateTime(date, clock, QTimeZone::utc());
}
