/*
 * Gives game tests a set of known players, a way to put any table position straight into the
 * database, and short wrappers for the server's game requests. SetUp() registers the people A, B
 * and C and maps N1 to N3 to the roster's opponents; every other method finds ids and sessions
 * through those names. table() turns a few lines of text into a stored game, the wrappers act on
 * it through the server, and stored() and column() read the outcome back. checkInvariants() stands
 * apart from the fixture and judges any game record by itself.
 */
#include "CGameFixture.h"

#include "CGameModel.h"
#include "CServerQuery.h"

#include <QSet>

namespace {

// The names are in alphabetical order, so the roster's ordering by name keeps them as written and
// N1, N2 and N3 are Nina, Oleg and Pavel.
const QString ROSTER = QStringLiteral(
    "<players>"
    "<player><name>Nina</name><image>avatars/n1.png</image><description>first</description></player>"
    "<player><name>Oleg</name><image>avatars/n2.png</image><description>second</description></player>"
    "<player><name>Pavel</name><image>avatars/n3.png</image><description>third</description></player>"
    "</players>");

// The words that table() accepts after "status". The lookup uses QMap::value, which gives 0 for a
// word not listed, the same as NONE.
const QMap<QString, int> GAME_STATUS = { { "NONE", 0 }, { "INVITING", 1 }, { "DISTRIBUTION", 2 },
    { "PLAYING", 3 }, { "ROUNDCOMPLETED", 4 }, { "GAMEOVER", 5 }, { "GAMEBREAK", 6 } };
const QMap<QString, int> GAME_ACTION
    = { { "NONE", 0 }, { "CALL", 1 }, { "REQUEST_SUIT", 2 }, { "COLLECT", 3 }, { "SHUFFLING", 4 } };
// The three TAKE entries have the highest numbers; code below finds a penalised seat by comparing
// with >= ACTION_TAKE_1_CARDS.
const QMap<QString, int> PLAYER_ACTION
    = { { "NONE", 0 }, { "CALL", 1 }, { "SETTING_SUIT", 2 }, { "COLLECT", 3 }, { "PASS", 4 },
          { "REPEAT_CALL", 5 }, { "TAKE_1", 6 }, { "TAKE_2", 7 }, { "TAKE_5", 8 } };

// Four suits of nine ranks, 6 to 14, make 36 cards, listed suit by suit. checkInvariants() expects
// a pack of the same size.
QStringList allCards()
{
    QStringList list;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 6; rank <= 14; ++rank)
            list << CPlayingCard(rank, suit).serialize();
    return list;
}

} // namespace

void CGameFixture::SetUp()
{
    // The base fixture comes first, because start() and registerUser() rely on what it sets up.
    CServerFixture::SetUp();
    const CReplyText init = start(ROSTER);
    ASSERT_EQ(init.errorID(), 400);
    for (const QString &name : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }) {
        const Account a
            = registerUser(name.toLower() + QStringLiteral("login"), QStringLiteral("secret"), name);
        _ids[name] = a.id;
        _hids[name] = a.hid;
    }
    const QList<CGameUserEntity> &npc = CEngineServerModelLocal::npcList();
    // Checked before the loop indexes three entries; an ASSERT leaves SetUp() at once.
    ASSERT_EQ(npc.size(), 3);
    for (int i = 0; i < 3; ++i)
        _ids[QStringLiteral("N%1").arg(i + 1)] = npc[i].id;
}

CPlayingCard CGameFixture::card(const QString &text)
{
    CPlayingCard c;
    c.restore(text);
    return c;
}

// Builds a game from text and returns its new id. A line starts with seat, pile, pack or confirms;
// any other line is read as pairs of key and value, such as "status PLAYING caller A". Seats are
// numbered in the order of their lines. What is left out takes a default: playing, waiting for a
// call, last updated 10 s ago, first seat as caller and dealer.
int CGameFixture::table(const QString &lines)
{
    CServerGameModel game;
    game.status = CGameModel::STATUS_PLAYING;
    game.actionID = CGameModel::ACTION_CALL;
    int age = 10;
    int trigger = 0;
    // Stays empty unless the text names a uid, so that the value can be derived from the seats at
    // the end.
    std::optional<int> uid;
    QStringList drawable;
    bool packGiven = false;
    // Every card in a hand or in the pile. It decides which cards "rest" may take and how the pack
    // text marks them.
    QSet<QString> placed;
    QMap<QString, QString> seatCaller;
    // Kept as names because the line that gives caller and dealer may come before the seat lines;
    // they become seat numbers once all lines are read.
    QString callerName, dealerName;
    int restSeat = -1;

    for (const QString &raw : lines.split('\n', Qt::SkipEmptyParts)) {
        const QStringList w = raw.simplified().split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        const QString kind = w[0];
        if (kind == "seat") {
            auto p = std::make_shared<CGamePlayer>();
            p->id = id(w[1]);
            p->name = w[1];
            p->type = w[1].startsWith('N') ? CGamePlayer::PLAYER_NPC : CGamePlayer::PLAYER_REAL;
            p->setStatus(CGamePlayer::STATUS_PLAYING);
            p->balance = 100;
            QString mode;
            for (int i = 2; i < w.size(); ++i) {
                if (w[i] == "rest") {
                    // The seat is appended only after its words are read, so the current size is
                    // the index it will get.
                    restSeat = static_cast<int>(game.players.size());
                    continue;
                }
                // A mode word applies to the words after it: "hand 06 1A act CALL" puts two cards
                // and then sets the action.
                if (w[i] == "hand" || w[i] == "act" || w[i] == "score" || w[i] == "prev") {
                    mode = w[i];
                    continue;
                }
                if (mode == "hand") {
                    p->putCard(card(w[i]));
                    placed.insert(w[i]);
                } else if (mode == "act") {
                    p->setAction(PLAYER_ACTION.value(w[i]));
                } else if (mode == "score") {
                    p->setScore(w[i].toInt());
                } else if (mode == "prev") {
                    p->setPrevScore(w[i].toInt());
                }
            }
            game.players.append(p);
            // Grows together with players, one entry per seat.
            game.playersSaveStatus.append(CGamePlayer::STATUS_PLAYING);
        } else if (kind == "pile") {
            for (int i = 1; i < w.size(); ++i) {
                if (w[i] == "suit") {
                    game.desktop.setSuit(w.value(i + 1).toInt());
                    break;
                }
                // Only notes the card as placed. The pile itself is written after the loop, in one
                // piece.
                placed.insert(w[i]);
            }
        } else if (kind == "pack") {
            // A bare "pack" line is meaningful: it gives a pack with nothing to draw, whereas no
            // such line makes every unplaced card drawable.
            packGiven = true;
            drawable = w.mid(1);
        } else if (kind == "confirms") {
            for (int i = 1; i < w.size(); ++i)
                game.confirms.append(id(w[i]));
        } else {
            // Walks in steps of two and stops when a key has no value after it.
            for (int i = 0; i + 1 < w.size(); i += 2) {
                const QString k = w[i], v = w[i + 1];
                if (k == "status")
                    game.status = GAME_STATUS.value(v);
                else if (k == "action")
                    game.actionID = GAME_ACTION.value(v);
                else if (k == "caller")
                    callerName = v;
                else if (k == "dealer")
                    dealerName = v;
                else if (k == "first")
                    game.firstCall = v == "1";
                else if (k == "takes")
                    game.countTakes = v.toInt();
                else if (k == "round")
                    game.round = v.toInt();
                else if (k == "age")
                    age = v.toInt();
                else if (k == "trigger")
                    trigger = v.toInt();
                else if (k == "uid")
                    uid = id(v);
            }
        }
    }
    // Any pile, also one that laying could not build: the pile text is restored as given.
    {
        QStringList pile;
        for (const QString &raw : lines.split('\n', Qt::SkipEmptyParts)) {
            const QStringList w = raw.simplified().split(' ', Qt::SkipEmptyParts);
            if (w.value(0) != "pile")
                continue;
            for (int i = 1; i < w.size() && w[i] != "suit"; ++i)
                pile << w[i];
        }
        // Read before restore(), which is given suit and cards together. "pile 08 suit 0" becomes
        // suit 0 with cards "08", and several cards are joined by '|'.
        const int suit = game.desktop.suit();
        game.desktop.restore(QStringLiteral("{\"suit\":%1,\"cards\":\"%2\"}").arg(suit).arg(pile.join('|')));
    }
    // "rest": every card that is nowhere else goes into that seat's hand.
    if (restSeat >= 0) {
        // Runs after all lines are read, since a later pile or pack line may still claim a card.
        // Cards handed out here are added to placed, or the pack would list them as drawable.
        for (const QString &c : allCards()) {
            if (placed.contains(c) || drawable.contains(c))
                continue;
            game.players[restSeat]->putCard(card(c));
            placed.insert(c);
        }
    }
    game.caller = callerName.isEmpty() ? 0 : game.getPlayerIndex(id(callerName));
    game.distributor = dealerName.isEmpty() ? 0 : game.getPlayerIndex(id(dealerName));

    // Pack text: drawable cards first in the given order, then cards in play, then discards.
    QString pack;
    // With a pack line only its cards can be drawn, and those named nowhere count as discards.
    QStringList order = packGiven ? drawable : QStringList();
    for (const QString &c : allCards())
        if (!order.contains(c) && !placed.contains(c) && !packGiven)
            order << c;
    for (const QString &c : order)
        pack += c + "2";
    for (const QString &c : allCards()) {
        if (order.contains(c))
            continue;
        // The digit after each card is its state: 2 drawable, 1 in play, 0 neither. A card 07 held
        // by nobody gives "072" without a pack line and "070" with a pack line that omits it,
        // while a card 08 in the pile gives "081".
        pack += c + (placed.contains(c) ? "1" : "0");
    }
    game.pack.restore(pack + "0");
    // Follows the hands, the pile, the caller and the pack, so it works on the complete position.
    game.setEnabledPlayersCards();

    // Without an explicit uid the caller is stored, unless a seat is collecting or penalised:
    // "seat B act TAKE_2" stores B's id. If several seats qualify, the last one wins.
    if (!uid) {
        uid = game.idAt(game.caller);
        for (const CGamePlayerPtr &p : game.players)
            if (p->action() == CGamePlayer::ACTION_COLLECT || p->action() >= CGamePlayer::ACTION_TAKE_1_CARDS)
                uid = p->id;
    }
    // Written directly, past the server's operations, so positions that play could not reach are
    // possible too. The owner is A even when A has no seat.
    CServerQuery q(CEngineServerModelLocal::db(),
        QStringLiteral("INSERT INTO games (owner, time_created, time_updated, game_lock, status, "
                       "uid_collecting, snapshot, "
                       "action_trigger, breakable) VALUES (:owner, :created, :updated, 0, :status, :uid, "
                       ":snapshot, :trigger, 0)"));
    q.bind(":owner", id("A"))
        .bind(":created", sqlTime(-100))
        .bind(":updated", sqlTime(-age))
        .bind(":status", game.status)
        .bind(":uid", *uid)
        .bind(":snapshot", game.serialize())
        .bind(":trigger", trigger);
    EXPECT_TRUE(q.exec()) << q.errorText().toStdString();
    const int gameID = static_cast<int>(q.lastInsertId());
    // One row per seat, opponents included, so that membership agrees with the seats in the
    // snapshot.
    for (const CGamePlayerPtr &p : game.players)
        exec(QStringLiteral("INSERT INTO gameplayers (uid, gid, status, time_invited, time_updated) "
                            "VALUES (:uid, :gid, 4, :now, :now)"),
            { { ":uid", p->id }, { ":gid", gameID }, { ":now", sqlTime(-100) } });
    return gameID;
}

// Returns a detached copy: changing it leaves the row alone until a test writes it back.
CServerGameModel CGameFixture::stored(int gameID)
{
    CServerGameModel game;
    game.restore(column(gameID, QStringLiteral("snapshot")).toString());
    return game;
}

QVariant CGameFixture::column(int gameID, const QString &name)
{
    // A column name cannot be a bound parameter and goes into the SQL text itself, so it must come
    // from this list. A test that needs another column adds it here.
    static const QStringList allowed = { "snapshot", "status", "uid_collecting", "action_trigger",
        "time_updated", "breakable", "owner", "game_lock" };
    EXPECT_TRUE(allowed.contains(name));
    return scalar(QStringLiteral("SELECT %1 FROM games WHERE id = :id").arg(name), { { ":id", gameID } });
}

CReplyText CGameFixture::send(Op op, const QVariantMap &data)
{
    QVariantMap d = data;
    // A test can pass its own frameID to act as another client window; otherwise 3 is used.
    if (!d.contains("frameID"))
        d["frameID"] = 3;
    return CReplyText::read(call(op, d).msg);
}

CReplyText CGameFixture::resetTrigger(const QString &who, int gameID)
{
    return send(&CEngineServerModelLocal::doResetTrigger, { { "hid", hid(who) }, { "gameID", gameID } });
}

// An empty text sends 0 as the card, which is how a player draws or passes; any other text is sent
// as the card's hash.
CReplyText CGameFixture::callCard(const QString &who, int gameID, const QString &c)
{
    return send(&CEngineServerModelLocal::doCall,
        { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", gameID },
            { "card", c.isEmpty() ? 0 : card(c).hash() } });
}

// who signs the request and appears as ownerID even when it is not the game's owner; forWhom is
// the seat that gets the card.
CReplyText CGameFixture::requestCard(const QString &who, int gameID, const QString &forWhom)
{
    return send(&CEngineServerModelLocal::doRequestCard,
        { { "hid", hid(who) }, { "ownerID", id(who) }, { "gameID", gameID }, { "userID", id(forWhom) } });
}

CReplyText CGameFixture::setSuit(const QString &who, int gameID, int suit)
{
    return send(&CEngineServerModelLocal::doSetSuit,
        { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", gameID }, { "suit", suit } });
}

// An opponent has no session to act with, so the owner's hid signs the request and the opponent is
// named in userID.
CReplyText CGameFixture::callNPC(const QString &owner, int gameID, const QString &npc)
{
    return send(&CEngineServerModelLocal::doRequestCallNPC,
        { { "hid", hid(owner) }, { "ownerID", id(owner) }, { "gameID", gameID }, { "userID", id(npc) } });
}

CReplyText CGameFixture::suitNPC(const QString &owner, int gameID, const QString &npc)
{
    return send(&CEngineServerModelLocal::doRequestSuitNPC,
        { { "hid", hid(owner) }, { "ownerID", id(owner) }, { "gameID", gameID }, { "userID", id(npc) } });
}

CReplyText CGameFixture::deal(const QString &owner, int gameID)
{
    return send(&CEngineServerModelLocal::doRequestCardsDistribution,
        { { "hid", hid(owner) }, { "ownerID", id(owner) }, { "gameID", gameID } });
}

// Keeps the order of the hand, so a test can compare position as well as content.
QString CGameFixture::handText(const CGamePlayer &player)
{
    QStringList parts;
    for (const CGamePlayingCardPtr &c : player.cards())
        parts << c->cardText();
    return parts.join(' ');
}

QString CGameFixture::pileText(const CServerGameModel &game)
{
    QStringList parts;
    for (const CPlayingCard &c : game.desktop.cards())
        parts << c.serialize();
    return parts.join(' ');
}

// Returns an empty text when every rule holds, otherwise a description of the first one broken. It
// only reads the record. The early returns matter: the caller's range is settled before that seat
// is looked up further down.
QString checkInvariants(const CServerGameModel &game)
{
    const int n = game.countPlayers();
    if (n < 2)
        return QStringLiteral("fewer than two seats");
    if (game.caller < 0 || game.caller >= n || game.distributor < 0 || game.distributor >= n)
        return QStringLiteral("caller or distributor out of range");
    // Where each card is: hands and pile must be exactly the pack's cards in play.
    QMap<int, int> seen;
    // Counts by hash over all hands and the pile together, so a card lying in both comes to 2.
    for (const CGamePlayerPtr &p : game.players)
        for (const CGamePlayingCardPtr &c : p->cards())
            ++seen[c->hash()];
    for (const CPlayingCard &c : game.desktop.cards())
        ++seen[c.hash()];
    if (game.pack.size() != 36)
        return QStringLiteral("pack of %1 cards").arg(game.pack.size());
    for (int i = 0; i < game.pack.size(); ++i) {
        const int h = game.pack.peekCard(i)->hash();
        const bool used = game.pack.isUsed(i);
        // take() removes the entry and gives 0 for a card nobody holds. Whatever remains in seen
        // after the loop is held without being part of the pack.
        const int count = seen.take(h);
        if (used && count != 1)
            return QStringLiteral("card %1 in play but held %2 times").arg(h).arg(count);
        if (!used && count != 0)
            return QStringLiteral("card %1 in the pack and held").arg(h);
        // A card in play must not be drawable as well, or it could be dealt a second time.
        if (used && game.pack.isEnabled(i))
            return QStringLiteral("card %1 used and drawable").arg(h);
    }
    if (!seen.isEmpty())
        return QStringLiteral("a held card is not in the pack");

    // Sorts the seats by what they are waiting to do: take cards, move, or name a suit. The status
    // rules below allow exactly one such seat at a time.
    int takers = 0, movers = 0, suitors = 0;
    for (const CGamePlayerPtr &p : game.players) {
        const int a = p->action();
        takers += (a == CGamePlayer::ACTION_COLLECT || a >= CGamePlayer::ACTION_TAKE_1_CARDS) ? 1 : 0;
        movers += (a == CGamePlayer::ACTION_CALL || a == CGamePlayer::ACTION_REPEAT_CALL
                      || a == CGamePlayer::ACTION_PASS)
            ? 1
            : 0;
        suitors += a == CGamePlayer::ACTION_SETTING_SUIT ? 1 : 0;
    }
    const bool penalty = [&] {
        for (const CGamePlayerPtr &p : game.players)
            if (p->action() >= CGamePlayer::ACTION_TAKE_1_CARDS)
                return true;
        return false;
    }();
    // Outstanding penalty cards need a seat that must take them; a plain ACTION_COLLECT does not
    // count as one.
    if (game.countTakes > 0 && !penalty)
        return QStringLiteral("countTakes without a penalised seat");
    const CGamePlayer *caller = game.seat(game.caller);
    switch (game.status) {
    case CGameModel::STATUS_DISTRIBUTION:
        // During a deal exactly one seat collects and nobody may move yet.
        if (takers != 1 || movers != 0)
            return QStringLiteral("deal: %1 collectors").arg(takers);
        break;
    case CGameModel::STATUS_PLAYING:
        // The single mover must also be the caller. A lone mover in another seat passes the count
        // but fails on the caller's action.
        if (game.actionID == CGameModel::ACTION_CALL
            && (movers != 1 || takers != 0
                || !(caller->action() == CGamePlayer::ACTION_CALL
                    || caller->action() == CGamePlayer::ACTION_REPEAT_CALL
                    || caller->action() == CGamePlayer::ACTION_PASS)))
            return QStringLiteral("call: %1 movers, %2 takers").arg(movers).arg(takers);
        // The caller itself names the suit, and no other seat may move or take meanwhile.
        if (game.actionID == CGameModel::ACTION_REQUEST_SUIT
            && (suitors != 1 || caller->action() != CGamePlayer::ACTION_SETTING_SUIT || movers + takers != 0))
            return QStringLiteral("suit: %1 naming").arg(suitors);
        // A shuffle in the middle of a round keeps the seat that was collecting, so both actions
        // share one rule.
        if ((game.actionID == CGameModel::ACTION_COLLECT || game.actionID == CGameModel::ACTION_SHUFFLING)
            && (takers != 1 || movers != 0))
            return QStringLiteral("collect: %1 takers, %2 movers").arg(takers).arg(movers);
        break;
    default:
        break;
    }
    return QString();
}
