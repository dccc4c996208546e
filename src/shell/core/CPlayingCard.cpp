/*
 * Converts a card between rank and suit, its hash and its two-character text. The ways in differ
 * in strictness: setCard ignores a bad pair, setHash turns a new value out of range into the empty
 * card, and restoreCardText takes any digit of the string. A card read from text can therefore lie
 * outside the ranks and suits of a pack, and tableIndex is the test to make before using it as an
 * index.
 */
#include "CPlayingCard.h"

namespace {

const QString kDigits = QStringLiteral("0123456789ABCDEF");

bool validRank(int rank)
{
    return rank >= CPlayingCard::RANK_NONE && rank <= CPlayingCard::RANK_A;
}
bool validSuit(int suit)
{
    return suit >= CPlayingCard::SUIT_UNKNOWN && suit <= CPlayingCard::SUIT_HEART;
}

} // namespace

CPlayingCard::CPlayingCard(int rank, int suit)
{
    // A rejected pair leaves the fields at their initial values, which are the empty card.
    setCard(rank, suit);
}

int CPlayingCard::hash() const
{
    return _suit == SUIT_UNKNOWN ? 0 : _suit * 15 + _rank;
}

void CPlayingCard::setHash(int value)
{
    // Setting a card's own hash keeps it even outside 0..59: "FE" hashes to 15 * 15 + 14 = 239 and
    // survives setHash(239).
    if (value == hash())
        return;
    if (value < 0 || value > 59)
        value = 0;
    // For example 46 gives rank 1 and suit 3, the joker of hearts.
    _rank = value % 15;
    _suit = _rank == RANK_NONE ? SUIT_UNKNOWN : value / 15;
}

int CPlayingCard::tableIndex() const
{
    if (_rank < RANK_NONE || _rank > RANK_A || _suit < SUIT_SPADE || _suit > SUIT_HEART)
        return -1;
    return _suit * 15 + _rank;
}

void CPlayingCard::setCard(int rank, int suit)
{
    if (!validRank(rank) || !validSuit(suit))
        return;
    _rank = rank;
    _suit = suit;
}

void CPlayingCard::cloneCard(const CPlayingCard &card)
{
    _rank = card._rank;
    _suit = card._suit;
}

CPlayingCardPtr CPlayingCard::makeInstanceFromCard(const CPlayingCard &card)
{
    auto made = std::make_shared<CPlayingCard>();
    made->cloneCard(card);
    return made;
}

CPlayingCardPtr CPlayingCard::makeInstanceFromHash(int hash)
{
    auto made = std::make_shared<CPlayingCard>();
    made->setHash(hash);
    return made;
}

QString CPlayingCard::serialize() const
{
    return cardText();
}

void CPlayingCard::restore(const QString &text)
{
    restoreCardText(text);
}

QString CPlayingCard::cardText() const
{
    // Only an in-range card has its digits; anything else would index past the digit string.
    if (isEmpty() || _suit < 0 || _suit > 15 || _rank < 0 || _rank > 15)
        return QStringLiteral("00");
    // The queen of diamonds, suit 2 and rank 12, gives "2C".
    return QString(kDigits.at(_suit)) + kDigits.at(_rank);
}

void CPlayingCard::restoreCardText(const QString &text)
{
    if (text.size() != 2) {
        _rank = RANK_NONE;
        _suit = SUIT_UNKNOWN;
        return;
    }
    // A character outside the digit string, a lower-case letter included, counts as 0: an unknown
    // suit becomes spades, an unknown rank the empty card.
    const int suit = static_cast<int>(qMax<qsizetype>(0, kDigits.indexOf(text.at(0))));
    const int rank = static_cast<int>(qMax<qsizetype>(0, kDigits.indexOf(text.at(1))));
    _rank = rank;
    _suit = rank == RANK_NONE ? SUIT_UNKNOWN : suit;
}
