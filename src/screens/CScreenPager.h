#pragma once

#include <QList>
#include <QString>

// The paging of the lobby screens that show one entry of a list at a time (the team,
// join and saved-games screens). It keeps the entries' ids, the position shown and the
// id shown. A new list shows again the entry with the id shown before, else the first;
// the id shown outlives an empty list, so the same entry comes back with a later list.
// The page buttons belong to the screen: it moves the pager and redraws itself, and
// reports nothing of a page turn.
class CScreenPager
{
public:
    // The ids of the page buttons; screens handle them themselves.
    static constexpr int ID_NEXT = 1001;
    static constexpr int ID_PREV = 1002;
    static bool isPageButton(int id) { return id == ID_NEXT || id == ID_PREV; }

    // Takes the ids of a new list in page order. Returns true when the entry shown
    // before is still there (and is shown again), false when the first entry is shown
    // now or the list is empty.
    bool setIDs(const QList<int> &ids);

    bool isEmpty() const { return _ids.isEmpty(); }
    int count() const { return int(_ids.size()); }
    // The position shown, from 0; 0 for an empty list.
    int index() const { return _index; }
    // The id shown last: the shown entry's id, or, with an empty list, the id shown before.
    int rememberedID() const { return _rememberedID; }
    // The id of the entry on show; 0 with an empty list.
    int shownID() const { return isEmpty() ? 0 : _ids.at(_index); }

    bool hasPrev() const { return !isEmpty() && _index > 0; }
    bool hasNext() const { return !isEmpty() && _index < count() - 1; }
    // One page on or back; false (and nothing changes) at the end of the list.
    bool next();
    bool prev();
    // The page turn of a page button's press: next() for ID_NEXT, prev() for ID_PREV.
    bool turn(int pageButtonID) { return pageButtonID == ID_NEXT ? next() : prev(); }
    // Shows the entry with that id; false when the list holds none.
    bool showID(int id);

    // "2/3" at the second of three entries; "" for an empty list.
    QString counterText() const;

private:
    void showIndex(int index);

    QList<int> _ids;
    int _index = 0;
    int _rememberedID = 0;
};
