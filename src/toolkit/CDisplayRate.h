#pragma once

#include <QGraphicsItem>

class QGraphicsScene;

// The nominal frame rate of the display a toolkit item is placed on: the frame clock's
// rate, unless the scene says otherwise through its "frameRate" property (a display that
// reports no rate sets 0).
class CDisplayRate
{
public:
    CDisplayRate() = delete;

    static constexpr const char *PROPERTY = "frameRate";

    // 0 when the scene reports none; the clock's rate without a scene property.
    static double nominal(const QGraphicsScene *scene);
    // The step tempo of the spinner and the lights: int(120 / rate), 2 without a rate, at least 1.
    static int tempo(const QGraphicsScene *scene);
    // For an item's itemChange: the change that first puts the item on a scene replaces
    // its speed with that display's tempo and sets placed; a speed set afterwards stays.
    static void takeTempoOnFirstScene(
        QGraphicsItem::GraphicsItemChange change, const QGraphicsScene *scene, bool &placed, int &speed);
};
