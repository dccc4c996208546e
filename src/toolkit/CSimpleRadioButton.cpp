/*
 * Supplies only the drawn look of a toggle, centred on the origin; events, state and reports stay
 * in the base class.
 */
#include "CSimpleRadioButton.h"

#include "CWidgetKit.h"

#include <QPainter>

CSimpleRadioButton::CSimpleRadioButton(int radius, QGraphicsItem *parent)
    : CSimpleToggle(radius, parent)
{
}

void CSimpleRadioButton::drawFallback(QPainter *painter) const
{
    const qreal r = _radius;
    const QColor line = CWidgetKit::color(COLOR_LINE);
    painter->setPen(QPen(line, 3));
    painter->setBrush(CWidgetKit::color(COLOR_FILL));
    painter->drawEllipse(QPointF(0, 0), r, r);
    if (_state & STATE_CHECKED) {
        // Radius 8 gives a dot of radius 3; radii under 2 clamp to 0.
        const qreal dot = qMax<qreal>(0, r / 2 - 1);
        painter->setPen(Qt::NoPen);
        painter->setBrush(line);
        painter->drawEllipse(QPointF(0, 0), dot, dot);
    }
}
