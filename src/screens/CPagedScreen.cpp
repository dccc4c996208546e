/*
 * Sorts button presses by id: page buttons go to the pager, the others to reportButton. addPager
 * must run before counterText, which reads the counter it stores.
 */
#include "CPagedScreen.h"

#include "CScreenWidgets.h"
#include "CSimpleButton.h"

#include <QGraphicsSimpleTextItem>

QString CPagedScreen::counterText() const
{
    return _counter->isVisible() ? _counter->text() : QString();
}

void CPagedScreen::addPager(QGraphicsSimpleTextItem *counter, const QPointF &prev, const QPointF &next)
{
    _counter = counter;
    _prev = CScreenWidgets::button(this, CScreenPager::ID_PREV, prev);
    _next = CScreenWidgets::button(this, CScreenPager::ID_NEXT, next);
    connectButton(_prev);
    connectButton(_next);
}

void CPagedScreen::buttonPressed(CSimpleButton *button)
{
    const int id = button->id.toInt();
    if (!CScreenPager::isPageButton(id)) {
        reportButton(button);
        return;
    }
    playClick();
    // The click sounds either way, but the screen redraws only when the pager reports a turn.
    if (_pager.turn(id))
        pageTurned();
}
