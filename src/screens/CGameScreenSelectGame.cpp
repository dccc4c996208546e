/*
 * Builds a vertical stack of buttons from one table and gives them their pictures only when the
 * screen loads. The constructor turns each row of ITEMS into a button carrying its event, and
 * keeps it in _items with its constant and word. loadPictures and releasePictures then walk that
 * list, so a new row needs no other change here than its pictures.
 */
#include "CGameScreenSelectGame.h"

#include "CGameEvent.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"

#include <QGraphicsPixmapItem>

namespace {

struct ItemRow
{
    int menuItem;
    int eventID;
    const char *word;
};

// Top to bottom.
constexpr ItemRow ITEMS[] = {
    { CGameScreenSelectGame::MENUITEM_CREATE_GAME, CGameEvent::EVENT_MENUITEM_CREATE_GAME, "CreateGame" },
    { CGameScreenSelectGame::MENUITEM_JOIN_GAME, CGameEvent::EVENT_MENUITEM_JOIN_GAME, "JoinGame" },
    { CGameScreenSelectGame::MENUITEM_LOAD_GAME, CGameEvent::EVENT_MENUITEM_LOAD_GAME, "LoadGame" },
    { CGameScreenSelectGame::MENUITEM_MAIN_MENU, CGameEvent::EVENT_MENUITEM_MAIN_MENU, "MainMenu" },
};

namespace Layout {
    constexpr QPointF CENTRE(400, 225); // the menu board and the middle of the stack
    constexpr qreal ITEM_SPACING = 60;
} // namespace Layout

} // namespace

CGameScreenSelectGame::CGameScreenSelectGame()
{
    _menuBg = new QGraphicsPixmapItem(this);
    _menuBg->setPos(Layout::CENTRE);
    _menuBg->setAcceptedMouseButtons(Qt::NoButton);
    // Kept as a real number: in integers (4 - 1) / 2 would be 1 instead of 1.5 and the stack would
    // sit 30 units too low.
    const qreal count = qreal(std::size(ITEMS));
    // The first button goes at 225 - 1.5 * 60 = 135, the others at 195, 255 and 315, which centres
    // the stack on the board.
    qreal y = Layout::CENTRE.y() - (count - 1) / 2 * Layout::ITEM_SPACING;
    for (const ItemRow &row : ITEMS) {
        CSimpleButton *button = CScreenWidgets::button(this, row.eventID, QPointF(Layout::CENTRE.x(), y));
        connectButton(button);
        _items.append({ row.menuItem, button, QString::fromLatin1(row.word) });
        y += Layout::ITEM_SPACING;
    }
}

CSimpleButton *CGameScreenSelectGame::item(int menuItem) const
{
    // MENUITEM_NEW_GAME has no row in ITEMS, so asking for it ends in null.
    for (const Item &item : _items)
        if (item.menuItem == menuItem)
            return item.button;
    return nullptr;
}

void CGameScreenSelectGame::loadPictures()
{
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundB")));
    CScreenPictures::setCentred(_menuBg, CScreenPictures::image(QStringLiteral("RImageMenuBg")));
    for (const Item &item : _items) {
        // The word completes the picture name: "CreateGame" asks for RImageMenuItemCreateGame.
        const QString stem = QStringLiteral("RImageMenuItem") + item.word;
        CScreenPictures::setButton(item.button, stem, true, CScreenPictures::LOOKS_WITH_DISABLED);
    }
}

void CGameScreenSelectGame::releasePictures()
{
    _menuBg->setPixmap(QPixmap());
    for (const Item &item : _items)
        CScreenPictures::clearButton(item.button);
}
