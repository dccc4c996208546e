#pragma once

#include <QList>

class CServerGameModel;

// The end of a round and of a game, on the record alone. The settlement's database
// writes (statistics, rating, coins) belong to the request that ends the game; this class
// only says what they are, so the figures can be checked without a database.
class CGameScoring
{
public:
    // What the end of the game gives one seat.
    struct Settlement
    {
        int uid = 0;
        int status = 0; // CGamePlayer::STATUS_LOSE, STATUS_WIN or STATUS_NEUTRAL
        int points = 0; // 120 * ln(|120 - score| / 120 + 1), negative above 120
        double rating = 0; // 1.01 ^ points * k (2k for a winner)
        int coins = 0; // the losers' fees shared among the neutrals
    };

    // 120 * ln(|120 - score| / 120 + 1), cut toward zero, negative when score > 120.
    static int points(int score);
    // k by the number of seats: 2 -> 1, 3 -> 2, 4 -> 2.5, anything else as two.
    static double ratingFactor(int seats);
    // What a hand left at the end of the round adds to its holder's score; an empty hand
    // takes off the value of a queen on top of the pile (given as its hash, 0 for none).
    static int roundScore(const QList<int> &handHashes, int pileTopHash);

    // Scores the round when the record's status is round-completed: every score by the
    // cards left, and the people who must confirm the next round.
    static void doRoundComplete(CServerGameModel &game);
    // Sets every seat's final status when the record's status is game-over and gives
    // what each seat earns, in seat order; nothing for another status.
    static QList<Settlement> doGameOver(CServerGameModel &game, int costGame);
    // The same outcome from the final totals alone.
    static QList<Settlement> settle(const QList<int> &scores, int costGame);
};
