#pragma once

#include "CSimpleToggle.h"

// A radio button: a circle with a dot while checked, or the owner's pictures. Grouping is
// the owner's work; index and groupID are kept for it.
class CSimpleRadioButton : public CSimpleToggle
{
    Q_OBJECT
public:
    static constexpr uint COLOR_LINE = 0x4080F0;
    static constexpr uint COLOR_FILL = 0xE0E0E0;

    explicit CSimpleRadioButton(int radius = 8, QGraphicsItem *parent = nullptr);

    int index = -1;
    QVariant groupID = 0;

protected:
    void drawFallback(QPainter *painter) const override;
};
