/*
 * Tests the server's game record and the choices of the computer opponents. Seats and piles are
 * built from short card texts, a suit digit followed by a hexadecimal rank, so 2C is the queen of
 * diamonds and 0A the ten of spades. The record tests turn a CServerGameModel into text and back,
 * derive one player's view from it, and check seat lookup, endings and enabled cards. The opponent
 * tests first run single rules on fixed hands, then let the record choose over random deals.
 */
#include "CGameModel.h"
#include "CNPCChoice.h"
#include "CRandom.h"
#include "CServerGameModel.h"
#include "CUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using G = CGameModel;
using P = CGamePlayer;

namespace {

CPlayingCard card(const QString &text)
{
    CPlayingCard c;
    c.restore(text);
    return c;
}

CGamePlayerPtr seat(int id, const QString &hand, int action = P::ACTION_NONE, int score = 0)
{
    auto p = std::make_shared<CGamePlayer>();
    p->id = id;
    p->name = QStringLiteral("p%1").arg(id);
    p->setAction(action);
    p->setScore(score);
    p->setStatus(P::STATUS_PLAYING);
    for (const QString &t : hand.split(' ', Qt::SkipEmptyParts))
        p->putCard(card(t));
    return p;
}

// caller and distributor are positions in players, not ids: position 1 is the player with id 20,
// position 0 the one with id 10. playersSaveStatus holds one entry per seat.
CServerGameModel fourSeats()
{
    CServerGameModel g;
    g.status = G::STATUS_PLAYING;
    g.actionID = G::ACTION_CALL;
    g.players = { seat(10, "06 07"), seat(20, "16", P::ACTION_CALL), seat(30, "26 27 28"), seat(40, "36") };
    g.playersSaveStatus = { 4, 4, 4, 4 };
    g.caller = 1;
    g.distributor = 0;
    g.desktop.putCard(card("1A"));
    return g;
}

} // namespace

TEST(ServerGameModel, NewRecordText)
{
    const CServerGameModel g;
    const QJsonObject o = QJsonDocument::fromJson(g.serialize().toUtf8()).object();
    EXPECT_EQ(o.value("players").toString(), "");
    EXPECT_EQ(o.value("playersSaveStatus").toString(), "");
    EXPECT_EQ(o.value("confirms").toString(), "");
    EXPECT_EQ(o.value("pack").toString().size(), 109);
    EXPECT_TRUE(o.value("firstCall").toBool());
    // Reading the text into a JSON object loses the order of the keys, so order and compact form
    // are checked on the raw text.
    EXPECT_TRUE(
        g.serialize().startsWith(R"({"actionID":0,"status":0,"saveStatus":0,"caller":0,"distributor":0,)"));
}

TEST(ServerGameModel, RestoreGivesBackAnEqualRecord)
{
    CServerGameModel g = fourSeats();
    g.firstCall = false;
    g.countTakes = 2;
    g.round = 3;
    g.saveStatus = 4;
    g.confirms = { 10, 30 };
    g.seat(2)->setScore(-40);
    // Card 1 of seat 0 is enabled for odd actions and disabled for even ones, so both states of
    // the flag pass through the text.
    for (int a = 0; a <= 8; ++a) {
        g.seat(0)->setAction(a);
        g.seat(0)->setCardEnabled(1, a % 2 == 1);
        CServerGameModel copy;
        copy.restore(g.serialize());
        EXPECT_EQ(copy.serialize(), g.serialize()) << a;
    }
    CServerGameModel kept = g;
    kept.restore("not json");
    EXPECT_EQ(kept.serialize(), g.serialize());

    // A field missing or of another kind stops the reading there: what was read stays,
    // the rest keeps its value.
    struct Case
    {
        const char *text;
        int status;
        bool firstCall;
        int round;
        int seats;
    };
    // In the first case firstCall is missing: status 3 has been read, but round stays 0 although
    // the text holds 5. The fourth case adds firstCall, and round becomes 5. A status given as "3"
    // or as 3.5 is refused, not converted, and keeps the 0 of a new record.
    const Case cases[] = {
        { R"({"actionID":1,"status":3,"saveStatus":0,"caller":0,"distributor":0,"countTakes":0,"round":5})",
            3, true, 0, 0 },
        { R"({"actionID":1,"status":"3","saveStatus":0})", 0, true, 0, 0 },
        { R"({"actionID":1,"status":3.5})", 0, true, 0, 0 },
        { R"({"actionID":1,"status":3,"saveStatus":0,"caller":0,"distributor":0,"firstCall":false,)"
          R"("countTakes":0,"round":5})",
            3, false, 5, 0 },
    };
    for (const Case &c : cases) {
        CServerGameModel r;
        r.restore(c.text);
        EXPECT_EQ(r.actionID, 1) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(r.firstCall, c.firstCall) << c.text;
        EXPECT_EQ(r.round, c.round) << c.text;
        EXPECT_EQ(r.countPlayers(), c.seats) << c.text;
    }
}

TEST(ServerGameModel, ViewerComesFirstAndOthersAreHiddenWhileTheRoundRuns)
{
    CServerGameModel g = fourSeats();
    g.pack.popCard();
    g.pack.pushCard(g.pack.peekCard(0)); // a discard is not drawable
    // The arguments are the game id, the owner id and the viewer id. Player 30 sits at position 2,
    // so the seats are rotated to 2, 3, 0, 1, giving the ids 30, 40, 10, 20. Caller and
    // distributor are handed out as ids, so the rotation does not disturb them: caller 1 becomes
    // 20.
    CGameModel m = g.toGameModel(5, 10, 30);
    ASSERT_EQ(m.countPlayers(), 4);
    EXPECT_EQ(m.players()[0]->id, 30);
    EXPECT_EQ(m.players()[1]->id, 40);
    EXPECT_EQ(m.players()[2]->id, 10);
    EXPECT_EQ(m.players()[3]->id, 20);
    EXPECT_EQ(m.callerID(), 20);
    EXPECT_EQ(m.distributorID(), 10);
    EXPECT_EQ(m.gameID(), 5);
    EXPECT_EQ(m.ownerID(), 10);
    EXPECT_EQ(m.packCards().size(), 35);
    for (const CGamePlayingCardPtr &c : m.players()[0]->cards())
        EXPECT_FALSE(c->hide());
    for (const CGamePlayingCardPtr &c : m.players()[2]->cards()) {
        EXPECT_TRUE(c->hide());
        EXPECT_FALSE(c->isEmpty()); // values stay: the table finds the card that left
    }
    // The copy is independent of the record.
    m.players()[0]->cleanupCards();
    EXPECT_EQ(g.seat(2)->countCards(), 3);
    EXPECT_FALSE(g.seat(2)->peekCard(0)->hide());

    for (const int status : { G::STATUS_ROUNDCOMPLETED, G::STATUS_GAMEOVER }) {
        g.status = status;
        const CGameModel open = g.toGameModel(5, 10, 30);
        for (const CGamePlayerPtr &p : open.players())
            for (const CGamePlayingCardPtr &c : p->cards())
                EXPECT_FALSE(c->hide());
    }
    // A viewer without a seat sees from seat 0, every hand hidden.
    g.status = G::STATUS_PLAYING;
    const CGameModel stranger = g.toGameModel(5, 10, 99);
    EXPECT_EQ(stranger.players()[0]->id, 10);
    EXPECT_TRUE(stranger.players()[0]->peekCard(0)->hide());
    const CGameModel empty = CServerGameModel().toGameModel(1, 2, 3);
    EXPECT_EQ(empty.callerID(), 0);
    EXPECT_EQ(empty.countPlayers(), 0);
}

TEST(ServerGameModel, SeatsWrapAndAreBoundsChecked)
{
    CServerGameModel g = fourSeats();
    g.players.removeLast();
    // Three seats are left. 7 wraps to 1 and -7 to 2: the C++ remainder of -7 by 3 is -1, so a
    // negative result has to be moved up by 3. seat does not wrap and answers null outside 0 to 2.
    EXPECT_EQ(g.indexPlayer(-1), 2);
    EXPECT_EQ(g.indexPlayer(7), 1);
    EXPECT_EQ(g.indexPlayer(-7), 2);
    EXPECT_EQ(g.seat(3), nullptr);
    EXPECT_EQ(g.seat(-1), nullptr);
    EXPECT_EQ(g.getPlayerIndex(30), 2);
    EXPECT_EQ(g.getPlayerIndex(99), -1);
    // Without seats a remainder by zero would be undefined, so the number comes back unchanged.
    EXPECT_EQ(CServerGameModel().indexPlayer(5), 5);
    // A broken snapshot: a caller index beyond the seats gives no card and no crash.
    g.caller = 17;
    EXPECT_EQ(g.doCallNPC(), nullptr);
}

TEST(ServerGameModel, GameOverAboveOneHundredTwenty)
{
    CServerGameModel g = fourSeats();
    g.seat(0)->setScore(120);
    EXPECT_FALSE(g.isGameOver());
    g.seat(0)->setScore(121);
    EXPECT_TRUE(g.isGameOver());
    EXPECT_FALSE(g.isRoundComplete());
    g.seat(3)->cleanupCards();
    EXPECT_TRUE(g.isRoundComplete());
}

TEST(ServerGameModel, OnlyTheMoverHasEnabledCards)
{
    CServerGameModel g;
    g.status = G::STATUS_PLAYING;
    g.actionID = G::ACTION_CALL;
    // On the eight of diamonds go the diamonds, the other eight and the queen; the ten of spades
    // matches neither suit nor rank. caller keeps its starting value 0, which makes the first seat
    // the mover.
    g.players = { seat(1, "28 0C 29 2A 18 0A", P::ACTION_REPEAT_CALL), seat(2, "2B") };
    g.desktop.putCard(card("18"));
    g.desktop.putCard(card("28")); // after an eight of diamonds
    g.setEnabledPlayersCards();
    QStringList enabled;
    for (const CGamePlayingCardPtr &c : g.seat(0)->cards())
        if (c->enabled())
            enabled << c->cardText();
    EXPECT_EQ(enabled.join(' '), "28 0C 29 2A 18");
    EXPECT_EQ(g.seat(1)->countEnabledCards(), 0);
    // In these states the mover may not lay a card although the hand still fits the pile, so the
    // flags set by the pass above have to be cleared.
    for (const int action : { P::ACTION_SETTING_SUIT, P::ACTION_PASS, P::ACTION_COLLECT,
             P::ACTION_TAKE_1_CARDS, P::ACTION_TAKE_2_CARDS, P::ACTION_TAKE_5_CARDS }) {
        g.seat(0)->setAction(action);
        g.setEnabledPlayersCards();
        EXPECT_EQ(g.seat(0)->countEnabledCards(), 0) << action;
    }
}

// The opponents' choices over a copy of the hand.
namespace {
// cards and playable are filled in step: entry i of playable tells whether card i may go on the
// pile.
CNPCChoice::Hand npcHand(const QString &cards, const QString &pile, int players)
{
    CGameDesktop desk;
    for (const QString &t : pile.split(' ', Qt::SkipEmptyParts))
        desk.putCard(card(t));
    CNPCChoice::Hand h;
    h.accountPlayers = players;
    h.suitInForce = desk.suit();
    for (const QString &t : cards.split(' ', Qt::SkipEmptyParts)) {
        h.cards << card(t);
        h.playable << desk.isCanGo(card(t));
    }
    return h;
}
QString played(const CNPCChoice::Hand &h, int rule)
{
    const CPlayingCardPtr c = CNPCChoice::playRule(h, rule);
    return c ? c->serialize() : QStringLiteral("none");
}
} // namespace

TEST(NPCChoice, PlayRules)
{
    struct Case
    {
        const char *name;
        const char *hand;
        const char *pile;
        int players;
        const char *byRule[4];
    };
    // In the last case 08 can be followed by another spade, so its chain is longer than that of
    // 0A, which comes earlier but ends at once. In the tie of 0A and 07 the first three rules let
    // the later 07 replace 0A, while the fourth keeps 0A.
    const Case cases[] = {
        { "nothing fits", "1A 2B", "09", 3, { "none", "none", "none", "none" } },
        { "only queens fit", "1A 2C 1C", "09", 3, { "2C", "2C", "2C", "2C" } },
        { "a queen never leads an equal chain", "3C 07", "09", 3, { "07", "07", "07", "07" } },
        { "a queen never leads an equal chain, queen later", "07 3C", "09", 3, { "07", "07", "07", "07" } },
        // Chains 28 08 0A and then 08 28 2C: equally long, the later one ends with a queen.
        { "an equal later chain ending with a queen is not taken", "28 08 0A 2C", "18", 3,
            { "28", "28", "28", "28" } },
        // Two one-card chains: the ten of spades (scores 10) then the seven (takes 2).
        { "equal chains, later one by each tie test", "0A 07", "09", 3, { "07", "07", "07", "0A" } },
        { "longer chain wins", "0A 08 0B", "09", 3, { "08", "08", "08", "08" } },
    };
    for (const Case &c : cases) {
        const CNPCChoice::Hand h = npcHand(c.hand, c.pile, c.players);
        for (int rule = 0; rule < 4; ++rule)
            EXPECT_EQ(played(h, rule).toStdString(), c.byRule[rule]) << c.name << " rule " << rule + 1;
    }
    // With nothing to lay no rule is drawn at all.
    const CRandom::Scope seeded(5);
    // next holds the first number after seed 5. After reseeding, the same number must come again,
    // which shows that the choice took nothing from the generator; a draw there would shift the
    // random results that follow.
    const std::uint64_t next = CRandom::game().next();
    CRandom::game().setSeed(5);
    EXPECT_EQ(CNPCChoice::doCallNPC(npcHand("1A", "09", 2)), nullptr);
    EXPECT_EQ(CRandom::game().next(), next);
}

TEST(NPCChoice, SuitRules)
{
    struct Case
    {
        const char *name;
        const char *hand;
        int players;
        int byRule[5];
    };
    // For 36 17 2E the first rule gives the first card's suit, 3; the second and fourth go by
    // takes and find the seven, suit 1; the third and fifth go by score and find the ace, suit 2.
    // When a scan by takes finds nothing, as with 2A 1B 39, the result is the first card's suit.
    const Case cases[] = {
        { "only queens: the first queen's suit", "3C 1C", 3, { 3, 3, 3, 3, 3 } },
        // No card that makes the next draw: every keyed scan by takes chooses nothing.
        { "no penalty cards", "2A 1B 39", 3, { 2, 2, 2, 2, 2 } },
        // Takes: the seven of clubs (2) beats the six of hearts (1); scores: the ace.
        { "keys pick their own card", "36 17 2E", 3, { 3, 1, 2, 1, 2 } },
        { "equal takes: the earlier", "16 26", 3, { 1, 1, 1, 1, 1 } },
    };
    for (const Case &c : cases) {
        const CNPCChoice::Hand h = npcHand(c.hand, "", c.players);
        for (int rule = 0; rule < 5; ++rule)
            EXPECT_EQ(CNPCChoice::suitRule(h, rule), c.byRule[rule]) << c.name << " rule " << rule + 1;
    }
    CNPCChoice::Hand empty;
    empty.suitInForce = -1;
    EXPECT_EQ(CNPCChoice::doSetSuitNPC(empty), -1);
    empty.suitInForce = 2;
    EXPECT_EQ(CNPCChoice::suitRule(empty, 3), 2);
}

// Whatever the hand and the rule drawn, the opponent lays a card of its hand that the pile
// accepts, and names a suit of its hand.
TEST(NPCChoice, ChoicesAlwaysFitTheHandAndThePile)
{
    const CRandom::Scope seeded(77);
    CUtils::setSeed(77);
    for (int round = 0; round < 400; ++round) {
        CPackPlayingCards pack;
        pack.shuffle(false);
        CServerGameModel g;
        g.status = G::STATUS_PLAYING;
        g.actionID = G::ACTION_CALL;
        const int seats = 2 + CUtils::irandom(3);
        for (int s = 0; s < seats; ++s) {
            auto p = std::make_shared<CGamePlayer>();
            p->id = s + 1;
            p->setAction(s == 0 ? P::ACTION_CALL : P::ACTION_NONE);
            // A seat gets at least one card, which the check on the named suit needs, since an
            // empty hand holds no suit. Seat 0 is to move and can get a larger hand.
            const int n = 1 + CUtils::irandom(s == 0 ? 14 : 5);
            for (int i = 0; i < n; ++i)
                p->putCard(pack.popCard());
            g.players << p;
        }
        g.desktop.putCard(pack.popCard());
        const CGamePlayer &me = *g.seat(0);
        // doCallNPC chooses without playing: the card is still in the hand afterwards. The result
        // is null exactly when seat 0 has no card that goes.
        const CPlayingCardPtr c = g.doCallNPC();
        if (!g.isCanPlayerGo(0)) {
            EXPECT_EQ(c, nullptr);
        } else {
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(me.isCardPresent(*c));
            EXPECT_TRUE(g.desktop.isCanGo(*c));
        }
        const int suit = g.doSetSuitNPC();
        bool held = false;
        for (const CGamePlayingCardPtr &card : me.cards())
            held = held || card->suit() == suit;
        EXPECT_TRUE(held) << suit;
    }
}
