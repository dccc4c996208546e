#pragma once

#include <QList>

// The fan of a hand: for a hand of n cards (0 to 36), the angle of each card in whole
// degrees (clockwise positive), the x of the middle of its top edge before rotation and
// the y of its top edge, in the hand's coordinates, from the leftmost card to the last.
// Horizontal rows serve the seats below and above the pile, vertical rows the side seats.
//
// In every row the angles rise strictly, the first about the negative of the last, all
// within -20 .. 18; the x values rise strictly, centred on 0 within 4 units (-175 .. 176
// horizontal, -110 .. 111 vertical); the y values fall to 0 at the middle card or cards
// and rise towards both ends, higher at the left end, within 0 .. 40. As each card turns
// about its top-left corner, these put the card centres on an arc that bows upward.
struct CHandFanTables
{
    static constexpr int MAX_CARDS = 36;

    QList<QList<int>> ang;
    QList<QList<int>> cx;
    QList<QList<int>> cy;

    static const CHandFanTables &horizontal();
    static const CHandFanTables &vertical();
};
