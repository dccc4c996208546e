#pragma once

#include "ISerializedObject.h"

#include <QString>

#include <memory>

class CPlayingCard;
// "No card" is a null pointer wherever an operation may give none.
using CPlayingCardPtr = std::shared_ptr<CPlayingCard>;

// One card value. On the wire a card is its hash (suit * 15 + rank, 0 for the empty card);
// in texts it is two characters, suit then rank, from "0123456789ABCDEF".
class CPlayingCard : public ISerializedObject
{
public:
    static constexpr int SUIT_UNKNOWN = -1;
    static constexpr int SUIT_SPADE = 0;
    static constexpr int SUIT_CLUB = 1;
    static constexpr int SUIT_DIAMOND = 2;
    static constexpr int SUIT_HEART = 3;

    static constexpr int RANK_NONE = 0;
    static constexpr int RANK_JOKER = 1;
    static constexpr int RANK_2 = 2;
    static constexpr int RANK_3 = 3;
    static constexpr int RANK_4 = 4;
    static constexpr int RANK_5 = 5;
    static constexpr int RANK_6 = 6;
    static constexpr int RANK_7 = 7;
    static constexpr int RANK_8 = 8;
    static constexpr int RANK_9 = 9;
    static constexpr int RANK_10 = 10;
    static constexpr int RANK_J = 11;
    static constexpr int RANK_Q = 12;
    static constexpr int RANK_K = 13;
    static constexpr int RANK_A = 14;

    // Slots of a table indexed by hash: 4 suits x 15 ranks.
    static constexpr int TABLE_SIZE = 60;

    // Out-of-range values give the empty card.
    explicit CPlayingCard(int rank = RANK_NONE, int suit = SUIT_UNKNOWN);

    int rank() const { return _rank; }
    void setRank(int rank) { _rank = rank; }
    int suit() const { return _suit; }
    void setSuit(int suit) { _suit = suit; }

    bool isEmpty() const { return _rank == RANK_NONE || _suit == SUIT_UNKNOWN; }
    // suit * 15 + rank, 0 without a suit. A card restored from a text such as "FE" has
    // no range test and may hash outside 0..59: index tables with tableIndex().
    int hash() const;
    // Values outside 0..59 count as 0; rank 0 gives the empty card.
    void setHash(int value);
    // The hash when the card fits a table of TABLE_SIZE slots (rank 0..14, suit 0..3),
    // else -1.
    int tableIndex() const;

    // Sets both only for rank 0..14 and suit -1..3; otherwise nothing changes.
    void setCard(int rank, int suit);
    bool isEqual(const CPlayingCard &card) const { return _rank == card._rank && _suit == card._suit; }
    bool isEqual(const CPlayingCard *card) const { return card && isEqual(*card); }
    void cloneCard(const CPlayingCard &card);

    static CPlayingCardPtr makeInstanceFromCard(const CPlayingCard &card);
    static CPlayingCardPtr makeInstanceFromHash(int hash);

    // The two-character card text.
    QString serialize() const override;
    void restore(const QString &text) override;

    // The card text alone, also for derived cards whose own text is a JSON object.
    QString cardText() const;
    void restoreCardText(const QString &text);

private:
    int _rank = RANK_NONE;
    int _suit = SUIT_UNKNOWN;
};
