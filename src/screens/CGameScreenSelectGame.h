#pragma once

#include "CGameScreenObject.h"

#include <QList>

class CSimpleButton;
class QGraphicsPixmapItem;

// The game choice that the main menu's Play leads to: Create game, Join game, Load game
// and Main menu, stacked on the menu board. Every item is always enabled: Load game is
// the only way to the saved games, whether or not there are any. The screen only
// reports the item pressed; the client engine decides what follows.
class CGameScreenSelectGame : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int MENUITEM_NEW_GAME = 1; // names no item of this screen
    static constexpr int MENUITEM_CREATE_GAME = 2;
    static constexpr int MENUITEM_JOIN_GAME = 3;
    static constexpr int MENUITEM_LOAD_GAME = 4;
    static constexpr int MENUITEM_MAIN_MENU = 5;

    CGameScreenSelectGame();

    // The button of an item constant, or null.
    CSimpleButton *item(int menuItem) const;

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    struct Item
    {
        int menuItem;
        CSimpleButton *button;
        QString word;
    };

    QGraphicsPixmapItem *_menuBg = nullptr;
    QList<Item> _items;
};
