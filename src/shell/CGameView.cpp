/*
 * Scales the whole scene rectangle into the window whenever the view is resized or shown, and asks
 * the application before letting the window close.
 */
#include "CGameView.h"

#include "CApplication.h"

#include <QCloseEvent>
#include <QResizeEvent>

CGameView::CGameView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    setWindowTitle(QStringLiteral("Kestrum"));
    setMinimumSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    // Automatic scroll bars could come and go as fitInView rescales, and each change would resize
    // the viewport and call resizeEvent again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setMouseTracking(true);
}

void CGameView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitDesignSpace();
}

void CGameView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    fitDesignSpace();
}

void CGameView::closeEvent(QCloseEvent *event)
{
    // A true result means that the exit is handled elsewhere, so the event is ignored and the
    // window stays open.
    if (CApplication::requestExit()) {
        event->ignore();
        return;
    }
    QGraphicsView::closeEvent(event);
}

void CGameView::fitDesignSpace()
{
    if (scene())
        fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
}
