/*
 * Builds JSON objects as text, one member at a time, without a document in between. The typed
 * adders turn their value into JSON text and hand it to addRaw, which appends it to the shared
 * body; text wraps that body in braces and can be called at any moment. Nested values are written
 * by recursion: value walks arrays itself and gives each nested object a writer of its own.
 * Strings and keys alike pass through quote.
 */
#include "CJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

// The json argument goes in as it stands, so it must already be a complete JSON value. Keys are
// not compared: adding the same key twice writes the member twice.
CJsonWriter &CJsonWriter::addRaw(const QString &key, const QString &json)
{
    if (!_body.isEmpty())
        _body += QLatin1Char(',');
    _body += quote(key);
    _body += QLatin1Char(':');
    _body += json;
    return *this;
}

CJsonWriter &CJsonWriter::add(const QString &key, const QString &value) { return addRaw(key, quote(value)); }

CJsonWriter &CJsonWriter::add(const QString &key, int value) { return addRaw(key, QString::number(value)); }

CJsonWriter &CJsonWriter::add(const QString &key, qint64 value) { return addRaw(key, QString::number(value)); }

// The double becomes a QJsonValue on the way, so it follows the number rules of value: NaN and
// infinity are written as null.
CJsonWriter &CJsonWriter::add(const QString &key, double value) { return addRaw(key, CJsonWriter::value(value)); }

CJsonWriter &CJsonWriter::add(const QString &key, bool value)
{
    return addRaw(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

CJsonWriter &CJsonWriter::add(const QString &key, const QJsonValue &value)
{
    return addRaw(key, CJsonWriter::value(value));
}

CJsonWriter &CJsonWriter::addNull(const QString &key) { return addRaw(key, QStringLiteral("null")); }

QString CJsonWriter::text() const { return QLatin1Char('{') + _body + QLatin1Char('}'); }

namespace {

bool needsEscape(char16_t c) { return c < 0x20 || c == '"' || c == '\\' || c == '|'; }

} // namespace

QString CJsonWriter::quote(const QString &value)
{
    // Record texts nest record texts, so long strings pass through here several times:
    // plain runs are copied whole and only the characters that need it are escaped.
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    const QChar *data = value.constData();
    const qsizetype size = value.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (!needsEscape(c))
            continue;
        out.append(data + run, i - run);
        // run marks the first character not yet copied. For a"b the quote at index 1 copies "a"
        // and moves run to 2; the append after the loop copies "b".
        run = i + 1;
        switch (c) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '|': out += QLatin1String("\\u007c"); break;
        default: out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        }
    }
    out.append(data + run, size - run);
    out += QLatin1Char('"');
    return out;
}

QString CJsonWriter::value(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("null");
        // Whole numbers below 9.0e15 lie under 2^53, where a double holds every integer exactly,
        // so the cast loses nothing: 5.0 is written as "5", not in exponent form.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        // Shortest text that reads back to the same double: 3.3 stays "3.3".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String: return quote(value.toString());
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
        // QJsonObject iterates in key order, so a nested object comes out sorted by key, while
        // members added directly keep the order of the calls.
        for (auto it = object.begin(); it != object.end(); ++it)
            writer.add(it.key(), it.value());
        return writer.text();
    }
    }
    return QStringLiteral("null");
}
