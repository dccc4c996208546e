/*
 * Plays turns through the server's request handlers and checks what they leave in the database. A
 * test describes a game as text for table(), sends requests as one of the named players, then
 * reads the result back with stored() for the snapshot and column() for single fields of the row.
 * An accepted move sets action_trigger, and further turn requests are refused until resetTrigger()
 * clears it, which is why resets stand between the steps. Some requests also depend on the age of
 * the last change, so tests set an age or call advance(). Replies carry 400 for accepted and 402
 * for refused.
 */
#include "CGameModel.h"
#include "CRandom.h"
#include "CUtils.h"
#include "support/CGameFixture.h"

#include <QSet>

using G = CGameModel;
using P = CGamePlayer;

namespace {
const QString ERROR_CALL = QStringLiteral("L_ERROR_CALL");
}

class GameTurnTest : public CGameFixture
{
};

// Every card effect: who acts next, with which action, and what the row says.
TEST_F(GameTurnTest, EachCardHasItsEffect)
{
    struct Case
    {
        const char *card;
        const char *pile;
        int gameAction;
        int layerAction;
        int nextAction;
        const char *caller;
        int countTakes;
        bool firstCall;
        const char *uid;
    };
    // A card is written as suit digit and rank digit, so 3D is the king of suit 3. For the six,
    // the seven and the king of suit 0 the caller stays A while uid names B, because B must first
    // draw the penalty. The other rows have caller and uid on the same player.
    const Case cases[] = {
        { "06", "09", G::ACTION_COLLECT, P::ACTION_NONE, P::ACTION_TAKE_1_CARDS, "A", 1, false, "B" },
        { "07", "09", G::ACTION_COLLECT, P::ACTION_NONE, P::ACTION_TAKE_2_CARDS, "A", 2, false, "B" },
        { "08", "09", G::ACTION_CALL, P::ACTION_REPEAT_CALL, P::ACTION_NONE, "A", 0, true, "A" },
        { "3C", "19", G::ACTION_REQUEST_SUIT, P::ACTION_SETTING_SUIT, P::ACTION_NONE, "A", 0, false, "A" },
        { "0D", "09", G::ACTION_COLLECT, P::ACTION_NONE, P::ACTION_TAKE_5_CARDS, "A", 5, false, "B" },
        { "0E", "09", G::ACTION_CALL, P::ACTION_NONE, P::ACTION_PASS, "B", 0, false, "B" },
        { "0A", "09", G::ACTION_CALL, P::ACTION_NONE, P::ACTION_CALL, "B", 0, true, "B" },
        { "3D", "3A", G::ACTION_CALL, P::ACTION_NONE, P::ACTION_CALL, "B", 0, true,
            "B" }, // king of hearts: ordinary
    };
    for (const Case &c : cases) {
        // The setup starts with firstCall false, so a row expecting true proves that the card
        // itself gave the next mover a fresh draw. The pile's suit is taken from its own card to
        // keep the two consistent.
        const int game
            = table(QStringLiteral("status PLAYING action CALL caller A first 0\n"
                                   "seat A hand %1 2B act CALL\nseat B hand 1B 1C\nseat C hand 2C 2E\n"
                                   "pile %2 suit %3")
                        .arg(c.card, c.pile, QString::number(card(c.pile).suit())));
        const CReplyText reply = callCard("A", game, c.card);
        ASSERT_EQ(reply.errorID(), 400) << c.card << reply.errorMessage().toStdString();
        const CServerGameModel g = stored(game);
        EXPECT_EQ(g.actionID, c.gameAction) << c.card;
        EXPECT_EQ(g.seat(0)->action(), c.layerAction) << c.card;
        EXPECT_EQ(g.seat(1)->action(), c.nextAction) << c.card;
        // The record keeps the caller as a seat index, whereas the cases name players, so the id
        // is turned into an index first. The uid_collecting column holds the id itself.
        EXPECT_EQ(g.caller, g.getPlayerIndex(id(c.caller))) << c.card;
        EXPECT_EQ(g.countTakes, c.countTakes) << c.card;
        EXPECT_EQ(g.firstCall, c.firstCall) << c.card;
        EXPECT_EQ(column(game, "uid_collecting").toInt(), id(c.uid)) << c.card;
        // The accepted move leaves the trigger set, so a second turn request is refused until a
        // reset arrives.
        EXPECT_EQ(column(game, "action_trigger").toInt(), 1);
        EXPECT_EQ(handText(*g.seat(0)), "2B");
        EXPECT_EQ(g.desktop.top()->serialize(), c.card);
        EXPECT_EQ(checkInvariants(g), "") << c.card;
    }
}

TEST_F(GameTurnTest, RefusedMovesChangeNothing)
{
    struct Case
    {
        const char *name;
        const char *setup;
        const char *who;
        const char *card;
    };
    // Each row has its own obstacle. B's 1B would fit the jack 0B by rank, so only the turn stops
    // it; 1A shares neither suit nor rank with the pile. The 09 of the last two rows fits, which
    // leaves the trigger and the game's action as the reasons for refusal.
    const Case cases[] = {
        { "not the caller", "", "B", "1B" },
        { "card not in the hand", "", "A", "2A" },
        { "card that does not fit", "", "A", "1A" },
        { "repeat without a trigger reset", "trigger 1", "A", "09" },
        { "game waits for a card", "action COLLECT", "A", "09" },
    };
    for (const Case &c : cases) {
        const int game = table(QStringLiteral("status PLAYING action CALL caller A %1\n"
                                              "seat A hand 09 1A act CALL\nseat B hand 1B 1C\npile 0B suit 0")
                                   .arg(c.setup));
        const QString before = column(game, "snapshot").toString();
        const CReplyText reply = callCard(c.who, game, c.card);
        EXPECT_EQ(reply.errorID(), 402) << c.name;
        EXPECT_EQ(reply.errorMessage(), ERROR_CALL) << c.name;
        // The true passed to toBool is the fallback for a result that is not a boolean. A reply
        // without a proper false therefore fails the check instead of passing by default.
        EXPECT_FALSE(reply.result().toBool(true)) << c.name;
        EXPECT_EQ(column(game, "snapshot").toString(), before) << c.name;
    }
}

// The draw takes two requests: the empty call moves the game to collecting, and the card request
// hands over the card. The first sets the trigger, so the second is refused until A resets it, and
// the same request then succeeds.
TEST_F(GameTurnTest, TriggerLetsExactlyOneTurnRequestThrough)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 09 0A act CALL\nseat B hand 1B 1C\npile 0B suit 0");
    EXPECT_EQ(callCard("A", game, "").errorID(), 400); // a draw request
    EXPECT_EQ(requestCard("A", game, "A").errorMessage(), "L_ERROR_REQUEST_CARD");
    EXPECT_EQ(resetTrigger("A", game).errorID(), 400);
    EXPECT_EQ(requestCard("A", game, "A").errorID(), 400);
    // Two cards at the start and one drawn make three; the refused request in between must not
    // have added another.
    EXPECT_EQ(stored(game).seat(0)->countCards(), 3);
    EXPECT_FALSE(stored(game).firstCall);
}

// B has an account but no seat in this game, so the reset is refused and the trigger stays at 1.
// An unknown game is answered with success, while an unknown hid gets 404 instead of the usual
// 402.
TEST_F(GameTurnTest, TriggerResetNeedsASeatedPlayerButNoGame)
{
    const int game
        = table("status PLAYING action CALL caller A trigger 1\nseat A hand 09 act CALL\nseat N1 hand 1B");
    EXPECT_EQ(resetTrigger("B", game).errorMessage(), "L_ERROR_RESET_TRIGGER");
    EXPECT_EQ(column(game, "action_trigger").toInt(), 1);
    EXPECT_EQ(resetTrigger("B", 9999).errorID(), 400);
    EXPECT_EQ(resetTrigger("A", game).errorID(), 400);
    EXPECT_EQ(column(game, "action_trigger").toInt(), 0);
    EXPECT_EQ(
        send(&CEngineServerModelLocal::doResetTrigger, { { "hid", "nobody" }, { "gameID", game } }).errorID(),
        404);
}

// The same empty call has two meanings, chosen by firstCall. While it is true the call asks for a
// card and puts the seat on COLLECT; the draw makes it false, and the next empty call gives up the
// turn.
TEST_F(GameTurnTest, MoveWithoutCardDrawsFirstAndPassesAfter)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 1A act CALL\nseat B hand 1B\nseat C hand 1C\n"
        "pile 0B suit 0\npack 2A 26");
    ASSERT_EQ(callCard("A", game, "").errorID(), 400);
    EXPECT_EQ(stored(game).actionID, G::ACTION_COLLECT);
    EXPECT_EQ(stored(game).seat(0)->action(), P::ACTION_COLLECT);
    resetTrigger("A", game);
    ASSERT_EQ(requestCard("A", game, "A").errorID(), 400);
    // Cards leave the pack from the front of the setup's list and join the end of the hand, so 2A
    // arrives and 26 stays behind.
    EXPECT_EQ(handText(*stored(game).seat(0)), "1A 2A");
    resetTrigger("A", game);
    ASSERT_EQ(callCard("A", game, "").errorID(), 400); // firstCall false: a pass
    const CServerGameModel g = stored(game);
    // The pass moves the caller from index 0 to 1, clears A's action and sets firstCall again, so
    // B starts with a draw of its own.
    EXPECT_EQ(g.caller, 1);
    EXPECT_TRUE(g.firstCall);
    EXPECT_EQ(g.seat(1)->action(), P::ACTION_CALL);
    EXPECT_EQ(g.seat(0)->action(), P::ACTION_NONE);
    EXPECT_EQ(checkInvariants(g), "");
}

// After each eight the same player moves again with one new draw allowed.
TEST_F(GameTurnTest, TwoEightsInARowAllowADrawAfterEach)
{
    // 08 fits the pile by suit and 18 fits 08 by rank, so both eights can be laid whatever is
    // drawn between them.
    const int game = table("status PLAYING action CALL caller A\nseat A hand 08 18 2A act CALL\n"
                           "seat B hand 1B\npile 09 suit 0\npack 26 27");
    for (const char *eight : { "08", "18" }) {
        resetTrigger("A", game);
        ASSERT_EQ(callCard("A", game, eight).errorID(), 400) << eight;
        CServerGameModel g = stored(game);
        EXPECT_EQ(g.seat(0)->action(), P::ACTION_REPEAT_CALL) << eight;
        EXPECT_TRUE(g.firstCall) << eight;
        resetTrigger("A", game);
        ASSERT_EQ(callCard("A", game, "").errorID(), 400) << eight; // the draw of this turn
        resetTrigger("A", game);
        ASSERT_EQ(requestCard("A", game, "A").errorID(), 400) << eight;
        g = stored(game);
        // The draw uses up the permission that the eight gave, yet the turn stays with A. Only
        // because the next eight sets firstCall again can the second round of the loop draw as
        // well.
        EXPECT_FALSE(g.firstCall) << eight;
        EXPECT_EQ(g.caller, 0) << eight;
        EXPECT_EQ(g.seat(0)->action(), P::ACTION_CALL) << eight;
        EXPECT_EQ(checkInvariants(g), "") << eight;
    }
    // Both eights are gone and one card was drawn after each, in pack order.
    EXPECT_EQ(handText(*stored(game).seat(0)), "2A 26 27");
}

TEST_F(GameTurnTest, PassActionIgnoresTheCardSent)
{
    // The hash of a card in the hand, or no card field at all: a pass either way.
    for (const bool withCard : { true, false }) {
        const int game
            = table("status PLAYING action CALL caller B first 0\nseat A hand 1A\nseat B hand 0B act PASS\n"
                    "pile 0E suit 0");
        // The request is put together by hand so that the card field can be left out entirely.
        // With the seat on PASS that is accepted, whereas a seat on CALL is refused for a missing
        // card.
        QVariantMap data = { { "hid", hid("B") }, { "userID", id("B") }, { "gameID", game } };
        if (withCard)
            data.insert("card", card("0B").hash());
        ASSERT_EQ(send(&CEngineServerModelLocal::doCall, data).errorID(), 400) << withCard;
        const CServerGameModel g = stored(game);
        // 0B would fit the pile by suit, so its staying in the hand shows that the card sent was
        // not looked at rather than found unfit.
        EXPECT_EQ(handText(*g.seat(1)), "0B") << withCard;
        EXPECT_EQ(g.caller, 0) << withCard;
        EXPECT_TRUE(g.firstCall) << withCard;
    }
}

// A queen splits the turn in two: laying it leaves A as the caller with the game waiting for a
// suit, and only setSuit passes the turn on. Until then the pile keeps suit 0, although the queen
// on top is of suit 1.
TEST_F(GameTurnTest, QueenThenSuitThenTheNamedSuitRules)
{
    const int game
        = table("status PLAYING action CALL caller A\nseat A hand 1C 1A act CALL\nseat B hand 2B 3B\n"
                "seat C hand 2C\npile 09 suit 0");
    ASSERT_EQ(callCard("A", game, "1C").errorID(), 400);
    EXPECT_EQ(stored(game).desktop.suit(), 0); // the old suit until one is named
    resetTrigger("A", game);
    EXPECT_EQ(setSuit("B", game, 2).errorMessage(), "L_ERROR_SET_SUIT");
    // Suits run from 0 to 3, so these are the nearest values outside each end. The trigger is
    // cleared before each try so that the refusal can come only from the value.
    for (const int bad : { 4, -1 }) {
        resetTrigger("A", game);
        EXPECT_EQ(setSuit("A", game, bad).errorMessage(), "L_ERROR_SET_SUIT");
    }
    resetTrigger("A", game);
    ASSERT_EQ(setSuit("A", game, 2).errorID(), 400);
    const CServerGameModel g = stored(game);
    EXPECT_EQ(g.desktop.suit(), 2);
    EXPECT_EQ(g.caller, 1);
    EXPECT_EQ(column(game, "uid_collecting").toInt(), id("B"));
    // B may lay the jack of diamonds, not the jack of hearts.
    EXPECT_TRUE(g.seat(1)->isCardEnabled(0));
    // The snapshot marks which cards of the next hand may be laid, judged by the named suit: 2B
    // matches suit 2, while 3B matches neither that suit nor the queen's rank. The call below
    // shows that the server applies the same rule to the move itself.
    EXPECT_FALSE(g.seat(1)->isCardEnabled(1));
    resetTrigger("B", game);
    EXPECT_EQ(callCard("B", game, "3B").errorMessage(), ERROR_CALL);
}

// The seven sets countTakes to 2, and each request by B takes one card and lowers it by one. When
// it reaches 0 the turn goes to the player after B, so B draws without getting to move.
TEST_F(GameTurnTest, PenaltyIsDrawnCardByCardAndCostsTheTurn)
{
    const int game = table("status PLAYING action CALL caller A\nseat A hand 07 1A act CALL\nseat B hand 1B\n"
                           "pile 09 suit 0\npack 26 27 28");
    ASSERT_EQ(callCard("A", game, "07").errorID(), 400);
    // Each card needs its own reset and request; one request never hands over the whole penalty.
    for (int i = 0; i < 2; ++i) {
        resetTrigger("B", game);
        ASSERT_EQ(requestCard("B", game, "B").errorID(), 400);
    }
    const CServerGameModel g = stored(game);
    EXPECT_EQ(handText(*g.seat(1)), "1B 26 27");
    // Two players: the one who laid the seven moves again.
    EXPECT_EQ(g.caller, 0);
    EXPECT_EQ(g.seat(0)->action(), P::ACTION_CALL);
    EXPECT_TRUE(g.firstCall);
    EXPECT_EQ(g.countTakes, 0);
    EXPECT_EQ(checkInvariants(g), "");
}

// The ace puts B on PASS, so B still has to send a call, and that call can only give up the turn.
// With two seats the caller then goes from index 1 back to 0, and A may draw again.
TEST_F(GameTurnTest, AceInTwoPlayerGameComesBackToItsLayer)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 0E 0A act CALL\nseat B hand 1B\npile 09 suit 0");
    ASSERT_EQ(callCard("A", game, "0E").errorID(), 400);
    resetTrigger("B", game);
    ASSERT_EQ(callCard("B", game, "").errorID(), 400);
    const CServerGameModel g = stored(game);
    EXPECT_EQ(g.caller, 0);
    EXPECT_TRUE(g.firstCall);
    EXPECT_EQ(g.seat(0)->action(), P::ACTION_CALL);
}

TEST_F(GameTurnTest, FifthCardPushesTheBottomOneToTheDiscards)
{
    const int game = table("status PLAYING action CALL caller A\nseat A hand 0A 1A act CALL\nseat B hand 1B\n"
                           "pile 06 07 08 09 suit 0\npack 2A");
    // The pile shows at most four cards: 06 07 08 09 plus 0A would be five, so 06 leaves from the
    // bottom.
    ASSERT_EQ(callCard("A", game, "0A").errorID(), 400);
    const CServerGameModel g = stored(game);
    EXPECT_EQ(pileText(g), "07 08 09 0A");
    const int index = g.pack.indexOf(card("06"));
    // A discard is still found in the pack but with both flags off: it is no longer in play and
    // cannot be drawn until a refill brings it back.
    EXPECT_FALSE(g.pack.isUsed(index));
    EXPECT_FALSE(g.pack.isEnabled(index));
    EXPECT_EQ(checkInvariants(g), "");
}

// Every way an empty pack is met by a card request.
TEST_F(GameTurnTest, EmptyPackRefillCases)
{
    // Own draw with the discards only: refill, a too-early end of shuffle, the end, the card.
    const int game = table("status PLAYING action COLLECT caller A first 1\nseat A hand 1A act COLLECT\n"
                           "seat B hand 1B\npile 0B suit 0\npack");
    const CServerGameModel before = stored(game);
    // Makes sure the setup really leaves nothing to draw; otherwise the next request would simply
    // take a card and the refill would go untested.
    ASSERT_EQ(before.pack.count(), 0);
    ASSERT_EQ(requestCard("A", game, "A").errorID(), 400);
    CServerGameModel g = stored(game);
    EXPECT_EQ(g.actionID, G::ACTION_SHUFFLING);
    EXPECT_GT(g.pack.count(), 0);
    // The refill request hands out no card. It only fills the pack and moves the game to
    // SHUFFLING.
    EXPECT_EQ(g.seat(0)->countCards(), 1);
    const QString refilled = column(game, "snapshot").toString();
    resetTrigger("A", game);
    EXPECT_EQ(requestCard("A", game, "A").errorID(), 400); // pacing: accepted, nothing written
    EXPECT_EQ(column(game, "snapshot").toString(), refilled);
    EXPECT_EQ(column(game, "action_trigger").toInt(), 0);
    advance(2);
    // Once enough time has passed, this request ends the shuffle and puts the game back to
    // COLLECT. The card itself needs one more reset and request.
    ASSERT_EQ(requestCard("A", game, "A").errorID(), 400);
    EXPECT_EQ(stored(game).actionID, G::ACTION_COLLECT);
    resetTrigger("A", game);
    ASSERT_EQ(requestCard("A", game, "A").errorID(), 400);
    g = stored(game);
    EXPECT_EQ(g.seat(0)->countCards(), 2);
    EXPECT_EQ(g.actionID, G::ACTION_CALL);
    EXPECT_EQ(checkInvariants(g), "");

    // No discards, a pile of four: the three lower cards go back, the top keeps the suit.
    const int pile4 = table("status PLAYING action COLLECT caller A first 1\nseat A hand 1A act COLLECT\n"
                            "seat B rest\npile 06 07 08 3C suit 2");
    // Seat B holds every card not placed elsewhere, so the pack and the discards are both empty
    // and the pile is the only source. Four cards less the top one give the pack of three.
    ASSERT_EQ(requestCard("A", pile4, "A").errorID(), 400);
    g = stored(pile4);
    EXPECT_EQ(pileText(g), "3C");
    EXPECT_EQ(g.desktop.suit(), 2);
    EXPECT_EQ(g.pack.count(), 3);
    EXPECT_EQ(g.actionID, G::ACTION_SHUFFLING);
    EXPECT_EQ(checkInvariants(g), "");

    // No discards, a pile of one, own draw: the turn goes on with no card and firstCall false.
    const int pile1 = table("status PLAYING action COLLECT caller A first 1\nseat A hand 1A act COLLECT\n"
                            "seat B rest\npile 0B suit 0");
    // The top card of the pile has to stay, so a pile of one offers nothing to refill from. The
    // game must not wait for a card that cannot come, so A is put back on CALL, where an empty
    // call is now a pass.
    ASSERT_EQ(requestCard("A", pile1, "A").errorID(), 400);
    g = stored(pile1);
    EXPECT_EQ(g.seat(0)->countCards(), 1);
    EXPECT_EQ(g.seat(0)->action(), P::ACTION_CALL);
    EXPECT_FALSE(g.firstCall);
    EXPECT_EQ(g.actionID, G::ACTION_CALL);
    EXPECT_EQ(column(pile1, "uid_collecting").toInt(), id("A"));

    // The same during a penalty of five with two drawn: the rest is dropped.
    const int penalty = table("status PLAYING action COLLECT caller A takes 3\nseat A hand 1A\n"
                              "seat B hand 1B act TAKE_5\nseat C rest\npile 0D suit 0");
    ASSERT_EQ(requestCard("B", penalty, "B").errorID(), 400);
    g = stored(penalty);
    EXPECT_EQ(g.countTakes, 0);
    // A laid the king and B was drawing, so the turn passes over B to C at index 2, just as it
    // would after a penalty paid in full.
    EXPECT_EQ(g.caller, 2);
    EXPECT_EQ(g.seat(2)->action(), P::ACTION_CALL);
    EXPECT_EQ(g.seat(1)->action(), P::ACTION_NONE);
    EXPECT_EQ(column(penalty, "uid_collecting").toInt(), id("C"));
    EXPECT_EQ(checkInvariants(g), "");
}

TEST_F(GameTurnTest, DealGoesRoundFromTheDealerOneCardPerRequest)
{
    const int game
        = table("status ROUNDCOMPLETED action SHUFFLING round 1 dealer B\nseat A\nseat B\nseat C\nage 5");
    ASSERT_EQ(deal("A", game).errorID(), 400);
    EXPECT_EQ(column(game, "uid_collecting").toInt(), id("B"));
    const QStringList order = { "B", "C", "A" };
    // Three players with five cards each make 15 requests. The order starts at the dealer B, so i
    // = 0 is B, 1 is C, 2 is A, and the last, i = 14, is A again.
    for (int i = 0; i < 15; ++i) {
        const QString who = order[i % 3];
        EXPECT_EQ(column(game, "uid_collecting").toInt(), id(who)) << i;
        // Starting the deal is a turn request too, so the trigger is cleared before the first card
        // as well as between the others. A may clear it whoever is collecting.
        resetTrigger("A", game);
        ASSERT_EQ(requestCard(who, game, who).errorID(), 400) << i;
        EXPECT_EQ(checkInvariants(stored(game)), "") << i;
    }
    const CServerGameModel g = stored(game);
    EXPECT_EQ(g.status, G::STATUS_PLAYING);
    // The seat after the dealer opens the round: B deals from index 1, so C at index 2 is the
    // caller.
    EXPECT_EQ(g.caller, 2);
    EXPECT_TRUE(g.firstCall);
    EXPECT_EQ(column(game, "uid_collecting").toInt(), id("C"));
    for (const CGamePlayerPtr &p : g.players)
        EXPECT_EQ(p->countCards(), 5);
}

// In the first round the dealer is drawn from the random source; it deals first.
TEST_F(GameTurnTest, FirstDealerIsDrawnAtRandom)
{
    QSet<int> dealers;
    // Each seed starts a new game, and the seeds are fixed, so the set of dealers is the same on
    // every run. All three seats have to turn up among the 24 draws.
    for (quint64 seed = 1; seed <= 24; ++seed) {
        const int game
            = table("status ROUNDCOMPLETED action SHUFFLING round 0\nseat A\nseat B\nseat C\nage 5");
        const CRandom::Scope seeded(seed);
        ASSERT_EQ(deal("A", game).errorID(), 400);
        const CServerGameModel g = stored(game);
        ASSERT_NE(g.seat(g.distributor), nullptr);
        EXPECT_EQ(g.seat(g.distributor)->action(), P::ACTION_COLLECT);
        EXPECT_EQ(column(game, "uid_collecting").toInt(), g.seat(g.distributor)->id);
        dealers.insert(g.distributor);
    }
    EXPECT_EQ(dealers.size(), 3);
}

TEST_F(GameTurnTest, DealStartNeedsOwnerPacingAndShuffling)
{
    // An age of 1 is too early and one more second is enough. The same game is used for both
    // refusals and the success, which also shows that a refused start leaves it ready to be dealt.
    const int early = table("status ROUNDCOMPLETED action SHUFFLING age 1\nseat A\nseat N1");
    EXPECT_EQ(deal("A", early).errorMessage(), "L_ERROR_REQUEST_CARDS_DISTRIBUTION");
    advance(1);
    EXPECT_EQ(deal("B", early).errorMessage(), "L_ERROR_REQUEST_CARDS_DISTRIBUTION");
    EXPECT_EQ(deal("A", early).errorID(), 400);
    // A round end that still waits for confirmations is not dealt.
    const int waiting = table("status ROUNDCOMPLETED action NONE age 5\nseat A\nseat N1\nconfirms A");
    EXPECT_EQ(deal("A", waiting).errorMessage(), "L_ERROR_REQUEST_CARDS_DISTRIBUTION");
    // An hid that belongs to nobody is answered with the authorization message instead of the
    // operation's own failure key.
    EXPECT_EQ(send(&CEngineServerModelLocal::doRequestCardsDistribution,
                  { { "hid", "x" }, { "ownerID", id("A") }, { "gameID", early } })
                  .errorMessage(),
        "L_ERROR_USER_NOT_AUTHORIZATED");
}

TEST_F(GameTurnTest, ComputerOpponentRequestsFollowPacingOwnerAndSeat)
{
    // The age is left open so that one position serves both the too-early case and a case where
    // pacing cannot be the reason for refusal.
    const QString setup
        = "status PLAYING action CALL caller N1 age %1\nseat A hand 1A\nseat N1 hand 09 0A act CALL\n"
          "seat B hand 2A\npile 0B suit 0";
    const int early = table(setup.arg(1));
    EXPECT_EQ(callNPC("A", early, "N1").errorMessage(), "L_ERROR_REQUEST_CALL_NPC");
    advance(1);
    EXPECT_EQ(callNPC("B", early, "N1").errorMessage(), "L_ERROR_REQUEST_CALL_NPC"); // not the owner
    EXPECT_EQ(callNPC("A", early, "N1").errorID(), 400);
    // Both cards of N1 fit the pile by suit, so it lays one whichever it picks, and one of two
    // remains.
    EXPECT_EQ(stored(early).seat(1)->countCards(), 1);
    // A person's seat cannot be played by the owner's client.
    const int person
        = table("status PLAYING action CALL caller B age 5\nseat A hand 1A\nseat B hand 09 act CALL\n"
                "pile 0B suit 0");
    EXPECT_EQ(callNPC("A", person, "B").errorMessage(), "L_ERROR_REQUEST_CALL_NPC");
    // Not to move: refused.
    const int other = table(setup.arg(5));
    EXPECT_EQ(callNPC("A", other, "A").errorMessage(), "L_ERROR_REQUEST_CALL_NPC");
}

TEST_F(GameTurnTest, ComputerOpponentDrawsThenPassesWithoutAFittingCard)
{
    // Neither 2A nor the 37 waiting in the pack shares a suit or rank with 0B. The opponent
    // therefore has to draw on its first call and pass on its second.
    const int game
        = table("status PLAYING action CALL caller N1 age 5\nseat A hand 1A\nseat N1 hand 2A act CALL\n"
                "pile 0B suit 0\npack 37");
    ASSERT_EQ(callNPC("A", game, "N1").errorID(), 400);
    EXPECT_EQ(stored(game).seat(1)->action(), P::ACTION_COLLECT);
    resetTrigger("A", game);
    // A computer opponent sends no requests itself, so the owner signs the request and names N1 as
    // the player who receives the card.
    ASSERT_EQ(requestCard("A", game, "N1").errorID(), 400); // the owner asks for its card
    resetTrigger("A", game);
    advance(2);
    ASSERT_EQ(callNPC("A", game, "N1").errorID(), 400);
    const CServerGameModel g = stored(game);
    EXPECT_EQ(handText(*g.seat(1)), "2A 37");
    EXPECT_EQ(g.caller, 0);
}

TEST_F(GameTurnTest, ComputerOpponentNamesASuitAfterItsQueen)
{
    const int game = table("status PLAYING action REQUEST_SUIT caller N1 age 5\nseat A hand 1A\n"
                           "seat N1 hand 26 27 act SETTING_SUIT\npile 1C suit 0");
    ASSERT_EQ(suitNPC("A", game, "N1").errorID(), 400);
    const CServerGameModel g = stored(game);
    // Both cards left in N1's hand are of suit 2, which is the suit it names.
    EXPECT_EQ(g.desktop.suit(), 2);
    EXPECT_EQ(g.caller, 0);
    resetTrigger("A", game);
    // With the trigger cleared and the wait over, the second request can fail only because the
    // game no longer waits for a suit from N1.
    advance(2);
    EXPECT_EQ(suitNPC("A", game, "N1").errorMessage(), "L_ERROR_REQUEST_SUIT_NPC");
}

// A snapshot with fewer than two seats, or one that does not read, stops its game with
// refusals instead of stopping the server.
TEST_F(GameTurnTest, BrokenOrLonelyRecordsRefuseGameRequests)
{
    // 09 fits the pile and A is the caller, so the missing second seat is the only thing that
    // stops the move.
    const int lonely
        = table("status PLAYING action CALL caller A\nseat A hand 09 1A act CALL\npile 0B suit 0");
    EXPECT_EQ(callCard("A", lonely, "09").errorMessage(), ERROR_CALL);
    const int dealing = table("status ROUNDCOMPLETED action SHUFFLING\nseat A");
    EXPECT_EQ(deal("A", dealing).errorMessage(), "L_ERROR_REQUEST_CARDS_DISTRIBUTION");

    const int broken = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    // Written straight into the table, since the game's own requests would store only a readable
    // snapshot.
    exec("UPDATE games SET snapshot = 'not a snapshot' WHERE id = :g", { { ":g", broken } });
    EXPECT_EQ(callCard("A", broken, "09").errorMessage(), ERROR_CALL);
    EXPECT_EQ(requestCard("A", broken, "A").errorMessage(), "L_ERROR_REQUEST_CARD");
    // The refusals must leave the unreadable text as it was and not replace it with an empty game.
    EXPECT_EQ(column(broken, "snapshot").toString(), "not a snapshot");
}

TEST_F(GameTurnTest, CardValuesOutsideTheGameCountAsNoCard)
{
    for (const QVariant &card : { QVariant(60), QVariant(-3), QVariant(30) }) {
        const int game
            = table("status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\n"
                    "pile 0B suit 0\npack 2A");
        ASSERT_EQ(send(&CEngineServerModelLocal::doCall,
                      { { "hid", hid("A") }, { "userID", id("A") }, { "gameID", game }, { "card", card } })
                      .errorID(),
            400);
        // COLLECT shows that the number was treated like an empty call: with firstCall still true,
        // that starts a draw.
        EXPECT_EQ(stored(game).seat(0)->action(), P::ACTION_COLLECT) << card.toString().toStdString();
    }
    // A card that is missing or not a whole number is refused, so it cannot cost the turn.
    for (const QVariant &card : { QVariant(), QVariant(1.5), QVariant("9") }) {
        // firstCall is false here, so a bad card taken as an empty call would be a pass and lose
        // the turn. The unchanged snapshot rules that out.
        const int game
            = table("status PLAYING action CALL caller A first 0\nseat A hand 09 act CALL\nseat B hand 1A\n"
                    "pile 0B suit 0\npack 2A");
        const QString before = column(game, "snapshot").toString();
        QVariantMap data = { { "hid", hid("A") }, { "userID", id("A") }, { "gameID", game } };
        // The invalid QVariant stands for a request without the card field, so nothing is inserted
        // for it.
        if (card.isValid())
            data.insert("card", card);
        const CReplyText reply = send(&CEngineServerModelLocal::doCall, data);
        EXPECT_EQ(reply.errorMessage(), ERROR_CALL) << card.toString().toStdString();
        EXPECT_EQ(column(game, "snapshot").toString(), before) << card.toString().toStdString();
        EXPECT_EQ(column(game, "action_trigger").toInt(), 0);
    }
}

// Missing, mistyped or unknown values: the operation's failure key, and nothing changes.
TEST_F(GameTurnTest, BadRequestValuesAreRefused)
{
    using M = CEngineServerModelLocal;
    // The game is one in which A could name a suit right now, with the trigger clear. That leaves
    // the bad value in each suit row as the reason for its refusal.
    const int game
        = table("status PLAYING action REQUEST_SUIT caller A age 5\nseat A hand 09 act SETTING_SUIT\n"
                "seat N1 hand 1A\npile 0C suit 0");
    const QString before = column(game, "snapshot").toString();
    const QVariantMap a = { { "hid", hid("A") }, { "userID", id("A") }, { "ownerID", id("A") } };
    // The map is taken by value, so adding fields never alters the shared base a. A field that is
    // already there is replaced.
    const auto with = [](QVariantMap m, std::initializer_list<std::pair<QString, QVariant>> fields) {
        for (const auto &[k, v] : fields)
            m.insert(k, v);
        return m;
    };
    struct Case
    {
        const char *name;
        // Holds the handler as a member pointer, so one loop can send requests to different
        // operations.
        CGameFixture::Op op;
        QVariantMap data;
        const char *key;
    };
    const Case cases[] = {
        { "suit missing", &M::doSetSuit, with(a, { { "gameID", game } }), "L_ERROR_SET_SUIT" },
        { "suit as text", &M::doSetSuit, with(a, { { "gameID", game }, { "suit", "2" } }),
            "L_ERROR_SET_SUIT" },
        { "suit fraction", &M::doSetSuit, with(a, { { "gameID", game }, { "suit", 1.5 } }),
            "L_ERROR_SET_SUIT" },
        { "unknown game", &M::doSetSuit, with(a, { { "gameID", game + 1000 }, { "suit", 2 } }),
            "L_ERROR_SET_SUIT" },
        { "game id as text", &M::doSetSuit, with(a, { { "gameID", QString::number(game) }, { "suit", 2 } }),
            "L_ERROR_SET_SUIT" },
        { "user not seated", &M::doSetSuit,
            with({ { "hid", hid("C") }, { "userID", id("C") } }, { { "gameID", game }, { "suit", 2 } }),
            "L_ERROR_SET_SUIT" },
        { "card request without a user", &M::doRequestCard,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", game } }, "L_ERROR_REQUEST_CARD" },
        { "opponent suit without the opponent", &M::doRequestSuitNPC,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", game } }, "L_ERROR_REQUEST_SUIT_NPC" },
        { "opponent suit with a text id", &M::doRequestSuitNPC,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", game }, { "userID", "N1" } },
            "L_ERROR_REQUEST_SUIT_NPC" },
        { "deal without an owner", &M::doRequestCardsDistribution,
            { { "hid", hid("A") }, { "gameID", game } }, "L_ERROR_REQUEST_CARDS_DISTRIBUTION" },
        { "trigger reset without a game", &M::doResetTrigger, { { "hid", hid("A") } },
            "L_ERROR_RESET_TRIGGER" },
    };
    // All rows run against the same stored game, and each is compared with the snapshot taken at
    // the start, so a change slipping through is reported at the row that caused it.
    for (const Case &c : cases) {
        const CReplyText reply = send(c.op, c.data);
        EXPECT_EQ(reply.errorID(), 402) << c.name;
        EXPECT_EQ(reply.errorMessage(), c.key) << c.name;
        EXPECT_FALSE(reply.result().toBool(true)) << c.name;
        EXPECT_EQ(column(game, "snapshot").toString(), before) << c.name;
        // A refused request must not take the trigger either, or the player's next valid request
        // would be turned away.
        EXPECT_EQ(column(game, "action_trigger").toInt(), 0) << c.name;
    }
}
