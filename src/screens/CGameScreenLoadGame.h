#pragma once

#include "CPagedScreen.h"
#include "CSavingGameEntry.h"

#include <QList>

class CGamePreview;
class CSimpleButton;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

// The games the signed-in person created and broke off, one at a time as a half-size
// picture of the table, with the time it was saved and a page counter. Play asks to
// resume the game shown; Main menu leaves. The list, the position and the id shown
// survive hiding and showing; the screen redraws only on a new list and on page turns.
class CGameScreenLoadGame : public CPagedScreen
{
    Q_OBJECT
public:
    // The page buttons' ids, handled inside the screen.
    static constexpr int EVENT_NEXT_GAME = CScreenPager::ID_NEXT;
    static constexpr int EVENT_PREV_GAME = CScreenPager::ID_PREV;

    CGameScreenLoadGame();

    // The saved games in the order they are paged (the server's: oldest first). The
    // entry with the id shown before is shown again, else the first.
    void setSavingGames(const QList<CSavingGameEntry> &list);
    // The id of the game shown; 0 while there is no list or it is empty.
    int currentGameID() const { return _pager.shownID(); }

    // The save time as the screen writes it: day/month/year - hours:minutes, local time.
    static QString formatSaveTime(const QDateTime &time);

    // What a person sees, for the screen's owner and its tests.
    CGamePreview *preview() const { return _preview; }
    QString dateText() const;
    bool showsNoSavedGames() const;
    CSimpleButton *playButton() const { return _play; }

protected:
    void loadPictures() override;
    void releasePictures() override;
    void pageTurned() override { draw(); }

private:
    void draw();

    QList<CSavingGameEntry> _list;

    CGamePreview *_preview = nullptr;
    QGraphicsPixmapItem *_noSavedGames = nullptr;
    QGraphicsSimpleTextItem *_date = nullptr;
    CSimpleButton *_mainMenu = nullptr;
    CSimpleButton *_play = nullptr;
};
