/*
 * Counts a hand's cards by walking the flags and builds a card object only when asked.
 */
#include "CCardsArray.h"

std::optional<CPlayingCard> CCardsArray::card(int rank, int suit) const
{
    if (!isPresent(rank, suit))
        return std::nullopt;
    return CPlayingCard(rank, suit);
}

int CCardsArray::account() const
{
    int n = 0;
    for (bool flag : _flags)
        n += flag ? 1 : 0;
    return n;
}
