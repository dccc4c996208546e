#pragma once

#include "CPlayingCard.h"
#include "ISerializedObject.h"

#include <QList>

// The table pile, bottom card first, with the suit in force. A card goes on when the pile
// is empty, it is a queen, or it matches the top card's rank or the suit in force.
// Text: {suit, cards} with cards the card texts joined by "|".
class CGameDesktop : public ISerializedObject
{
public:
    // The most cards the pile keeps; laying a fifth pushes the bottom one off.
    static constexpr int DEEP = 4;

    CGameDesktop() = default;

    const QList<CPlayingCard> &cards() const { return _cards; }
    int suit() const { return _suit; }
    void setSuit(int suit) { _suit = suit; }

    // A copy of the top card; null for an empty pile.
    CPlayingCardPtr top() const;
    // Empties the pile; the suit in force stays (the server resets it itself).
    void cleanup() { _cards.clear(); }

    bool isCanGo(const CPlayingCard &card) const;
    // Lays a copy of the card when it may go. A non-queen sets the suit in force. Returns
    // the card that fell off the bottom, or null (also when the card was refused).
    CPlayingCardPtr putCard(const CPlayingCard &card);
    CPlayingCardPtr putCard(const CPlayingCardPtr &card);

    QString serialize() const override;
    // Takes suit, then the cards; a text without cards keeps the pile's cards.
    void restore(const QString &text) override;

private:
    QList<CPlayingCard> _cards;
    int _suit = CPlayingCard::SUIT_UNKNOWN;
};
