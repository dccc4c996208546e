#pragma once

#include "CGameScreenObject.h"
#include "CGameUserEntity.h"

#include <array>

class CAvatarView;
class CSimpleButton;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// One player's card, read only: the picture (with the computer-opponent mark for an
// opponent), the name and five figures. OK reports EVENT_PLAYER_INFO; the client engine
// then returns to the screen the card was opened from.
class CGameScreenInfo : public CGameScreenObject
{
    Q_OBJECT
public:
    enum Figure
    {
        STARTED,
        FINISHED,
        VICTORIES,
        LOSSES,
        SCORES,
        FIGURES
    };

    CGameScreenInfo();

    // Shows a copy of the user, taken through its text, so a record of a derived kind
    // shows as a plain user and later changes to the caller's record do not reach the
    // card. Null is ignored: the card keeps what it shows.
    void setPlayer(const CGameUserEntity *player);
    const CGameUserEntity &player() const { return _player; }

    QString nameText() const;
    QString labelText(Figure figure) const;
    QString valueText(Figure figure) const;
    CAvatarView *avatar() const { return _avatar; }

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    void layoutFigures();

    CGameUserEntity _player;
    QGraphicsPixmapItem *_title = nullptr;
    CAvatarView *_avatar = nullptr;
    QGraphicsSimpleTextItem *_name = nullptr;
    std::array<QGraphicsSimpleTextItem *, FIGURES> _labels{};
    std::array<QGraphicsSimpleTextItem *, FIGURES> _values{};
    CSimpleButton *_ok = nullptr;
};
