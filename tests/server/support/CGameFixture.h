#pragma once

#include "CServerFixture.h"
#include "CServerGameModel.h"

#include <QMap>
#include <QStringList>

// A game table written straight into the database from a few terse lines, for the tests
// of the card game and the lobby. Players are named: A, B and C are people (A owns every
// table), N1, N2 and N3 computer opponents of the roster.
//
//   status PLAYING action CALL caller A dealer N1 first 1 takes 0 round 1 age 10 trigger 0
//   seat A hand 06 1A 3C act CALL score 10
//   seat N1 hand 27 28
//   pile 08 18 suit 1
//   pack 0E 1E          drawable cards in draw order; every other free card is a discard
//   confirms A
//   seat C rest         every card that is nowhere else goes into that hand
//
// Without a pack line every card in no hand and not on the pile is drawable. Cards are
// their two-character texts (suit digit, rank digit: 08 the eight of spades, 3C the
// queen of hearts). `age` is the seconds since the row's last change.
class CGameFixture : public CServerFixture
{
protected:
    void SetUp() override;

    int id(const QString &name) const { return _ids.value(name); }
    QString hid(const QString &name) const { return _hids.value(name); }
    QString nameOf(int uid) const { return _ids.key(uid); }
    using CServerFixture::balance;
    int balance(const QString &who) { return balance(id(who)); }

    // Writes the games row, its snapshot and a playing gameplayers row per seat.
    int table(const QString &lines);
    CServerGameModel stored(int gameID);
    QVariant column(int gameID, const QString &name);

    // One request of the card game, answered exactly once; the reply read back.
    using Op = void (CEngineServerModelLocal::*)(const QVariantMap &);
    CReplyText send(Op op, const QVariantMap &data);
    // Shorthands with the token of `who`.
    CReplyText resetTrigger(const QString &who, int gameID);
    CReplyText callCard(const QString &who, int gameID, const QString &card);
    CReplyText requestCard(const QString &who, int gameID, const QString &forWhom);
    CReplyText setSuit(const QString &who, int gameID, int suit);
    CReplyText callNPC(const QString &owner, int gameID, const QString &npc);
    CReplyText suitNPC(const QString &owner, int gameID, const QString &npc);
    CReplyText deal(const QString &owner, int gameID);

    // A hand as card texts joined by blanks, in hand order.
    static QString handText(const CGamePlayer &player);
    static QString pileText(const CServerGameModel &game);
    static CPlayingCard card(const QString &text);

    QMap<QString, int> _ids;
    QMap<QString, QString> _hids;
};

// The invariants of a game under way, as a failure text ("" when they hold): every one
// of the 36 cards in exactly one place, the seat indexes valid, exactly one seat expected
// to act, countTakes only during a penalty.
QString checkInvariants(const CServerGameModel &game);
