#pragma once

#include "CGameScreenObject.h"
#include "CScreenPager.h"

#include <QPointF>

class CSimpleButton;
class QGraphicsSimpleTextItem;

// A lobby screen that shows one entry of a list at a time: the pager, its counter and the
// page buttons. A press on a page button plays the click, turns the page and lets the
// screen redraw itself through pageTurned(); a page turn reports nothing. Every other
// button is reported.
class CPagedScreen : public CGameScreenObject
{
    Q_OBJECT
public:
    // The counter as a person reads it ("2/3"); "" while it is hidden.
    QString counterText() const;
    CSimpleButton *nextButton() const { return _next; }
    CSimpleButton *prevButton() const { return _prev; }

protected:
    // Takes the screen's counter and builds the page buttons after it, at their places.
    void addPager(QGraphicsSimpleTextItem *counter, const QPointF &prev, const QPointF &next);
    // The page shown has changed; the screen draws it.
    virtual void pageTurned() = 0;
    void buttonPressed(CSimpleButton *button) override;

    CScreenPager _pager;
    QGraphicsSimpleTextItem *_counter = nullptr;
    CSimpleButton *_prev = nullptr;
    CSimpleButton *_next = nullptr;
};
