#pragma once

#include <QPointF>

class CAvatarView;
class CGamePlayer;
class QGraphicsItem;
class QGraphicsPixmapItem;

// One seat of a team on the lobby screens: the vacancy picture and, over it, the avatar of
// the player who holds the seat, both at the slot's scale. The avatar carries the slot's
// number as its id; the screen connects to its pressed() signal.
struct CPlayerSlot
{
    QGraphicsPixmapItem *vacancy = nullptr;
    CAvatarView *avatar = nullptr;

    void build(QGraphicsItem *parent, int number, const QPointF &centre, qreal scale);
    // Shows or hides the seat; its avatar stays hidden until a player is shown on it.
    void setShown(bool shown);
    // The player's avatar on the seat, marked where the player is a computer opponent.
    void showPlayer(const CGamePlayer &player);
};
