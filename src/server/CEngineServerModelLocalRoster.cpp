/*
 * Loads the computer opponents and supplies the statistics and descriptions of users. Loading runs
 * as a chain: initNPC posts the file read, the parser turns the text into entries, missing
 * accounts are inserted, and doInited rebuilds the shared roster from the database and answers the
 * request. The roster therefore reflects the stored accounts, not the file. Lookups by user id
 * search that shared list, and the rating readers are used both here and by the rating table.
 */
#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"
#include "CClock.h"
#include "CGamePlayer.h"
#include "CGameTools.h"
#include "CServerShared.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>

// The roster of computer opponents: "npc.xml" read once per process, an account created
// for every opponent on first sight, and the list every local game server shares.

namespace {
// Opponents' password and token: this prefix and the file position. No digest and no
// Argon2id string has this form, so no sign-in and no session check can match it.
const QString NPC_PREFIX = QStringLiteral("npc#");

// IncludeChildElements takes in the text of nested tags, where the default mode would raise an
// error. The reader ends on the closing tag, so the caller's loop can go on with the next sibling.
QString readChildText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}
} // namespace

// The reference is to the shared list itself, whose contents doInited replaces; do not keep
// references to its elements across a reload.
const QList<CGameUserEntity> &CEngineServerModelLocal::npcList()
{
    return CServerShared::get().npc;
}

// Linear search; returns -1 for a user who is not in the roster. The index holds only until the
// roster is reloaded.
int CEngineServerModelLocal::getNPCIndexByID(int uid)
{
    const QList<CGameUserEntity> &npc = CServerShared::get().npc;
    for (int i = 0; i < npc.size(); ++i) {
        if (npc[i].id == uid)
            return i;
    }
    return -1;
}

// The order is a contract with readRatingColumns, which reads by position: two general columns,
// then five for each game size. A query using this text must give gamerating the alias r.
const QString CEngineServerModelLocal::RATING_COLUMNS = QStringLiteral(
    "r.time_last_played, r.rating, "
    "r.games_2_started, r.games_2_finished, r.games_2_wins, r.games_2_loses, r.games_2_scores, "
    "r.games_3_started, r.games_3_finished, r.games_3_wins, r.games_3_loses, r.games_3_scores, "
    "r.games_4_started, r.games_4_finished, r.games_4_wins, r.games_4_loses, r.games_4_scores");

// The argument first is the index where RATING_COLUMNS begins in the caller's select: 4 in the
// rating table, 0 in fillUserStatistics.
void CEngineServerModelLocal::readRatingColumns(const CServerQuery &q, int first, CGameUserEntity &user)
{
    user.lastGameTime = fromSqlTime(q.value(first).toString());
    user.rating = q.value(first + 1).toDouble();
    while (user.stats.size() < 3)
        user.stats.append(CGameUserStatisticEntity());
    for (int size = 0; size < 3; ++size) {
        // Skips the two general columns and five for each earlier size. With first = 4 and size =
        // 1, c is 4 + 2 + 5 = 11, which is games_3_started.
        const int c = first + 2 + size * 5;
        CGameUserStatisticEntity &s = user.stats[size];
        s.gamesStarted = q.value(c).toInt();
        s.gamesFinished = q.value(c + 1).toInt();
        s.gamesWins = q.value(c + 2).toInt();
        s.gamesLoses = q.value(c + 3).toInt();
        s.gamesScores = q.value(c + 4).toInt();
    }
}

// Returns false and leaves user unchanged when there is no database, the query fails or the user
// has no rating row.
bool CEngineServerModelLocal::fillUserStatistics(CGameUserEntity &user)
{
    if (!hasDatabase())
        return false;
    static const QString sql
        = QStringLiteral("SELECT %1 FROM gamerating r WHERE r.uid = :uid").arg(RATING_COLUMNS);
    CServerQuery q(db(), sql);
    q.bind(":uid", user.id);
    if (!q.exec() || !q.next())
        return false;
    readRatingColumns(q, 0, user);
    return true;
}

// Roster membership decides the type: an opponent keeps its stored description, while anyone else
// gets one made from the entity, so fill in the statistics before calling.
void CEngineServerModelLocal::describeUser(CGameUserEntity &user)
{
    const int npc = getNPCIndexByID(user.id);
    if (npc >= 0) {
        user.description = npcList().at(npc).description;
        user.type = CGamePlayer::PLAYER_NPC;
    } else {
        user.makeDescription();
        user.type = CGamePlayer::PLAYER_REAL;
    }
}

CGameUserEntity CEngineServerModelLocal::getUserStatistics(int uid)
{
    CGameUserEntity user;
    user.id = uid;
    // The result is ignored on purpose of the return type: a user without a rating row comes back
    // with the id set and the other fields as constructed.
    fillUserStatistics(user);
    return user;
}

QString CEngineServerModelLocal::getUserDescription(int uid, bool fromRoster)
{
    // With fromRoster false, even an opponent gets the description made from statistics; with
    // true, a user not found in the roster falls through to the same path.
    if (fromRoster) {
        const int index = getNPCIndexByID(uid);
        if (index >= 0)
            return npcList().at(index).description;
    }
    CGameUserEntity user = getUserStatistics(uid);
    user.makeDescription();
    return user.description;
}

void CEngineServerModelLocal::initNPC(int msgID, int frameID)
{
    // The read completes later on this thread, as a file read of the platform would;
    // requests taken before it see an empty roster.
    QPointer<CEngineServerModelLocal> self(this);
    CServerShared::get().rosterReader = this;
    CClock::post(this, [self, msgID, frameID] {
        // A server gone before its read leaves the roster unread: the next init reads it.
        if (!self || !hasDatabase())
            return;
        // Set before the file is opened, so a file that cannot be opened also counts as read.
        CServerShared::get().rosterRead = true;
        CServerShared::get().rosterReader.clear();
        const RequestScope scope(self);
        const QString dir = CServerShared::get().applicationDir.isEmpty()
            ? QCoreApplication::applicationDirPath()
            : CServerShared::get().applicationDir;
        QFile file(QDir(dir).filePath(NPC_FILE_NAME));
        // An unopened file ends the chain with a null reply and no roster load, unlike a malformed
        // one, which still reaches doInited.
        if (!file.open(QIODevice::ReadOnly)) {
            self->response(msgID, QJsonValue::Null, frameID);
            return;
        }
        self->doInitNPCParseXML(QString::fromUtf8(file.readAll()), msgID, frameID);
    });
}

void CEngineServerModelLocal::doInitNPCParseXML(const QString &text, int msgID, int frameID)
{
    QXmlStreamReader xml(text);
    QList<QStringList> entries;
    // The root element may have any name. Each readNextStartElement loop ends at its parent's
    // closing tag, which is what brings the inner loop back to the next player.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("player")) {
                // Without the skip, the next read would step inside the unknown element and the
                // loop would end at that element's closing tag, losing the players after it.
                xml.skipCurrentElement();
                continue;
            }
            // Holds name, image and description in that order. A missing tag leaves an empty
            // string, and a repeated tag overwrites the earlier value.
            QStringList entry{ QString(), QString(), QString() };
            while (xml.readNextStartElement()) {
                const QStringView tag = xml.name();
                if (tag == QLatin1String("name"))
                    entry[0] = readChildText(xml);
                else if (tag == QLatin1String("image"))
                    entry[1] = readChildText(xml);
                else if (tag == QLatin1String("description"))
                    entry[2] = readChildText(xml);
                else
                    xml.skipCurrentElement();
            }
            entries.append(entry);
        }
    }
    // The rest of the file must be well-formed too: a broken tail is a broken file.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        // A broken file creates nobody; the opponents stored by earlier starts still play.
        doInited(msgID, frameID);
        return;
    }
    doInitListNPC(entries, msgID, frameID);
}

// Creates accounts for opponents not stored yet. Each has its own transaction, so a failed insert
// skips that opponent and the loop goes on to the next.
void CEngineServerModelLocal::doInitListNPC(const QList<QStringList> &entries, int msgID, int frameID)
{
    const QString now = nowText();
    for (int position = 0; position < entries.size(); ++position) {
        const QString &name = entries[position][0];
        // The join with npc means that a real user with the same name does not count as a known
        // opponent. A name repeated in the file finds the account just created for it and is
        // skipped.
        CServerQuery known(db(),
            QStringLiteral("SELECT u.id FROM users u INNER JOIN npc n ON n.uid = u.id "
                           "WHERE u.name = :name LIMIT 1"));
        known.bind(":name", name);
        if (known.exec() && known.next())
            continue;

        // Known opponents still use up a position: if the second of three entries is already
        // stored, the new ones get npc#0 and npc#2.
        const QString secret = NPC_PREFIX + QString::number(position);
        CServerTransaction tx(db());
        if (!tx.isOpen())
            continue;
        CServerQuery user(db(),
            QStringLiteral("INSERT INTO users (login, password, name, balance, avatar, hid, "
                           "regtime, last_visited) VALUES (:name, :secret, :name, :balance, "
                           ":avatar, :secret, :now, :now)"));
        user.bind(":name", name).bind(":secret", secret).bind(":balance", BALANCE_NPC);
        user.bind(":avatar", entries[position][1]).bind(":now", now);
        if (!user.exec())
            continue;
        // Read straight after the users insert, before the other inserts change the last id; the
        // three rows below are tied to the account through it.
        const qint64 uid = user.lastInsertId();
        CServerQuery npc(
            db(), QStringLiteral("INSERT INTO npc (uid, description) VALUES (:uid, :description)"));
        npc.bind(":uid", uid).bind(":description", entries[position][2]);
        CServerQuery rating(
            db(), QStringLiteral("INSERT INTO gamerating (uid, time_last_played) VALUES (:uid, :now)"));
        rating.bind(":uid", uid).bind(":now", now);
        CServerQuery tools(
            db(), QStringLiteral("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)"));
        tools.bind(":uid", uid).bind(":now", now);
        // Commit is reached only when all three inserts succeed, so no account is committed
        // without its npc, rating and tools rows.
        if (!npc.exec() || !rating.exec() || !tools.exec())
            continue;
        tx.commit();
    }
    doInited(msgID, frameID);
}

void CEngineServerModelLocal::doInited(int msgID, int frameID)
{
    QList<CGameUserEntity> &roster = CServerShared::get().npc;
    // Cleared before the query, so a failed reload leaves an empty roster rather than the old one.
    roster.clear();
    CServerQuery q(db(),
        QStringLiteral("SELECT u.id, u.name, u.avatar, u.balance, n.description FROM users u "
                       "INNER JOIN npc n ON n.uid = u.id ORDER BY u.password ASC, u.id ASC"));
    if (!q.exec()) {
        response(msgID, QJsonValue::Null, frameID);
        return;
    }
    QList<CGameUserEntity> loaded;
    QStringList avatars;
    while (q.next()) {
        // Supplies the id and statistics; the remaining fields come from this query, with the
        // description taken from the npc table instead of being made from statistics.
        CGameUserEntity user = getUserStatistics(q.value(0).toInt());
        user.name = q.value(1).toString();
        user.avatar = q.value(2).toString();
        user.balance = q.value(3).toInt();
        user.description = q.value(4).toString();
        loaded.append(user);
        avatars.append(user.avatar);
    }
    roster = loaded;
    // The avatars follow roster order, so the position in the reply matches the index in
    // npcList().
    response(msgID, avatars.join(CGameTools::SEPARATOR_GAMES), frameID);
}
