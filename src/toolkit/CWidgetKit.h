#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QGraphicsObject;
class QGraphicsSceneMouseEvent;

// Small pieces that every widget of the kit shares: colours given as 24-bit integers,
// the x1.3 hover brightening, font lookup with a quiet fallback, the bubbling of a
// change notice to the containers, and the display's frame rate.
class CWidgetKit
{
public:
    CWidgetKit() = delete;

    static constexpr qreal BRIGHTEN_FACTOR = 1.3;

    static QColor color(uint rgb) { return QColor::fromRgb(rgb & 0xFFFFFF); }
    // Red, green and blue times 1.3, limited to full intensity; alpha is kept.
    static QColor brighten(const QColor &color);
    static QImage brighten(const QImage &image);

    // A font of the given family at a pixel size in design units. "Laurels" and
    // "MarckScript", the package's names, find the faces they register as. A family that is
    // not installed or registered falls back to the platform's sans-serif face, so a widget
    // keeps working before the resource package's fonts are registered.
    static QFont font(const QString &name, int pixelSize, bool bold = false);

    // Hands a change notice on to every container above the source: each ancestor that
    // declares a signal childChanged(QObject *source) raises it, nearest first. Owners
    // that listen on a screen thereby hear the buttons inside it.
    // A container whose property STOP_BUBBLE is true is the last one a notice reaches.
    static void bubble(QGraphicsObject *source);
    static constexpr const char *STOP_BUBBLE = "stopsChildNotices";

    // Touch input arrives as single touch points; Qt turns a touch that no item takes
    // into pointer input, and a release so produced ends the touch.
    static void useSingleTouchPoints();
    static bool isTouchRelease(const QGraphicsSceneMouseEvent *event);

    // The display area's size, 800 x 450 in design units unless the scene says otherwise.
    static constexpr int DESIGN_WIDTH = 800;
    static constexpr int DESIGN_HEIGHT = 450;
};
