#pragma once

#include "CGameScreenObject.h"

#include <QList>

class CSimpleButton;
class QGraphicsPixmapItem;

// The main menu: Play, Options, Rating and Rules on the menu board. A disabled item shows
// its disabled picture and ignores the pointer; the client engine disables Play until
// someone has signed in.
class CGameScreenMainMenu : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int MENUITEM_PLAY = 0;
    static constexpr int MENUITEM_OPTIONS = 1;
    static constexpr int MENUITEM_RATING = 2;
    static constexpr int MENUITEM_RULES = 3;
    static constexpr int ITEM_SPACING = 60;

    CGameScreenMainMenu();

    // Index 0 to 3; any other index changes nothing. The state survives hiding and showing.
    void setMenuItemEnabled(int index, bool enabled);
    CSimpleButton *item(int index) const { return _items.value(index); }

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    QGraphicsPixmapItem *_menuBg = nullptr;
    QList<CSimpleButton *> _items;
};
