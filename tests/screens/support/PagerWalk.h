#pragma once

#include <QList>
#include <QPointF>
#include <functional>

class CPagedScreen;
class ScreenStage;

// How a test reaches a paged screen: where its page buttons stand, how a list of entries
// with given ids arrives, and which id the screen shows.
struct PagedScreenDriver
{
    QPointF next;
    QPointF prev;
    std::function<void(const QList<int> &ids)> show;
    // A list after which no entry of a walk is remembered.
    std::function<void()> forget;
    std::function<int()> shownID;
};

// A fresh list of `count` entries with ids from the walk's first id, Next pressed `nexts`
// times and then Previous `prevs` times; the page buttons and the counter shown after.
struct PagerCase
{
    const char *name;
    int count;
    int nexts;
    int prevs;
    bool prev;
    bool next;
    const char *counter;
};

// Walks the case and checks the page buttons, the counter and the id shown.
void walkPager(ScreenStage &stage, const CPagedScreen &screen, const PagedScreenDriver &driver, int firstID,
    const PagerCase &c);

// Lists given in turn, Next pressed once after the first; the id and counter shown after.
struct ListCase
{
    const char *name;
    QList<QList<int>> lists;
    int shownID;
    const char *counter;
};

// Walks the case from a list of one other entry and checks the id and the counter shown.
void walkLists(
    ScreenStage &stage, const CPagedScreen &screen, const PagedScreenDriver &driver, const ListCase &c);
