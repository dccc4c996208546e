#pragma once

#include "CPlayingCard.h"

#include <QList>

// A chain: cards one player could lay one after another in one turn. It owns copies and
// never holds two equal cards.
class CCardsList
{
public:
    CCardsList() = default;

    const QList<CPlayingCard> &cards() const { return _cards; }
    int length() const { return static_cast<int>(_cards.size()); }
    bool isEmpty() const { return _cards.isEmpty(); }
    const CPlayingCard &first() const { return _cards.first(); }
    const CPlayingCard &last() const { return _cards.last(); }

    void put(const CPlayingCard &card);
    void remove(const CPlayingCard &card);
    bool isPresent(const CPlayingCard &card) const;
    bool isEqual(const CCardsList &other) const;
    CCardsList &clone(const CCardsList &other);

    // Cards the next player draws when the chain is laid.
    int countTakes() const;
    // What the chain's cards would score against their holder.
    int countScores() const;

private:
    QList<CPlayingCard> _cards;
};
