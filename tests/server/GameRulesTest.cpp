// The card game's rules on a game record alone, without a database: the cases read as
// the rule they guard.
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGameRules.h"
#include "CRandom.h"
#include "CServerGameModel.h"
#include "CUtils.h"

#include <gtest/gtest.h>

namespace {

using G = CGameModel;
using P = CGamePlayer;

// A game of `seats` players with ids 1, 2, …, in the given status and action.
CServerGameModel game(int seats, int status, int action)
{
    // Seat indexes start at 0 and player ids at 1, so seat 0 holds id 1. No dealer, caller or hand
    // is set here; a test that depends on one must set it on the returned record.
    CServerGameModel g;
    g.status = status;
    g.actionID = action;
    for (int i = 0; i < seats; ++i) {
        auto p = std::make_shared<CGamePlayer>();
        p->id = i + 1;
        p->setStatus(P::STATUS_PLAYING);
        g.players.append(p);
    }
    return g;
}

} // namespace

// Each refusing row differs from the first row in one condition only, so a failure points at the
// check that went wrong.
TEST(GameRules, ADealStartsOnlyFromTheShufflingActionOfACompletedRoundWithTwoSeats)
{
    struct Case
    {
        const char *what;
        int seats;
        int status;
        int action;
        bool starts;
    };
    const Case cases[] = {
        { "two seats, shuffling", 2, G::STATUS_ROUNDCOMPLETED, G::ACTION_SHUFFLING, true },
        { "four seats, shuffling", 4, G::STATUS_ROUNDCOMPLETED, G::ACTION_SHUFFLING, true },
        { "one seat", 1, G::STATUS_ROUNDCOMPLETED, G::ACTION_SHUFFLING, false },
        { "no shuffling yet", 2, G::STATUS_ROUNDCOMPLETED, G::ACTION_NONE, false },
        { "a round under way", 2, G::STATUS_PLAYING, G::ACTION_SHUFFLING, false },
        { "a game that is over", 2, G::STATUS_GAMEOVER, G::ACTION_SHUFFLING, false },
    };
    const CGameRules rules(20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Fixes the random source for the case, so a dealer drawn at random is the same on every
        // run.
        const CRandom::Scope seeded(7);
        CServerGameModel g = game(c.seats, c.status, c.action);
        const CGameRules::Step step = rules.startDeal(g);
        // ASSERT rather than EXPECT, because the checks after the branch read a dealer that exists
        // only when the deal did start.
        ASSERT_EQ(!step.refused(), c.starts);
        if (!c.starts) {
            EXPECT_EQ(g.status, c.status) << "a refused start changes nothing";
            continue;
        }
        // The dealer collects first; the row's collecting id names that seat.
        EXPECT_EQ(g.status, G::STATUS_DISTRIBUTION);
        EXPECT_EQ(g.actionID, G::ACTION_COLLECT);
        // The distributor is a seat index while uidCollecting is a player id: a dealer at index 1
        // gives id 2. The null check must come before the seat is used.
        ASSERT_NE(g.seat(g.distributor), nullptr);
        EXPECT_EQ(g.seat(g.distributor)->action(), P::ACTION_COLLECT);
        EXPECT_EQ(step.uidCollecting, g.seat(g.distributor)->id);
    }
}

// Three things must agree: the game's action, the seat being the caller's, and the seat's own
// action. The refusing rows break one of them at a time, or name a seat that does not exist.
TEST(GameRules, OnlyTheCallerWithACallActionMayMove)
{
    struct Case
    {
        const char *what;
        int gameAction;
        int caller;
        int seat;
        int seatAction;
        bool may;
    };
    const Case cases[] = {
        { "caller to call", G::ACTION_CALL, 1, 1, P::ACTION_CALL, true },
        { "caller to call again", G::ACTION_CALL, 1, 1, P::ACTION_REPEAT_CALL, true },
        { "caller to pass after a draw", G::ACTION_CALL, 1, 1, P::ACTION_PASS, true },
        { "another seat", G::ACTION_CALL, 1, 0, P::ACTION_CALL, false },
        { "the caller while a suit is asked for", G::ACTION_REQUEST_SUIT, 1, 1, P::ACTION_CALL, false },
        { "the caller collecting", G::ACTION_CALL, 1, 1, P::ACTION_COLLECT, false },
        { "a seat outside the table", G::ACTION_CALL, 5, 5, P::ACTION_CALL, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CServerGameModel g = game(2, G::STATUS_PLAYING, c.gameAction);
        g.caller = c.caller;
        // Seat 5 does not exist at a table of two, so seat() gives null and no action is set. The
        // caller is 5 as well, which shows that equal indexes alone do not permit a move.
        if (CGamePlayer *p = g.seat(c.seat))
            p->setAction(c.seatAction);
        EXPECT_EQ(CGameRules::isCallerAt(g, c.seat), c.may);
    }
}
