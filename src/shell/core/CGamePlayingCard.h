#pragma once

#include "CPlayingCard.h"

#include <memory>

class CGamePlayingCard;
// A hand holds its cards by shared pointer: a card put into a hand stays that same object,
// so a view or a caller holding it sees every flag change.
using CGamePlayingCardPtr = std::shared_ptr<CGamePlayingCard>;

// A card in a hand, with its display flags. Its text is the JSON object
// {card, selected, enabled, hide}.
class CGamePlayingCard : public CPlayingCard
{
public:
    // Rank 0 (the default) is the empty card.
    explicit CGamePlayingCard(
        int rank = RANK_NONE, int suit = SUIT_SPADE, bool selected = false, bool enabled = false);

    bool selected() const { return _selected; }
    void setSelected(bool on) { _selected = on; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    bool hide() const { return _hide; }
    void setHide(bool on) { _hide = on; }

    QString serialize() const override;
    // A text that is not JSON changes nothing; a missing key reads as its empty value.
    void restore(const QString &text) override;

private:
    bool _selected = false;
    bool _enabled = false;
    bool _hide = false;
};
