/*
 * Fills the whole screen area with one plain colour and writes the object's name in its middle.
 */
#include "CPlaceholderScreen.h"

#include "CMain.h"

#include <QPainter>

CPlaceholderScreen::CPlaceholderScreen(QGraphicsItem *parent)
    : CGameScreenObject(parent)
{
}

QRectF CPlaceholderScreen::boundingRect() const
{
    return { 0, 0, CMain::WIDTH, CMain::HEIGHT };
}

void CPlaceholderScreen::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, QColor(0x15, 0x3d, 0x26));
    painter->setPen(QColor(0xe8, 0xc5, 0x6a));
    // The name is read at each paint; an unnamed object shows only the backdrop.
    painter->drawText(r, Qt::AlignCenter, objectName());
}
