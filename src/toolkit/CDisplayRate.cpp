/*
 * Derives an item's step tempo from its scene's frame rate, and lets an item adopt it just once.
 */
#include "CDisplayRate.h"

#include "CFrameClock.h"

#include <QGraphicsScene>
#include <QVariant>

double CDisplayRate::nominal(const QGraphicsScene *scene)
{
    if (!scene)
        return 0;
    const QVariant value = scene->property(PROPERTY);
    return value.isValid() ? value.toDouble() : double(CFrameClock::NOMINAL_FPS);
}

void CDisplayRate::takeTempoOnFirstScene(
    QGraphicsItem::GraphicsItemChange change, const QGraphicsScene *scene, bool &placed, int &speed)
{
    if (change != QGraphicsItem::ItemSceneHasChanged || placed || !scene)
        return;
    placed = true;
    speed = tempo(scene);
}

int CDisplayRate::tempo(const QGraphicsScene *scene)
{
    const double rate = nominal(scene);
    // A rate of 60 gives 2 and 30 gives 4; 240 truncates to 0, which the last line lifts to 1.
    const int tempo = rate > 0 ? int(120 / rate) : 2;
    return tempo < 1 ? 1 : tempo;
}
