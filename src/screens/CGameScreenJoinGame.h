#pragma once

#include "CGameModel.h"
#include "CGameUserEntity.h"
#include "CPagedScreen.h"
#include "CPlayerSlot.h"

#include <QList>
#include <array>
#include <optional>

class CAvatarView;
class CSimpleButton;
class CSimpleCheckBox;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;

// The games other users created and still gather players for, one at a time. For the
// game shown, four slots hold its creator and its invited players, and the join box tells
// whether the viewer is among its players; a press on the box asks to join or to leave,
// and the box follows only a later list. A press on a slot's picture reports that player
// for the player card.
class CGameScreenJoinGame : public CPagedScreen
{
    Q_OBJECT
public:
    static constexpr int SLOTS = 4;

    CGameScreenJoinGame();

    // The games open for joining, in the server's order, and the viewing user's id.
    void setGames(const QList<CGameModel> &games, int userID);

    // The id of the game shown; 0 while the list is empty.
    int currentGameID() const { return _pager.shownID(); }
    // Whether the viewer was among the shown game's players when the last list arrived:
    // the state before a press, so false asks to join and true to leave.
    bool checkedJoinGame() const;
    // The player of the slot pressed last, as a plain user record.
    const std::optional<CGameUserEntity> &selectedPlayer() const { return _selectedPlayer; }

    // What a person sees, for the screen's owner and its tests.
    bool showsGame() const;
    QString slotName(int slot) const;
    CAvatarView *slotAvatar(int slot) const { return _slots.at(slot).avatar; }
    CSimpleCheckBox *joinBox() const { return _join; }
    QPointF creatorLabelCentre() const;

protected:
    void loadPictures() override;
    void releasePictures() override;
    void pageTurned() override { draw(); }

private:
    struct Slot : CPlayerSlot
    {
        QGraphicsTextItem *name = nullptr;
    };

    void draw();
    void setGameShown(bool shown);
    void slotPressed(int slot);
    const CGameModel *shownGame() const;

    QList<CGameModel> _games;
    int _userID = 0;
    QList<CGamePlayerPtr> _invited;
    std::optional<CGameUserEntity> _selectedPlayer;

    QGraphicsPixmapItem *_prompt = nullptr;
    QGraphicsPixmapItem *_noGames = nullptr;
    QGraphicsPixmapItem *_message = nullptr;
    QGraphicsSimpleTextItem *_creatorLabel = nullptr;
    CSimpleCheckBox *_join = nullptr;
    CSimpleButton *_mainMenu = nullptr;
    std::array<Slot, SLOTS> _slots;
};
