#pragma once

#include "CGameScreenObject.h"

// A stand-in for a screen this build does not hold yet: it takes the screen's place and
// name in the switcher, shows a plain backdrop with the name, and reports only what the
// switcher reports for it.
class CPlaceholderScreen : public CGameScreenObject
{
    Q_OBJECT
public:
    explicit CPlaceholderScreen(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
};
