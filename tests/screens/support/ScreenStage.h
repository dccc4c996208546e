#pragma once

#include "CFakeAudioBackend.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QStringList>

class QGraphicsItem;

// The resource package as the screens find it: a main object started once per process,
// far enough that CMain::resourceClass serves the built resources.bin, the package's
// fonts are registered and the views' shared pictures (avatar marks, card faces and
// backs, shuffling frames) are bound.
namespace ScreenPackage {
void boot();
// The string table and picture words of a language ("ru" or "en").
void useLanguage(const QString &langID);
} // namespace ScreenPackage

// The scene's design space drawn over black into a picture of the design size times scale.
QImage renderDesign(QGraphicsScene &scene, qreal scale);

// An 800 x 450 scene in a view shown at 1:1, so that tests press the pointer at
// design-space coordinates through the view's viewport, as a person does; with the fake
// audio backend, so each click sound shows as a channel, and on virtual time (CTimer).
class ScreenStage
{
public:
    ScreenStage();
    ~ScreenStage();

    QGraphicsScene scene;
    QGraphicsView view;
    CFakeAudioBackend audio;

    QPoint at(const QPointF &scenePos) const;
    void press(const QPointF &scenePos);
    void release(const QPointF &scenePos);
    void click(const QPointF &scenePos);
    void move(const QPointF &scenePos);
    void wheel(const QPointF &scenePos, int delta);

    // Adds and shows a screen (or any item) on the stage.
    void show(QGraphicsItem *item);
    // Sounds asked for so far, by resource name.
    QStringList sounds() const;

    // The scene drawn at a scale of the design size.
    QImage render(qreal scale = 1.0);
};
