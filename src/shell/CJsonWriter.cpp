#include "CJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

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

QString CJsonWriter::quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : value) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '|': out += QStringLiteral("\\u007c"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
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
        for (auto it = object.begin(); it != object.end(); ++it)
            writer.add(it.key(), it.value());
        return writer.text();
    }
    }
    return QStringLiteral("null");
}
