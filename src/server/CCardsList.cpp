/*
 * Keeps cards in the order they were put, matches them by rank and suit alone, and totals per-card
 * figures that CGameModel supplies.
 */
#include "CCardsList.h"

#include "CGameModel.h"

namespace {
bool sameCard(const CPlayingCard &a, const CPlayingCard &b)
{
    return a.rank() == b.rank() && a.suit() == b.suit();
}
} // namespace

void CCardsList::put(const CPlayingCard &card)
{
    // A card already in the chain keeps its place.
    if (!isPresent(card))
        _cards.append(CPlayingCard(card.rank(), card.suit()));
}

void CCardsList::remove(const CPlayingCard &card)
{
    // Equal cards never coexist here, so the first match is the only one and the loop can stop
    // before the shifted indexes matter.
    for (qsizetype i = 0; i < _cards.size(); ++i) {
        if (sameCard(_cards[i], card)) {
            _cards.removeAt(i);
            return;
        }
    }
}

bool CCardsList::isPresent(const CPlayingCard &card) const
{
    for (const CPlayingCard &c : _cards)
        if (sameCard(c, card))
            return true;
    return false;
}

bool CCardsList::isEqual(const CCardsList &other) const
{
    if (_cards.size() != other._cards.size())
        return false;
    // Order counts: the same two cards put in the opposite order make a different chain.
    for (qsizetype i = 0; i < _cards.size(); ++i)
        if (!sameCard(_cards[i], other._cards[i]))
            return false;
    return true;
}

CCardsList &CCardsList::clone(const CCardsList &other)
{
    _cards.clear();
    for (const CPlayingCard &c : other._cards)
        _cards.append(CPlayingCard(c.rank(), c.suit()));
    return *this;
}

int CCardsList::countTakes() const
{
    int n = 0;
    for (const CPlayingCard &c : _cards)
        n += CGameModel::getCountTakes(c);
    return n;
}

int CCardsList::countScores() const
{
    int n = 0;
    for (const CPlayingCard &c : _cards)
        n += CGameModel::getCostCard(c);
    return n;
}
