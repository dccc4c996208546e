#pragma once

#include "CFakeAudioBackend.h"
#include "DesignStage.h"

#include <QStringList>

class QGraphicsItem;

// The resource package as the screens find it: the test program's main object (see
// MainStage), started once per process.
namespace ScreenPackage {
// Starts the main object; a package that does not come up ends the test program.
void boot();
// The string table and picture words of a language ("ru" or "en").
void useLanguage(const QString &langID);
} // namespace ScreenPackage

// The design stage for screens, with the fake audio backend, so each click sound shows as
// a channel, and on virtual time (CTimer).
class ScreenStage : public DesignStage
{
public:
    ScreenStage();
    ~ScreenStage();

    CFakeAudioBackend audio;

    // A hover over the place, then a press and a release there.
    void click(const QPointF &scenePos);

    // Adds and shows a screen (or any item) on the stage.
    void show(QGraphicsItem *item);
    // Sounds asked for so far, by resource name.
    QStringList sounds() const;

    // The scene drawn over black at a scale of the design size.
    QImage render(qreal scale = 1.0);
};

// The scene drawn over black, with smooth text, as the screens' pictures are taken.
QImage renderScreens(DesignStage &stage, qreal scale);
