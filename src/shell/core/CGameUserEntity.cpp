/*
 * Converts a user record to JSON text and back, adds up its statistics, and resolves names and
 * description placeholders through string lookups that can be replaced at run time. Writing goes
 * through writeUserKeys. Reading tries the flat reader, then the JSON parser, and both end in
 * readKeys, so a new key belongs in the writer and in that template. The installed lookups are
 * shared by the whole process behind one mutex.
 */
#include "CGameUserEntity.h"

#include "CClock.h"
#include "CDateUtils.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CStringUtils.h"
#include "LANG.h"

#include <QMutex>
#include <QStringList>

#include <cmath>

namespace {

// An empty function means that nothing is installed, and the getters then use LANG. The lock
// covers both functions.
struct StringTable
{
    QMutex lock;
    CGameUserEntity::StringLookup getString;
    CGameUserEntity::LanguageLookup langID;
};

StringTable &stringTable()
{
    static StringTable table;
    return table;
}

const char *const kPlaceholders[]
    = { "L_STARTED_GAMES", "L_FINISHED_GAMES", "L_WINS_GAMES", "L_LOSES_GAMES", "L_PLAYER_SCORES" };

} // namespace

// Starts with three zeroed statistics, so a new user already serializes one entry per table size.
CGameUserEntity::CGameUserEntity()
    : lastGameTime(CClock::nowUtc().toLocalTime())
    , stats(3)
{
}

void CGameUserEntity::setStringTable(StringLookup getString, LanguageLookup langID)
{
    StringTable &t = stringTable();
    QMutexLocker guard(&t.lock);
    t.getString = std::move(getString);
    t.langID = std::move(langID);
}

QString CGameUserEntity::getString(const QString &key)
{
    // Called outside the lock, so a lookup may itself read records.
    StringLookup lookup;
    {
        StringTable &t = stringTable();
        QMutexLocker guard(&t.lock);
        // The copy keeps the function alive for the call below even if setStringTable replaces it
        // meanwhile.
        lookup = t.getString;
    }
    return lookup ? lookup(key) : LANG::getString(key);
}

QString CGameUserEntity::langID()
{
    LanguageLookup lookup;
    {
        StringTable &t = stringTable();
        QMutexLocker guard(&t.lock);
        lookup = t.langID;
    }
    return lookup ? lookup() : LANG::textLanguage();
}

QString CGameUserEntity::canonicalName() const
{
    return canonicalName(langID());
}

QString CGameUserEntity::canonicalName(const QString &language) const
{
    const QString local = CStringUtils::toLocalText(name, language);
    // The fallback lookup gets only the key, so the anonymous text follows the string table's own
    // language, not the language argument.
    return local.isEmpty() ? getString(QStringLiteral("L_ANONYMOUS")) : local;
}

int CGameUserEntity::scores() const
{
    // Rounds up: a rating of 3.3 gives 16.5 and so 17, while 3.0 gives exactly 15.
    return static_cast<int>(std::ceil(rating * 5));
}

int CGameUserEntity::started() const
{
    int n = 0;
    for (const CGameUserStatisticEntity &s : stats)
        n += s.gamesStarted;
    return n;
}

int CGameUserEntity::finished() const
{
    int n = 0;
    for (const CGameUserStatisticEntity &s : stats)
        n += s.gamesFinished;
    return n;
}

int CGameUserEntity::victories() const
{
    int n = 0;
    for (const CGameUserStatisticEntity &s : stats)
        n += s.gamesWins;
    return n;
}

int CGameUserEntity::losses() const
{
    int n = 0;
    for (const CGameUserStatisticEntity &s : stats)
        n += s.gamesLoses;
    return n;
}

void CGameUserEntity::makeDescription()
{
    // Stores the current numbers, so call it again after stats or rating change; serialize writes
    // the stored text as it is.
    description = QStringLiteral("{L_STARTED_GAMES} %1{BR}{L_FINISHED_GAMES} %2{BR}{L_WINS_GAMES} %3{BR}"
                                 "{L_LOSES_GAMES} %4{BR}{L_PLAYER_SCORES} %5")
                      .arg(started())
                      .arg(finished())
                      .arg(victories())
                      .arg(losses())
                      .arg(scores());
}

QString CGameUserEntity::translateDescription(const QString &text, const QString &br)
{
    QString out = text;
    for (const char *key : kPlaceholders) {
        const QString placeholder = QLatin1Char('{') + QLatin1String(key) + QLatin1Char('}');
        const qsizetype at = out.indexOf(placeholder);
        if (at >= 0)
            out.replace(at, placeholder.size(), getString(QLatin1String(key)));
    }
    // Runs last, so a {BR} inside a looked-up text is replaced as well.
    out.replace(QStringLiteral("{BR}"), br);
    return out;
}

QString CGameUserEntity::serialize() const
{
    CJsonWriter writer;
    writeUserKeys(writer);
    return writer.text();
}

namespace {

// The keys of a user text, from a QJsonObject or from the parser-free flat read.
template <typename Object> void readKeys(CGameUserEntity &user, const Object &o)
{
    // Each field is assigned without a check for its key: a missing id or name becomes 0 or empty
    // instead of keeping its old value.
    user.id = o.value(QLatin1String("id")).toInt();
    user.name = o.value(QLatin1String("name")).toString();
    user.type = o.value(QLatin1String("type")).toInt();
    user.avatar = o.value(QLatin1String("avatar")).toString();
    user.description = o.value(QLatin1String("description")).toString();
    user.balance = o.value(QLatin1String("balance")).toInt();
    user.lastGameTime = CDateUtils::fromDateText(o.value(QLatin1String("lastGameTime")).toString());
    user.rating = o.value(QLatin1String("rating")).toDouble();
    // The list takes its length from the text, so empty stats leave no entries, not three zeroed
    // ones.
    user.stats.clear();
    for (const QString &part :
        CGameTools::splitList(o.value(QLatin1String("stats")).toString(), CGameTools::SEPARATOR_ITEMS)) {
        CGameUserStatisticEntity entry;
        entry.restore(part);
        // Appended even when the part could not be read, as a zeroed entry, so later entries keep
        // their index and with it their table size.
        user.stats.append(entry);
    }
}

} // namespace

void CGameUserEntity::restore(const QString &text)
{
    CGameTools::FlatObject flat;
    if (CGameTools::readFlat(text, flat))
        return readKeys(*this, flat);
    QJsonObject o;
    if (CGameTools::parseObject(text, o))
        readUserKeys(o);
}

void CGameUserEntity::writeUserKeys(CJsonWriter &writer) const
{
    // The order of these calls is the key order of the text. The stats list goes in as one string,
    // so its quotes and separators are escaped here and decoded again before readKeys splits it.
    writer.add("id", id)
        .add("name", name)
        .add("type", type)
        .add("avatar", avatar)
        .add("description", description)
        .add("balance", balance)
        .add("lastGameTime", CDateUtils::toLocalDateText(lastGameTime))
        .add("rating", rating)
        .add("stats", CGameTools::serializeAoISO(stats, CGameTools::SEPARATOR_ITEMS));
}

void CGameUserEntity::readUserKeys(const QJsonObject &o)
{
    readKeys(*this, o);
}
