#pragma once

#include "CGameScoring.h"
#include "CPlayingCard.h"

#include <QList>

#include <optional>

class CServerGameModel;

// The rules of the card game, applied to one restored record per request. The operations
// of the server check the games row (owner, trigger, pacing, the player's row), call one
// of these and store what they say; the rules never touch the database.
class CGameRules
{
public:
    struct Step
    {
        enum Result
        {
            Refused,
            Unchanged,
            Applied
        };
        Result result = Refused;
        // The id the row's uid_collecting takes; none keeps the row's value.
        std::optional<int> uidCollecting;
        // The move ended the game: the settlement to write, seat by seat.
        bool gameOver = false;
        QList<CGameScoring::Settlement> settlement;

        bool refused() const { return result == Refused; }
        static Step refuse() { return Step(); }
    };

    explicit CGameRules(int costGame)
        : _costGame(costGame)
    {
    }

    // The deal start: the pile emptied, the dealer (random in round 0, else distributor)
    // collects first. Needs the shuffling action and two seats at least.
    Step startDeal(CServerGameModel &game) const;
    // A card request of the player at that seat: a deal step, an own draw, a penalty card,
    // or the refill of an empty pack; `pacingAllows` says whether the row's last change is
    // more than one whole second ago (it ends a shuffle).
    Step requestCard(CServerGameModel &game, int seat, bool pacingAllows) const;
    // A move of the player at that seat: a card (null for none) or, with none, a draw
    // request on the first call of a turn and a pass after it. `checkCard` is false for a
    // computer opponent, whose choice always fits.
    Step call(CServerGameModel &game, int seat, const CPlayingCardPtr &card, bool checkCard = true) const;
    // The suit named by the player at that seat after its queen.
    Step setSuit(CServerGameModel &game, int seat, int suit) const;

    // The checks around a move; they return whether the game ended.
    void endOfMoveCheck(CServerGameModel &game, Step &step) const;
    bool preMoveCheck(CServerGameModel &game, Step &step) const;

    // Whether the player at that seat may move now (game CALL, that seat is caller, its
    // action CALL, REPEAT_CALL or PASS).
    static bool isCallerAt(const CServerGameModel &game, int seat);

private:
    void endRound(CServerGameModel &game) const;
    void endGame(CServerGameModel &game, Step &step) const;
    void layCard(CServerGameModel &game, int seat, const CPlayingCard &card, Step &step) const;
    void passTurnTo(CServerGameModel &game, int seat, int action, Step &step) const;

    int _costGame;
};
