/*
 * Sets up one seat as two items at the same place under one parent. build must run first, since
 * the other methods use the items it makes.
 */
#include "CPlayerSlot.h"

#include "CAvatarView.h"
#include "CGamePlayer.h"

#include <QCursor>
#include <QGraphicsPixmapItem>

void CPlayerSlot::build(QGraphicsItem *parent, int number, const QPointF &centre, qreal scale)
{
    // Made before the avatar so that it lies beneath it: Qt stacks siblings of equal depth in the
    // order they were added.
    vacancy = new QGraphicsPixmapItem(parent);
    vacancy->setPos(centre);
    vacancy->setScale(scale);
    avatar = new CAvatarView(parent);
    avatar->id = number;
    avatar->setPos(centre);
    avatar->setScale(scale);
    avatar->setChecked(true);
    avatar->setCursor(Qt::PointingHandCursor);
}

void CPlayerSlot::setShown(bool shown)
{
    vacancy->setVisible(shown);
    avatar->setVisible(false);
}

void CPlayerSlot::showPlayer(const CGamePlayer &player)
{
    avatar->setImageSrc(player.avatar);
    avatar->setNpc(player.type == CGamePlayer::PLAYER_NPC);
}
