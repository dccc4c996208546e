#pragma once

#include <QPointF>
#include <functional>

class CPaintedItem;
class CSimpleButton;
class CSimpleCheckBox;
class QGraphicsItem;

// Widgets as the lobby screens build them: picture buttons and check boxes whose pictures
// come when the screen shows, and a catcher for presses that fall on nothing else.
class CScreenWidgets
{
public:
    CScreenWidgets() = delete;

    // A picture button (no drawn look) reporting id, centred at pos.
    static CSimpleButton *button(QGraphicsItem *parent, int id, const QPointF &pos);
    static CSimpleCheckBox *checkBox(QGraphicsItem *parent, int id, const QPointF &pos);
    // A transparent part over the whole design space, under everything added after it.
    static CPaintedItem *pressCatcher(QGraphicsItem *parent, std::function<void()> onPress);
};
