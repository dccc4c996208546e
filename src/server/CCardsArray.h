#pragma once

#include "CPlayingCard.h"

#include <array>
#include <optional>

// The set of cards of one hand, one flag per suit * 15 + rank (the card's hash). Every
// operation takes the rank first and the suit second, as the chain search reads them.
class CCardsArray
{
public:
    static constexpr int SIZE = 60;

    CCardsArray() { clear(); }

    void clear() { _flags.fill(false); }
    void put(int rank, int suit) { _flags[index(rank, suit)] = true; }
    void remove(int rank, int suit) { _flags[index(rank, suit)] = false; }
    bool isPresent(int rank, int suit) const { return _flags[index(rank, suit)]; }
    // A new card of that rank and suit when present.
    std::optional<CPlayingCard> card(int rank, int suit) const;
    int account() const;

private:
    // Callers pass cards of a hand only; the guard keeps a stray value inside the table.
    static int index(int rank, int suit)
    {
        const int i = suit * 15 + rank;
        return i >= 0 && i < SIZE ? i : 0;
    }

    std::array<bool, SIZE> _flags;
};
