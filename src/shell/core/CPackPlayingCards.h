#pragma once

#include "CPlayingCard.h"
#include "ISerializedObject.h"

#include <QList>
#include <QString>

// The server's pack. Each entry keeps its card and two flags:
//   drawable  used=false enabled=true   in the pack
//   in play   used=true  enabled=false  in a hand or on the pile
//   discard   used=false enabled=false  back from the pile, drawable after a soft shuffle
// Drawing takes the first drawable entry in list order, so the order is the draw order.
// Text: per entry the card text and one digit (1 when used + 2 when enabled), then the
// trump character: 109 characters for 36 cards.
class CPackPlayingCards : public ISerializedObject
{
public:
    static inline const QString ERROR_PACK_SIZE = QStringLiteral("PackSizeNotSupported");

    // 36 (sixes to aces), 52 (twos to aces) or 54 (52 and two jokers), in suit order
    // spades, clubs, diamonds, hearts and ascending rank. Any other size gives an empty
    // pack whose errorString() is "PackSizeNotSupported".
    explicit CPackPlayingCards(int size = 36);

    bool isValid() const { return _error.isEmpty(); }
    const QString &errorString() const { return _error; }

    // Drawable entries.
    int count() const;
    // All entries.
    int size() const { return static_cast<int>(_entries.size()); }

    // Hard: every entry drawable, trump mode off. Soft: discards become drawable again,
    // cards in play stay. Then the whole list is put into a random order.
    void shuffle(bool soft = false);

    // Draws the first drawable entry (it becomes in play); null when none is drawable.
    CPlayingCardPtr popCard();
    // Gives a card back: the first equal entry stops being used and becomes a discard.
    // Null, or a card not in the pack, changes nothing.
    void pushCard(const CPlayingCard &card);
    void pushCard(const CPlayingCardPtr &card);

    // A copy of the entry's card; null outside 0..size-1.
    CPlayingCardPtr peekCard(int index) const;
    int indexOf(const CPlayingCard &card) const;
    bool isUsed(int index) const;
    bool isEnabled(int index) const;

    bool trumpCardEnabled() const { return _trumpCardEnabled; }
    void setTrumpCardEnabled(bool on) { _trumpCardEnabled = on; }
    // A copy of the last entry's card while the trump mode is on, else the empty card.
    CPlayingCard trumpCard() const;

    QString serialize() const override;
    // Only texts of 36, 52 or 54 entries are read; any other length leaves the pack as it was.
    void restore(const QString &text) override;

private:
    struct CPackPlayingCard
    {
        CPlayingCard card;
        bool used = false;
        bool enabled = true;
    };

    QList<CPackPlayingCard> _entries;
    bool _trumpCardEnabled = false;
    QString _error;
};
