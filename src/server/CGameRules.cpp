/*
 * Plays one request of a turn-based card game on a CServerGameModel: each operation first checks
 * status, action and seat, refuses before changing anything, then alters the record and reports
 * through a Step. startDeal() picks the first collector, repeated requestCard() calls deal card by
 * card until play opens, and call(), setSuit() and requestCard() then move the turn round the
 * table. The turn is spread over actionID, caller, firstCall, countTakes and each player's own
 * action, so these have to change together. Rounds and games end through endOfMoveCheck() or
 * preMoveCheck(), which hand the figures to CGameScoring.
 */
#include "CGameRules.h"

#include "CGameModel.h"
#include "CRandom.h"
#include "CServerGameModel.h"

#include <array>

namespace {

using P = CGamePlayer;
using G = CGameModel;

bool isTakeAction(int action)
{
    return action == P::ACTION_TAKE_1_CARDS || action == P::ACTION_TAKE_2_CARDS
        || action == P::ACTION_TAKE_5_CARDS;
}

// What laying a card does, tested in this order; the first matching row applies.
struct Effect
{
    int rank;
    int suit; // -1: any suit
    int gameAction;
    bool toNext; // the player action goes to the next seat, else to the layer
    int playerAction;
    // False in the penalty rows: the layer stays caller until the penalised seat has taken its
    // cards and passTurnTo() moves on from there.
    bool callerMoves; // caller passes to the next seat
    int countTakes; // -1: stays
    int firstCall; // -1: stays, 0 false, 1 true
    enum Uid
    {
        UidNext,
        UidLayer,
        UidStays
    } uid;
    bool endOfMoveCheck; // a penalty card ends the round only with its last card
};

constexpr int ANY = -1;
// The row order is part of the rules. The last row matches every card, so a row placed after it
// would never apply; a king of another suit than spades falls through to it and acts as a plain
// card.
constexpr std::array<Effect, 7> EFFECTS = { {
    { CPlayingCard::RANK_6, ANY, G::ACTION_COLLECT, true, P::ACTION_TAKE_1_CARDS, false, 1, -1,
        Effect::UidNext, false },
    { CPlayingCard::RANK_7, ANY, G::ACTION_COLLECT, true, P::ACTION_TAKE_2_CARDS, false, 2, -1,
        Effect::UidNext, false },
    { CPlayingCard::RANK_8, ANY, G::ACTION_CALL, false, P::ACTION_REPEAT_CALL, false, -1, 1, Effect::UidLayer,
        true },
    { CPlayingCard::RANK_Q, ANY, G::ACTION_REQUEST_SUIT, false, P::ACTION_SETTING_SUIT, false, -1, -1,
        Effect::UidStays, true },
    { CPlayingCard::RANK_K, CPlayingCard::SUIT_SPADE, G::ACTION_COLLECT, true, P::ACTION_TAKE_5_CARDS, false,
        5, -1, Effect::UidNext, false },
    { CPlayingCard::RANK_A, ANY, G::ACTION_CALL, true, P::ACTION_PASS, true, -1, 0, Effect::UidNext, true },
    { ANY, ANY, G::ACTION_CALL, true, P::ACTION_CALL, true, -1, 1, Effect::UidNext, true },
} };

const Effect &effectOf(const CPlayingCard &card)
{
    for (const Effect &e : EFFECTS)
        if ((e.rank == ANY || e.rank == card.rank()) && (e.suit == ANY || e.suit == card.suit()))
            return e;
    // Not reached while the last row matches every card; it gives the function a value on every
    // path.
    return EFFECTS.back();
}

void setAllActions(CServerGameModel &game, int action)
{
    for (const CGamePlayerPtr &p : game.players)
        if (p)
            p->setAction(action);
}

} // namespace

bool CGameRules::isCallerAt(const CServerGameModel &game, int seat)
{
    const CGamePlayer *p = game.seat(seat);
    if (!p || game.actionID != G::ACTION_CALL || game.caller != seat)
        return false;
    const int a = p->action();
    // A seat told to pass still counts as the caller, because it has to send the call that moves
    // the turn on.
    return a == P::ACTION_CALL || a == P::ACTION_REPEAT_CALL || a == P::ACTION_PASS;
}

CGameRules::Step CGameRules::startDeal(CServerGameModel &game) const
{
    const int n = game.countPlayers();
    if (n < 2 || game.status != G::STATUS_ROUNDCOMPLETED || game.actionID != G::ACTION_SHUFFLING)
        return Step::refuse();
    // The stored distributor is wrapped into the present seats: 3 among three seats means seat 0.
    const int dealer = game.round == 0 ? CRandom::game().irandom(n) : game.indexPlayer(game.distributor);
    if (!game.seat(dealer))
        return Step::refuse();
    game.status = G::STATUS_DISTRIBUTION;
    game.actionID = G::ACTION_COLLECT;
    // The pile's cards are dropped here: the hard shuffle of the round brought them back.
    game.desktop.cleanup();
    game.desktop.setSuit(CPlayingCard::SUIT_UNKNOWN);
    game.distributor = dealer;
    setAllActions(game, P::ACTION_NONE);
    game.seat(dealer)->setAction(P::ACTION_COLLECT);
    Step step;
    step.result = Step::Applied;
    step.uidCollecting = game.seat(dealer)->id;
    return step;
}

// Does at most one step per request, so a client repeats it. An empty pack costs extra requests:
// the first refills it and leaves ACTION_SHUFFLING, one sent after the pause goes back to
// ACTION_COLLECT, and the one after that draws.
CGameRules::Step CGameRules::requestCard(CServerGameModel &game, int seat, bool pacingAllows) const
{
    CGamePlayer *me = game.seat(seat);
    if (!me || game.countPlayers() < 2)
        return Step::refuse();
    if (game.status != G::STATUS_DISTRIBUTION && game.status != G::STATUS_PLAYING)
        return Step::refuse();
    if (me->action() != P::ACTION_COLLECT && !isTakeAction(me->action()))
        return Step::refuse();

    Step step;
    step.result = Step::Applied;
    step.uidCollecting = me->id;

    if (game.pack.count() == 0) {
        // Refill: the discards first, then the pile but its top card (which keeps the suit
        // in force), each time with a soft shuffle.
        game.actionID = G::ACTION_SHUFFLING;
        game.pack.shuffle(true);
        if (game.pack.count() == 0 && game.desktop.cards().size() > 1) {
            // Copied before cleanup() empties the pile. Of five cards the four lower ones go to
            // the pack and the fifth is laid back.
            const QList<CPlayingCard> pile = game.desktop.cards();
            const int suit = game.desktop.suit();
            game.desktop.cleanup();
            for (qsizetype i = 0; i + 1 < pile.size(); ++i)
                game.pack.pushCard(pile[i]);
            game.desktop.putCard(pile.last());
            game.desktop.setSuit(suit);
            game.pack.shuffle(true);
        }
        if (game.pack.count() == 0) {
            game.status = G::STATUS_PLAYING;
            game.actionID = G::ACTION_CALL;
            // An own draw that finds no card counts as made: the player stays caller, and with
            // firstCall false the next call without a card passes.
            if (game.countTakes == 0 && game.firstCall) {
                game.firstCall = false;
                me->setAction(P::ACTION_CALL);
            } else {
                // The penalty is dropped, but the penalised player still loses the turn.
                game.countTakes = 0;
                passTurnTo(game, seat, P::ACTION_CALL, step);
            }
            game.setEnabledPlayersCards();
        }
        return step;
    }

    if (game.actionID == G::ACTION_SHUFFLING) {
        if (!pacingAllows) {
            step.result = Step::Unchanged;
            step.uidCollecting.reset();
            return step;
        }
        game.actionID = G::ACTION_COLLECT;
        step.uidCollecting.reset();
        return step;
    }

    if (game.status == G::STATUS_DISTRIBUTION && game.actionID == G::ACTION_COLLECT) {
        if (me->countCards() < G::MAX_CARDS_ON_ONE_HANDS)
            me->putCard(game.pack.popCard());
        me->setAction(P::ACTION_NONE);
        const int n = game.countPlayers();
        int next = -1;
        // Searches from the following seat round to this one (k == n), so cards go out one per
        // seat in turn. From seat 2 of three, seats 0, 1 and 2 are tried in that order.
        for (int k = 1; k <= n && next < 0; ++k) {
            const int s = game.indexPlayer(seat + k);
            if (game.seat(s)->countCards() < G::MAX_CARDS_ON_ONE_HANDS)
                next = s;
        }
        // The deal ends when all hands are full, but also when the pack runs out before that.
        if (next >= 0 && game.pack.count() > 0) {
            game.seat(next)->setAction(P::ACTION_COLLECT);
            step.uidCollecting = game.seat(next)->id;
            return step;
        }
        game.status = G::STATUS_PLAYING;
        game.actionID = G::ACTION_CALL;
        setAllActions(game, P::ACTION_NONE);
        game.caller = game.indexPlayer(game.distributor + 1);
        game.seat(game.caller)->setAction(P::ACTION_CALL);
        game.countTakes = 0;
        game.firstCall = true;
        game.setEnabledPlayersCards();
        step.uidCollecting = game.seat(game.caller)->id;
        return step;
    }

    if (game.countTakes > 0) {
        me->putCard(game.pack.popCard());
        --game.countTakes;
        // With two cards due, the first request leaves countTakes at 1 and the same player
        // collecting; the second brings it to 0 and passes the turn. The round check that
        // layCard() put off for the penalty card happens here.
        if (game.countTakes == 0) {
            game.actionID = G::ACTION_CALL;
            passTurnTo(game, seat, P::ACTION_CALL, step);
            endOfMoveCheck(game, step);
        }
        game.setEnabledPlayersCards();
        return step;
    }
    // An own draw does not end the turn: the player remains caller and may still lay a card or
    // pass, but not draw again.
    if (game.firstCall) {
        game.status = G::STATUS_PLAYING;
        game.actionID = G::ACTION_CALL;
        me->putCard(game.pack.popCard());
        game.firstCall = false;
        me->setAction(P::ACTION_CALL);
        game.setEnabledPlayersCards();
    }
    return step;
}

// Needs two seats or more, which the public operations check. Setting firstCall gives the new
// caller its one draw before a pass; actionID is left to the calling method.
void CGameRules::passTurnTo(CServerGameModel &game, int seat, int action, Step &step) const
{
    if (CGamePlayer *me = game.seat(seat))
        me->setAction(P::ACTION_NONE);
    game.firstCall = true;
    game.caller = game.indexPlayer(seat + 1);
    game.seat(game.caller)->setAction(action);
    step.uidCollecting = game.seat(game.caller)->id;
}

void CGameRules::endRound(CServerGameModel &game) const
{
    game.status = G::STATUS_ROUNDCOMPLETED;
    game.actionID = G::ACTION_NONE;
    // The status must be set first, since the scoring does nothing under another one. It adds to
    // the totals, so it may run only once per round.
    CGameScoring::doRoundComplete(game);
}

void CGameRules::endGame(CServerGameModel &game, Step &step) const
{
    game.status = G::STATUS_GAMEOVER;
    game.actionID = G::ACTION_NONE;
    step.gameOver = true;
    step.settlement = CGameScoring::doGameOver(game, _costGame);
}

// The order matters: endRound() adds the hands left to the scores, which can lift one over the
// limit, and isGameOver() then sees the new totals.
void CGameRules::endOfMoveCheck(CServerGameModel &game, Step &step) const
{
    if (game.isRoundComplete())
        endRound(game);
    if (game.isGameOver())
        endGame(game, step);
}

// Returns true when the round or the game has ended, and the move is then not played. The game is
// tested first so that a finished one is not scored for another round.
bool CGameRules::preMoveCheck(CServerGameModel &game, Step &step) const
{
    if (game.isGameOver()) {
        endGame(game, step);
        return true;
    }
    if (game.isRoundComplete()) {
        endRound(game);
        // The scoring of a round that ends here can itself end the game.
        if (game.isGameOver())
            endGame(game, step);
        return true;
    }
    return false;
}

void CGameRules::layCard(CServerGameModel &game, int seat, const CPlayingCard &card, Step &step) const
{
    CGamePlayer *me = game.seat(seat);
    me->removeCard(card);
    game.pack.pushCard(game.desktop.putCard(card));
    // Cleared before the effect is applied, since an eight or a queen gives this same seat its
    // next action.
    me->setAction(P::ACTION_NONE);

    const Effect &e = effectOf(card);
    const int next = game.indexPlayer(seat + 1);
    game.actionID = e.gameAction;
    game.seat(e.toNext ? next : seat)->setAction(e.playerAction);
    // When seat 0 of three lays a seven, seat 1 gets ACTION_TAKE_2_CARDS and countTakes becomes 2
    // while caller stays 0. After seat 1's second card passTurnTo() makes seat 2 the caller.
    if (e.callerMoves)
        game.caller = next;
    if (e.countTakes >= 0)
        game.countTakes = e.countTakes;
    if (e.firstCall >= 0)
        game.firstCall = e.firstCall == 1;
    if (e.uid == Effect::UidNext)
        step.uidCollecting = game.seat(next)->id;
    else if (e.uid == Effect::UidLayer)
        step.uidCollecting = me->id;
    if (e.endOfMoveCheck)
        endOfMoveCheck(game, step);
}

CGameRules::Step CGameRules::call(
    CServerGameModel &game, int seat, const CPlayingCardPtr &card, bool checkCard) const
{
    if (game.countPlayers() < 2 || game.status != G::STATUS_PLAYING || !isCallerAt(game, seat))
        return Step::refuse();
    CGamePlayer *me = game.seat(seat);
    // After an ace the next seat holds ACTION_PASS, so a card it sends is ignored, and as the ace
    // cleared firstCall the call passes the turn. Seat 0's ace among three seats thus brings seat
    // 2 to move.
    CPlayingCardPtr move = me->action() == P::ACTION_PASS || (card && card->isEmpty()) ? nullptr : card;
    if (move && checkCard && (!me->isCardPresent(*move) || !game.desktop.isCanGo(*move)))
        return Step::refuse();

    Step step;
    step.result = Step::Applied;
    // A hand can be empty already: a penalty dropped for want of cards passes the turn without a
    // round check, and the next call finds it here.
    if (!preMoveCheck(game, step)) {
        if (!move && game.firstCall) {
            game.actionID = G::ACTION_COLLECT;
            me->setAction(P::ACTION_COLLECT);
            step.uidCollecting = me->id;
        } else if (!move) {
            passTurnTo(game, seat, P::ACTION_CALL, step);
            endOfMoveCheck(game, step);
        } else {
            layCard(game, seat, *move, step);
        }
    }
    // Needed on every path past the refusals, as the status, the actions and the pile decide which
    // cards are enabled.
    game.setEnabledPlayersCards();
    return step;
}

CGameRules::Step CGameRules::setSuit(CServerGameModel &game, int seat, int suit) const
{
    const CGamePlayer *me = game.seat(seat);
    // The queen leaves caller on its layer, so the same seat must answer. If the queen was its
    // last card, the round has ended and the status refuses a suit.
    if (!me || game.countPlayers() < 2 || game.status != G::STATUS_PLAYING || game.caller != seat
        || me->action() != P::ACTION_SETTING_SUIT)
        return Step::refuse();
    if (suit < CPlayingCard::SUIT_SPADE || suit > CPlayingCard::SUIT_HEART)
        return Step::refuse();
    Step step;
    step.result = Step::Applied;
    game.actionID = G::ACTION_CALL;
    game.desktop.setSuit(suit);
    passTurnTo(game, seat, P::ACTION_CALL, step);
    game.setEnabledPlayersCards();
    return step;
}
