#pragma once

#include <QObject>
#include <QPointF>

class QGraphicsScene;

// Pointer presses, moves and releases anywhere on a scene, in scene coordinates, before
// any item sees them. Views that drag something (a card off the pack, a card of a hand)
// listen here for the move and the release: Qt drops an item's implicit pointer grab when
// the item hides or is deleted, which a drag does on purpose.
class CStage : public QObject
{
    Q_OBJECT
public:
    // The stage of the scene, made on first use and owned by the scene.
    static CStage *of(QGraphicsScene *scene);

signals:
    void pointerPressed(const QPointF &scenePos);
    void pointerMoved(const QPointF &scenePos);
    void pointerReleased(const QPointF &scenePos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CStage(QGraphicsScene *scene);
};
