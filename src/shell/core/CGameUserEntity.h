#pragma once

#include "CGameUserStatisticEntity.h"
#include "ISerializedObject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class CJsonWriter;

// A user: name (a localised text), avatar source, balance, rating and statistics.
// Text: {id, name, type, avatar, description, balance, lastGameTime, rating, stats}, with
// lastGameTime as a local date text and stats the three statistics texts joined by "|".
class CGameUserEntity : public ISerializedObject
{
public:
    CGameUserEntity();

    // The name for the system language, or the string table's "L_ANONYMOUS" text when
    // that is empty.
    QString canonicalName() const;
    QString canonicalName(const QString &langID) const;
    // ceil(rating * 5), the score of the rating list.
    int scores() const;
    int started() const;
    int finished() const;
    int victories() const;
    int losses() const;

    // description = the statistics line with {L_...} placeholders and {BR} breaks.
    void makeDescription();
    // The placeholders replaced (first occurrence each) by the string table's texts and
    // every {BR} by br.
    static QString translateDescription(const QString &text, const QString &br = QStringLiteral("<br />"));

    QString serialize() const override;
    // Reads the user keys and ignores any others, so a login or player text gives a plain
    // user. A text that is not JSON changes nothing.
    void restore(const QString &text) override;

    // The names and descriptions resolve through LANG (this thread's string table). A test
    // or a tool may install other lookups; empty functions restore LANG.
    using StringLookup = std::function<QString(const QString &key)>;
    using LanguageLookup = std::function<QString()>;
    static void setStringTable(StringLookup getString, LanguageLookup langID);
    static QString getString(const QString &key);
    static QString langID();

    int id = 0;
    QString name;
    QString avatar;
    QString description;
    int balance = 0;
    QDateTime lastGameTime;
    double rating = 0;
    // 0: two-player games, 1: three-player, 2: four-player.
    QList<CGameUserStatisticEntity> stats;
    int type = 0;

protected:
    void writeUserKeys(CJsonWriter &writer) const;
    void readUserKeys(const QJsonObject &object);
};
