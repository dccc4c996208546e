#pragma once

#include <QJsonValue>
#include <QString>

// Writes a compact JSON object with its keys in the order they are added, so that one
// state always gives one text. Every '|' inside a string is written as \u007c: a record
// text then never contains a list separator ("|+|", "|-|", "|*|", "|"), whatever a name
// or a chat line holds. Any JSON reader decodes the escape, so peers are unaffected.
class CJsonWriter
{
public:
    CJsonWriter &add(const QString &key, const QString &value);
    CJsonWriter &add(const QString &key, const char *value) { return add(key, QString::fromUtf8(value)); }
    CJsonWriter &add(const QString &key, int value);
    CJsonWriter &add(const QString &key, qint64 value);
    CJsonWriter &add(const QString &key, double value);
    CJsonWriter &add(const QString &key, bool value);
    CJsonWriter &add(const QString &key, const QJsonValue &value);
    CJsonWriter &addNull(const QString &key);

    QString text() const;

    // A JSON string literal, quotes included, with '|' escaped.
    static QString quote(const QString &value);
    // Any JSON value in compact form, object keys as QJsonObject orders them.
    static QString value(const QJsonValue &value);

private:
    CJsonWriter &addRaw(const QString &key, const QString &json);
    void addKey(const QString &key);
    // Appends the string literal of value to out.
    static void appendQuoted(QString &out, const QString &value);

    QString _body;
};
