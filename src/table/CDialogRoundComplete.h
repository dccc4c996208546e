#pragma once

#include "CTableDialog.h"

#include <array>

class CGameModel;
class CTableText;

// The score table laid over the table when a round ends: for each seated player (at most
// four, the viewer first) the name, the total score in the colour of its band and the
// change since the previous round, "( +15 )". OK reports EVENT_CLOSED; the owner keeps the
// game's status in id to tell a round's end from the game's.
class CDialogRoundComplete : public CTableDialog
{
    Q_OBJECT
public:
    static constexpr int MAX_ENTRIES = 4;

    explicit CDialogRoundComplete(QGraphicsItem *parent = nullptr);

    void setGame(const CGameModel &game);

    struct Entry
    {
        CTableText *name = nullptr;
        CTableText *score = nullptr;
        CTableText *change = nullptr;
    };
    const Entry &entry(int index) const { return _entries[index]; }

    // "( +15 )", "( +0 )", "( -20 )".
    static QString changeText(int delta);

private:
    std::array<Entry, MAX_ENTRIES> _entries;
};
