/*
 * Builds a column of buttons from one table and swaps their pictures in and out. The table's order
 * fixes each button's index, its place on the screen, the event it carries and the name of its
 * pictures. The buttons are created once in the constructor; loadPictures and releasePictures
 * change only what they show.
 */
#include "CGameScreenMainMenu.h"

#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CWidgetKit.h"

#include <QGraphicsPixmapItem>

namespace {

struct ItemRow
{
    int eventID;
    const char *word;
};

// In index order, top to bottom.
constexpr ItemRow ITEMS[] = {
    { CGameEvent::EVENT_MENUITEM_PLAY, "Play" },
    { CGameEvent::EVENT_MENUITEM_OPTIONS, "Options" },
    { CGameEvent::EVENT_MENUITEM_RATING, "Rating" },
    { CGameEvent::EVENT_MENUITEM_RULES, "Rules" },
};

const QPointF CENTRE(CWidgetKit::DESIGN_WIDTH / 2.0, CWidgetKit::DESIGN_HEIGHT / 2.0);

} // namespace

CGameScreenMainMenu::CGameScreenMainMenu()
{
    _menuBg = new QGraphicsPixmapItem(this);
    _menuBg->setPos(CENTRE);
    _menuBg->setAcceptedMouseButtons(Qt::NoButton);
    const qreal count = qreal(std::size(ITEMS));
    // Centres the column: with four rows and a spacing of 60 the first button lies 1.5 * 60 = 90
    // units above the centre and the last 90 below.
    qreal y = CENTRE.y() - (count - 1) / 2 * ITEM_SPACING;
    for (const ItemRow &row : ITEMS) {
        CSimpleButton *button = CScreenWidgets::button(this, row.eventID, QPointF(CENTRE.x(), y));
        connectButton(button);
        _items.append(button);
        y += ITEM_SPACING;
    }
}

void CGameScreenMainMenu::setMenuItemEnabled(int index, bool enabled)
{
    if (CSimpleButton *button = item(index))
        button->setEnabled(enabled);
}

void CGameScreenMainMenu::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundA")));
    CScreenPictures::setCentred(_menuBg, CScreenPictures::image(QStringLiteral("RImageMainMenuBg")));
    for (qsizetype i = 0; i < _items.size(); ++i) {
        // The constructor appended one button per row, so i fits both lists; index 1 gives
        // RImageMainMenuItemOptions.
        const QString stem = QStringLiteral("RImageMainMenuItem") + QString::fromLatin1(ITEMS[i].word);
        CScreenPictures::setButton(_items[i], stem, true, CScreenPictures::LOOKS_WITH_DISABLED);
    }
}

void CGameScreenMainMenu::releasePictures()
{
    _menuBg->setPixmap(QPixmap());
    for (CSimpleButton *button : _items)
        CScreenPictures::clearButton(button);
}
