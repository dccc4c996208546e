#pragma once

#include "CSimpleToggle.h"
#include "ToolkitTimings.h"

// A check box: a square, crossed while checked, or the owner's pictures.
class CSimpleCheckBox : public CSimpleToggle
{
    Q_OBJECT
public:
    static constexpr uint COLOR_LINE = 0x4080B0;
    static constexpr uint COLOR_FILL = 0xFFFFFF;
    static constexpr uint COLOR_FILL_DISABLED = 0xA0A0A0;
    static constexpr int CLICK_DURATION = ToolkitTimings::CLICK_DURATION_MS;

    explicit CSimpleCheckBox(int radius = 8, QGraphicsItem *parent = nullptr);

    // A programmatic press, and its release 100 ms later.
    void doClick();

protected:
    void drawFallback(QPainter *painter) const override;

private:
    bool _busy = false;
};
