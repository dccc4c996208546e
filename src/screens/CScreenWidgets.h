#pragma once

#include <QPointF>
#include <functional>

class CPaintedItem;
class CSimpleButton;
class CSimpleCheckBox;
class QGraphicsItem;
class QGraphicsPixmapItem;

// The parts every screen builds: picture buttons, check boxes and picture holders whose
// pictures come when the screen shows (CScreenPictures sets them), and a catcher for
// presses that fall on nothing else.
class CScreenWidgets
{
public:
    CScreenWidgets() = delete;

    // A picture button (no drawn look) reporting id, centred at pos.
    static CSimpleButton *button(QGraphicsItem *parent, int id, const QPointF &pos);
    static CSimpleCheckBox *checkBox(QGraphicsItem *parent, int id, const QPointF &pos);
    // A holder for a picture, at centre, smoothly scaled and ignoring the pointer.
    static QGraphicsPixmapItem *holder(QGraphicsItem *parent, const QPointF &centre);
    // A transparent part over the whole design space, under everything added after it.
    static CPaintedItem *pressCatcher(QGraphicsItem *parent, std::function<void()> onPress);
};
