/*
 * Watches a scene through an event filter and sends its mouse presses, moves and releases out as
 * signals with scene positions. The object is a named direct child of its scene, which is how a
 * later lookup finds the same one again instead of installing a second filter.
 */
#include "CStage.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

CStage::CStage(QGraphicsScene *scene)
    : QObject(scene)
{
    setObjectName(QStringLiteral("CStage"));
    scene->installEventFilter(this);
}

CStage *CStage::of(QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    if (auto *stage = scene->findChild<CStage *>(QStringLiteral("CStage"), Qt::FindDirectChildrenOnly))
        return stage;
    return new CStage(scene);
}

bool CStage::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        emit pointerPressed(static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos());
        break;
    case QEvent::GraphicsSceneMouseMove:
        emit pointerMoved(static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos());
        break;
    case QEvent::GraphicsSceneMouseRelease:
        emit pointerReleased(static_cast<QGraphicsSceneMouseEvent *>(event)->scenePos());
        break;
    default:
        break;
    }
    // False lets the scene go on to handle the event as usual.
    return false;
}
