/*
 * Creates the bare parts of a screen, each under the given parent and, for buttons and check
 * boxes, with the id they report. Pictures are set later by other code.
 */
#include "CScreenWidgets.h"

#include "CPaintedItem.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CWidgetKit.h"

#include <QGraphicsPixmapItem>

CSimpleButton *CScreenWidgets::button(QGraphicsItem *parent, int id, const QPointF &pos)
{
    auto *button = new CSimpleButton(false, QString(), 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, parent);
    button->id = id;
    button->setPos(pos);
    return button;
}

CSimpleCheckBox *CScreenWidgets::checkBox(QGraphicsItem *parent, int id, const QPointF &pos)
{
    auto *box = new CSimpleCheckBox(15, parent);
    box->id = id;
    box->setPos(pos);
    return box;
}

QGraphicsPixmapItem *CScreenWidgets::holder(QGraphicsItem *parent, const QPointF &centre)
{
    auto *item = new QGraphicsPixmapItem(parent);
    item->setTransformationMode(Qt::SmoothTransformation);
    // A press on a picture passes through to what lies below, such as the press catcher.
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setPos(centre);
    return item;
}

CPaintedItem *CScreenWidgets::pressCatcher(QGraphicsItem *parent, std::function<void()> onPress)
{
    // Qt stacks siblings of equal Z in the order they were added, so the catcher has to be made
    // before the parts that should get presses first.
    auto *catcher = new CPaintedItem(parent);
    catcher->setRect(QRectF(0, 0, CWidgetKit::DESIGN_WIDTH, CWidgetKit::DESIGN_HEIGHT));
    catcher->onPress = [onPress = std::move(onPress)](QGraphicsSceneMouseEvent *) { onPress(); };
    catcher->updateInput();
    return catcher;
}
