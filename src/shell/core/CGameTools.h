#pragma once

#include "CStringUtils.h"
#include "ISerializedObject.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <type_traits>

// Joins and splits the list texts that replies and snapshots carry. Separators by kind of
// list: "|+|" games, saved games, chat, avatar sources; "|-|" the rating list; "|*|" the
// players of a game; "|" cards, statistics, integer lists. Separators are not escaped:
// record texts are written with every '|' inside a string as \u007c, so they never hold one.
class CGameTools
{
public:
    CGameTools() = delete;

    static inline const QString SEPARATOR_GAMES = QStringLiteral("|+|");
    static inline const QString SEPARATOR_RATINGS = QStringLiteral("|-|");
    static inline const QString SEPARATOR_PLAYERS = QStringLiteral("|*|");
    static inline const QString SEPARATOR_ITEMS = QStringLiteral("|");

    // The serialize() texts of the elements in order (Base64 each when asked), joined by
    // sep ("|*|" when empty). A null element stops the walk: what was collected so far is
    // returned. Elements may be objects, raw pointers or smart pointers.
    template <typename Range>
    static QString serializeAoISO(const Range &list, const QString &sep = QString(), bool base64 = false)
    {
        QStringList texts;
        for (const auto &element : list) {
            const ISerializedObject *object = asObject(element);
            if (!object)
                break;
            const QString text = object->serialize();
            texts << (base64 ? CStringUtils::base64_encode(text) : text);
        }
        return texts.join(sep.isEmpty() ? SEPARATOR_PLAYERS : sep);
    }
    template <typename Range>
    static QString serializeAoISO(const Range *list, const QString &sep = QString(), bool base64 = false)
    {
        return list ? serializeAoISO(*list, sep, base64) : QString();
    }

    // The decimal texts joined by sep ("|" when empty).
    static QString serializeAoI(const QList<int> &list, const QString &sep = QString());
    // The reverse of serializeAoI; parts that are not integers are skipped.
    static QList<int> parseAoI(const QString &text, const QString &sep = QString());

    // The parts of a list text; the empty text is the empty list.
    static QStringList splitList(const QString &text, const QString &sep);

    // The JSON object of a record text; false when the text is not a JSON object.
    static bool readObject(const QString &text, QJsonObject &object);
    // The same through the JSON parser alone, for a text readFlat has already refused.
    static bool parseObject(const QString &text, QJsonObject &object);
    // True, with pos moved past it, when text holds literal at pos.
    static bool takeLiteral(QStringView text, qsizetype &pos, QLatin1String literal)
    {
        if (!text.mid(pos).startsWith(literal))
            return false;
        pos += literal.size();
        return true;
    }

    // One value of a flat record text, read as QJsonValue reads it (toInt, toDouble,
    // toBool, toString with their empty defaults).
    struct FlatValue
    {
        enum Kind : quint8
        {
            Undefined,
            Null,
            Bool,
            Integer,
            Double,
            String
        };
        Kind kind = Undefined;
        bool flag = false;
        qint64 integer = 0;
        double real = 0;
        QString text;

        bool isString() const { return kind == String; }
        QString toString() const { return kind == String ? text : QString(); }
        bool toBool() const { return kind == Bool && flag; }
        double toDouble() const { return kind == Integer ? double(integer) : kind == Double ? real : 0.0; }
        int toInt() const;
    };
    // The keys of a flat record text in text order.
    struct FlatObject
    {
        QList<QPair<QString, FlatValue>> members;
        // Undefined when the key is missing.
        const FlatValue &value(QLatin1String key) const;
    };
    // Reads the flat record texts our writer makes (see CGameTools.cpp) without building
    // a QJsonObject; false for any other text, which the caller reads with parseObject.
    static bool readFlat(const QString &text, FlatObject &object);

private:
    template <typename T> static const ISerializedObject *asObject(const T &element)
    {
        if constexpr (std::is_pointer_v<T>)
            return element;
        else if constexpr (requires { element.get(); })
            return element.get();
        else
            return &element;
    }
};
