/*
 * Builds a JSON object as text by appending each key and value to one growing body, with the
 * braces added only when the text is asked for. Strings go through appendQuoted, which measures
 * the escapes and then writes them in place. Other values become JSON text first and enter through
 * addRaw. Arrays and objects recurse through value, which uses a fresh writer for each nested
 * object.
 */
#include "CJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace {

bool needsEscape(char16_t c)
{
    return c < 0x20 || c == '"' || c == '\\' || c == '|';
}

// The length of the escape that stands for c: \" \\ \b \f \n \r \t, else \u00xx.
qsizetype escapedLength(char16_t c)
{
    // The two-character cases must match those of the switch in appendQuoted, which sizes its
    // buffer from this result; a mismatch would write past the end or leave stray characters.
    switch (c) {
    case '"':
    case '\\':
    case '\b':
    case '\f':
    case '\n':
    case '\r':
    case '\t':
        return 2;
    default:
        return 6;
    }
}

} // namespace

// The json text is inserted unchecked, so it must already be one complete JSON value.
CJsonWriter &CJsonWriter::addRaw(const QString &key, const QString &json)
{
    addKey(key);
    _body += json;
    return *this;
}

void CJsonWriter::addKey(const QString &key)
{
    // An empty body means this is the first key, which takes no comma. Keys are not compared, so
    // adding one twice writes it twice.
    if (!_body.isEmpty())
        _body += QLatin1Char(',');
    appendQuoted(_body, key);
    _body += QLatin1Char(':');
}

CJsonWriter &CJsonWriter::add(const QString &key, const QString &value)
{
    // Quoted straight into the body: a nested record text is not copied once more.
    addKey(key);
    appendQuoted(_body, value);
    return *this;
}

CJsonWriter &CJsonWriter::add(const QString &key, int value)
{
    return addRaw(key, QString::number(value));
}

CJsonWriter &CJsonWriter::add(const QString &key, qint64 value)
{
    // Printed directly because value() takes numbers through a double, which cannot hold every
    // integer above 2^53.
    return addRaw(key, QString::number(value));
}

CJsonWriter &CJsonWriter::add(const QString &key, double value)
{
    // The class name is required, since the parameter hides the function value. A whole number
    // such as 5.0 comes out as 5.
    return addRaw(key, CJsonWriter::value(value));
}

CJsonWriter &CJsonWriter::add(const QString &key, bool value)
{
    return addRaw(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

CJsonWriter &CJsonWriter::add(const QString &key, const QJsonValue &value)
{
    return addRaw(key, CJsonWriter::value(value));
}

CJsonWriter &CJsonWriter::addNull(const QString &key)
{
    return addRaw(key, QStringLiteral("null"));
}

QString CJsonWriter::text() const
{
    // The body stays unchanged, so keys can still be added afterwards; with no keys the text is
    // {}.
    return QLatin1Char('{') + _body + QLatin1Char('}');
}

QString CJsonWriter::quote(const QString &value)
{
    QString out;
    appendQuoted(out, value);
    return out;
}

void CJsonWriter::appendQuoted(QString &out, const QString &value)
{
    // Record texts nest record texts, so long strings pass through here several times and
    // a nested text is dense with escapes: measure first, then write into one allocation.
    const QChar *data = value.constData();
    const qsizetype size = value.size();
    qsizetype extra = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (needsEscape(c))
            extra += escapedLength(c) - 1;
    }
    const qsizetype at = out.size();
    // May move the buffer, so the write pointer is taken only afterwards. For the same reason
    // value must not be the same string object as out.
    out.resize(at + size + extra + 2);
    QChar *o = out.data() + at;
    *o++ = QLatin1Char('"');
    if (extra == 0) {
        std::copy(data, data + size, o);
        o += size;
    } else {
        static constexpr char kHex[] = "0123456789abcdef";
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (!needsEscape(c)) {
                *o++ = QChar(c);
                continue;
            }
            *o++ = QLatin1Char('\\');
            switch (c) {
            case '"':
                *o++ = QLatin1Char('"');
                break;
            case '\\':
                *o++ = QLatin1Char('\\');
                break;
            case '\b':
                *o++ = QLatin1Char('b');
                break;
            case '\f':
                *o++ = QLatin1Char('f');
                break;
            case '\n':
                *o++ = QLatin1Char('n');
                break;
            case '\r':
                *o++ = QLatin1Char('r');
                break;
            case '\t':
                *o++ = QLatin1Char('t');
                break;
            // Two hex digits are enough because the characters that need escaping all lie below
            // 0x80: '|' is 0x7c, giving 7 and then c.
            default: // '|' and the other control characters: \u00xx
                *o++ = QLatin1Char('u');
                *o++ = QLatin1Char('0');
                *o++ = QLatin1Char('0');
                *o++ = QLatin1Char(kHex[(c >> 4) & 0xF]);
                *o++ = QLatin1Char(kHex[c & 0xF]);
            }
        }
    }
    *o = QLatin1Char('"');
}

QString CJsonWriter::value(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(d))
            return QStringLiteral("null");
        // The limit lies just under 2^53 (about 9.007e15), so the cast to qint64 is exact. Larger
        // whole numbers take the general form below.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        // Shortest text that reads back to the same double: 3.3 stays "3.3".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return quote(value.toString());
    case QJsonValue::Array: {
        QString out = QStringLiteral("[");
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            out += CJsonWriter::value(array.at(i));
        }
        return out + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        CJsonWriter writer;
        const QJsonObject object = value.toObject();
        // Each member passes through add and so back into value, one level of recursion per level
        // of nesting.
        for (auto it = object.begin(); it != object.end(); ++it)
            writer.add(it.key(), it.value());
        return writer.text();
    }
    }
    return QStringLiteral("null");
}
