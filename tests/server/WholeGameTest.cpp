/*
 * Drives complete games from lobby to settlement and compares the database with an independently
 * computed result. play() seeds the random sources, seats the players through gather() and then
 * calls step() until the game is over; step() rereads the stored game each time and derives the
 * one request that its status and action call for. Nothing is carried between steps except the
 * counters in Outcome, so the stored row alone decides what happens next. After most requests the
 * card and turn rules are checked with checkInvariants(). At the end scores, balances and rating
 * columns must agree with CGameScoring::settle().
 */
#include "CGameModel.h"
#include "CGameScoring.h"
#include "CRandom.h"
#include "CUtils.h"
#include "support/CGameFixture.h"

#include <QJsonDocument>

using G = CGameModel;
using P = CGamePlayer;

// Whole games through the operations alone, as the clients would drive them: the owner
// creates, invites and starts, every person confirms the rounds and plays its own turns
// (the first card it may lay, else a draw and then a pass), and the owner's client starts
// the deals and plays the computer opponents. The clock is stepped, never slept.
class WholeGameTest : public CGameFixture
{
protected:
    struct Outcome
    {
        // Counts calls of step(), including the last one, which only finds the game over.
        int requests = 0;
        int rounds = 0;
        // Shuffles in the middle of a round, as opposed to the shuffle that precedes a deal, which
        // counts in rounds.
        int refills = 0;
    };

    // 400 is the code of success in these replies. A failure is recorded but does not stop the
    // caller, which gets the reply back either way.
    CReplyText ok(const CReplyText &reply, const char *what)
    {
        EXPECT_EQ(reply.errorID(), 400) << what << ": " << reply.errorMessage().toStdString();
        return reply;
    }

    // Lobby: A creates, the other people join, A invites the rest in order and starts.
    int gather(const QStringList &others)
    {
        const CReplyText created = ok(
            send(&CEngineServerModelLocal::doCreateGame, { { "hid", hid("A") }, { "ownerID", id("A") } }),
            "create");
        CGameModel model;
        model.restore(created.result().toString());
        const int gameID = model.gameID();
        EXPECT_GT(gameID, 0);
        for (const QString &who : others) {
            advance(1);
            // Names starting with 'N' are computer opponents; they send no join request and are
            // only invited.
            if (!who.startsWith('N'))
                ok(send(&CEngineServerModelLocal::doJoinGame,
                       { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", gameID } }),
                    "join");
            ok(send(&CEngineServerModelLocal::doInvitePlayer,
                   { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", gameID },
                       { "userID", id(who) } }),
                "invite");
        }
        advance(1);
        const CReplyText started
            = ok(send(&CEngineServerModelLocal::doStartGame,
                     { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", gameID } }),
                "start");
        CGameModel seated;
        seated.restore(started.result().toString());
        // The others plus A, who is seated as the owner without an invitation.
        EXPECT_EQ(seated.countPlayers(), others.size() + 1);
        return gameID;
    }

    // One request that the state of the game calls for; false once the game is over.
    bool step(int gameID, Outcome &out)
    {
        // A copy of the game as it stood before the request. Every branch below decides from it,
        // and the result is read afresh afterwards.
        const CServerGameModel g = stored(gameID);
        const int collecting = column(gameID, "uid_collecting").toInt();
        const QString collector = nameOf(collecting);
        ++out.requests;
        advance(1);
        if (g.status == G::STATUS_GAMEOVER)
            return false;
        // Must be tested before the plain STATUS_ROUNDCOMPLETED branch, which would otherwise take
        // this state for one that still waits for a confirmation.
        if (g.status == G::STATUS_ROUNDCOMPLETED && g.actionID == G::ACTION_SHUFFLING) {
            advance(2);
            resetTrigger("A", gameID);
            ok(deal("A", gameID), "deal");
            ++out.rounds;
        } else if (g.status == G::STATUS_ROUNDCOMPLETED) {
            EXPECT_FALSE(g.confirms.isEmpty());
            // Confirms for one person per step; the others still listed get their turn in later
            // steps.
            const QString who = nameOf(g.confirms.first());
            ok(send(&CEngineServerModelLocal::doStartGame,
                   { { "hid", hid(who) }, { "ownerID", id(who) }, { "gameID", gameID } }),
                "confirm");
        } else if (g.actionID == G::ACTION_SHUFFLING) {
            // Reached only outside STATUS_ROUNDCOMPLETED. A ends the shuffle for whoever is
            // collecting, also when that is another person.
            advance(2); // the owner's client asks 5 s after it shows the shuffle
            ++out.refills;
            resetTrigger("A", gameID);
            ok(requestCard("A", gameID, collector), "end of shuffle");
        } else if (g.actionID == G::ACTION_COLLECT) {
            // A computer opponent has no client, so A asks for its card; a person asks for its
            // own.
            const QString sender = collector.startsWith('N') ? QStringLiteral("A") : collector;
            resetTrigger(sender, gameID);
            ok(requestCard(sender, gameID, collector), "card");
        } else if (g.actionID == G::ACTION_CALL) {
            const CGamePlayer *caller = g.seat(g.caller);
            const QString who = nameOf(caller->id);
            if (who.startsWith('N')) {
                advance(2);
                resetTrigger("A", gameID);
                ok(callNPC("A", gameID, who), "opponent move");
            } else {
                // Takes the first enabled card in hand order. If none is enabled the text stays
                // empty, and callCard() then sends 0 as the card.
                QString card;
                for (int i = 0; i < caller->countCards() && card.isEmpty(); ++i)
                    if (caller->isCardEnabled(i))
                        card = caller->peekCard(i)->cardText();
                // A seat in ACTION_PASS sends no card, even when the loop above found an enabled
                // one.
                if (caller->action() == P::ACTION_PASS)
                    card.clear();
                resetTrigger(who, gameID);
                ok(callCard(who, gameID, card), "move");
            }
        } else if (g.actionID == G::ACTION_REQUEST_SUIT) {
            const QString who = nameOf(g.seat(g.caller)->id);
            if (who.startsWith('N')) {
                advance(2);
                resetTrigger("A", gameID);
                ok(suitNPC("A", gameID, who), "opponent suit");
            } else {
                resetTrigger(who, gameID);
                ok(setSuit(who, gameID, CUtils::irandom(4)), "suit");
            }
        } else {
            // Stopping here reports an unexpected state once instead of repeating it up to the
            // request limit.
            ADD_FAILURE() << "no request for status " << g.status << " action " << g.actionID;
            return false;
        }
        const CServerGameModel after = stored(gameID);
        // The status is stored twice, in its own column and inside the snapshot, and each request
        // must leave both equal.
        EXPECT_EQ(column(gameID, "status").toInt(), after.status);
        // Between rounds and after the end the rules of checkInvariants() are not applied.
        if (after.status == G::STATUS_DISTRIBUTION || after.status == G::STATUS_PLAYING) {
            const QString broken = checkInvariants(after);
            EXPECT_EQ(broken, "") << "after request " << out.requests;
            // Ends the loop at the first broken rule; play() then fails as well, because the game
            // is not over.
            if (!broken.isEmpty())
                return false;
        }
        return true;
    }

    void play(const QStringList &others, quint64 seed)
    {
        // Two random sources are seeded. This one is an object that lives until play() returns, so
        // it must stay a named variable.
        const CRandom::Scope seeded(seed);
        CUtils::setSeed(seed);
        QStringList everyone = QStringList{ "A" } + others;
        const int gameID = gather(others);
        // Taken after gather(), so the entrance fee is already gone: a person who had 100 is at 80
        // here.
        QMap<QString, int> startBalance;
        for (const QString &who : everyone)
            startBalance[who] = balance(who);
        Outcome out;
        // step() is evaluated first, so the request count is current when it is compared. The
        // limit ends a game that never finishes, and the status check after the loop then fails
        // with the seed.
        while (step(gameID, out) && out.requests < 20000) {
            // Looks at the table after requests 97, 194, 291 and so on, which samples different
            // moments of a game at little cost.
            if (out.requests % 97 == 0) {
                // What a person's table sees: its own seat first, others' cards hidden.
                const CReplyText snap
                    = ok(send(&CEngineServerModelLocal::doGetGameSnapshot,
                             { { "hid", hid("A") }, { "userID", id("A") }, { "gameID", gameID } }),
                        "snapshot");
                CGameModel model;
                model.restore(snap.result().toString());
                ASSERT_GT(model.countPlayers(), 0);
                EXPECT_EQ(model.players().first()->id, id("A"));
                if (model.status() == G::STATUS_PLAYING) {
                    // mid(1) skips A's own seat; every card of the other seats must be marked
                    // hidden.
                    for (const CGamePlayerPtr &p : model.players().mid(1)) {
                        for (const CGamePlayingCardPtr &c : p->cards()) {
                            EXPECT_TRUE(c->hide());
                        }
                    }
                }
            }
        }
        const CServerGameModel g = stored(gameID);
        ASSERT_EQ(g.status, G::STATUS_GAMEOVER)
            << "seed " << seed << " after " << out.requests << " requests";
        EXPECT_GT(out.rounds, 0);
        qInfo("seed %llu: %d requests, %d rounds, %d refills", static_cast<unsigned long long>(seed),
            out.requests, out.rounds, out.refills);

        QList<int> scores;
        for (const CGamePlayerPtr &p : g.players)
            scores << p->score();
        // Settles the final scores in seat order with the same 20 coins that were charged at the
        // start, so expected[i] belongs to seat i.
        const QList<CGameScoring::Settlement> expected = CGameScoring::settle(scores, 20);
        const QString prefix = columnPrefix(g.countPlayers());
        for (int i = 0; i < g.countPlayers(); ++i) {
            const CGamePlayer *p = g.seat(i);
            const QString who = nameOf(p->id);
            EXPECT_EQ(p->status(), expected[i].status) << who.toStdString();
            // Compares against the balance after the fee, so coins is what the settlement itself
            // adds.
            EXPECT_EQ(balance(who), startBalance[who] + expected[i].coins) << who.toStdString();
            const QVariantMap b = { { ":id", p->id } };
            // Exactly 1 holds only because playEach() empties gamerating between seeds.
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT %1finished FROM gamerating WHERE uid = :id").arg(prefix), b)
                    .toInt(),
                1);
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT %1started FROM gamerating WHERE uid = :id").arg(prefix), b)
                    .toInt(),
                1);
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1scores FROM gamerating WHERE uid = :id").arg(prefix), b)
                          .toInt(),
                expected[i].points);
            EXPECT_NEAR(scalar("SELECT rating FROM gamerating WHERE uid = :id", b).toDouble(),
                expected[i].rating, 1e-9);
            if (!who.startsWith('N')) {
                EXPECT_EQ(startBalance[who], 80) << "the entrance fee is charged at the start";
            }
        }
        // Someone passed 120; a final total of the winners is the lowest.
        EXPECT_TRUE(g.isGameOver());
    }

    // One whole game per seed, each from an empty rating table and with every person's
    // balance back at 100.
    void playEach(const QStringList &others, std::initializer_list<quint64> seeds)
    {
        for (quint64 seed : seeds) {
            play(others, seed);
            exec("DELETE FROM gamerating");
            // Opponents keep what they won or lost. That does no harm, since play() compares their
            // balances only with the value at the start of the same game.
            exec("UPDATE users SET balance = 100 WHERE id NOT IN (SELECT uid FROM npc)");
        }
    }

    // Three and four seats have columns of their own; any other count falls to the games for two.
    static QString columnPrefix(int seats)
    {
        return seats == 3 ? QStringLiteral("games_3_")
            : seats == 4  ? QStringLiteral("games_4_")
                          : QStringLiteral("games_2_");
    }
};

TEST_F(WholeGameTest, OwnerAgainstOneOpponent)
{
    playEach({ "N1" }, { 11, 12, 13 });
}

TEST_F(WholeGameTest, OwnerAgainstTwoOpponents)
{
    playEach({ "N1", "N2" }, { 21, 22, 23 });
}

TEST_F(WholeGameTest, OwnerAgainstThreeOpponents)
{
    playEach({ "N1", "N2", "N3" }, { 31, 32, 33 });
}

// The only games here with a second person, so only they send a join request and have someone
// other than A confirm rounds and collect cards.
TEST_F(WholeGameTest, TwoPeopleAndOneOpponent)
{
    playEach({ "B", "N1" }, { 41, 42, 43 });
}
