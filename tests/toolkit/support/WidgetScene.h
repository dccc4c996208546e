#pragma once

#include "DesignStage.h"

#include <QPointingDevice>
#include <memory>

// The design stage made the active window with the keyboard focus, so that widgets take
// focus and keys, and with a touch screen for taps.
class WidgetScene : public DesignStage
{
public:
    WidgetScene();
    ~WidgetScene();

    void click(const QPointF &scenePos);
    void touchTap(const QPointF &scenePos);
    // The colour the scene shows at a point, drawn over black.
    QColor pixelAt(const QPointF &scenePos);

private:
    std::unique_ptr<QPointingDevice> _touch;
};
