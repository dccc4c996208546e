/*
 * Holds the text helpers for lists and JSON objects that the restore methods here build on. An
 * empty separator selects SEPARATOR_ITEMS.
 */
#include "CGameTools.h"

#include <QJsonDocument>
#include <QJsonParseError>

QString CGameTools::serializeAoI(const QList<int> &list, const QString &sep)
{
    QStringList texts;
    texts.reserve(list.size());
    for (int v : list)
        texts << QString::number(v);
    return texts.join(sep.isEmpty() ? SEPARATOR_ITEMS : sep);
}

QList<int> CGameTools::parseAoI(const QString &text, const QString &sep)
{
    QList<int> out;
    for (const QString &part : splitList(text, sep.isEmpty() ? SEPARATOR_ITEMS : sep)) {
        bool ok = false;
        const int v = part.toInt(&ok);
        // Parts that are not integers are left out: "4;x;7" split at ";" gives 4 and 7.
        if (ok)
            out << v;
    }
    return out;
}

QStringList CGameTools::splitList(const QString &text, const QString &sep)
{
    // Splitting an empty text would give one empty part instead of none.
    if (text.isEmpty())
        return QStringList();
    return text.split(sep);
}

bool CGameTools::readObject(const QString &text, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // On failure object is left untouched.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}
