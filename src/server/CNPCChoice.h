#pragma once

#include "CCardsList.h"
#include "CPlayingCard.h"

#include <QList>

// The choices of a computer opponent: which card it lays and which suit it names after a
// queen. Pure: it works on a copy of the opponent's hand and of what the pile accepts,
// never on the stored game, and keeps nothing between decisions. Every rule judges the
// hand by the longest chain each candidate card starts (CTreeCards::maxList).
class CNPCChoice
{
public:
    // What a decision sees: the hand in the order its cards were taken, whether the pile
    // accepts each of them now, the number of seated players and the suit in force.
    struct Hand
    {
        QList<CPlayingCard> cards;
        QList<bool> playable;
        int accountPlayers = 2;
        int suitInForce = CPlayingCard::SUIT_UNKNOWN;
    };

    static constexpr int PLAY_RULES = 4;
    static constexpr int SUIT_RULES = 5;

    // The card laid, or none when no card of the hand may go on the pile. Draws one of the
    // four play rules uniformly from the process's random source.
    static CPlayingCardPtr doCallNPC(const Hand &hand);
    // The suit named: 0..3, or the suit in force (maybe -1) for an empty hand. Draws one
    // of the five suit rules uniformly.
    static int doSetSuitNPC(const Hand &hand);

    // One play rule (0..3 for doCallNPC_1..4) and one suit rule (0..4 for
    // doSetSuitNPC_1..5), without the draw.
    static CPlayingCardPtr playRule(const Hand &hand, int rule);
    static int suitRule(const Hand &hand, int rule);

    // The candidates of a decision: for each card considered, in hand order, its chain.
    static QList<CCardsList> candidates(const Hand &hand, bool playableOnly);
};
