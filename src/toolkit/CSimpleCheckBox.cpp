/*
 * Draws the plain square and cross and turns a programmatic click into a press followed by a timed
 * release.
 */
#include "CSimpleCheckBox.h"

#include "CTimer.h"
#include "CWidgetKit.h"

#include <QPainter>

CSimpleCheckBox::CSimpleCheckBox(int radius, QGraphicsItem *parent)
    : CSimpleToggle(radius, parent)
{
}

void CSimpleCheckBox::doClick()
{
    // A call made before the pending release has run is dropped, so two clicks never overlap.
    if (_busy)
        return;
    _busy = true;
    if (_enabled)
        press();
    CTimer::singleShot(CLICK_DURATION, this, [this]() {
        if (_enabled)
            release();
        _busy = false;
    });
}

void CSimpleCheckBox::drawFallback(QPainter *painter) const
{
    const qreal r = _radius;
    // The checked bit is masked off first, so a disabled box gets its fill whether checked or not.
    const bool disabled = (_state & ~STATE_CHECKED) == STATE_DISABLED;
    painter->setPen(QPen(CWidgetKit::color(COLOR_LINE), 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter->setBrush(CWidgetKit::color(disabled ? COLOR_FILL_DISABLED : COLOR_FILL));
    painter->drawRect(QRectF(-r, -r, 2 * r, 2 * r));
    if (_state & STATE_CHECKED) {
        painter->drawLine(QPointF(-r + 4, -r + 4), QPointF(r - 4, r - 4));
        painter->drawLine(QPointF(-r + 4, r - 4), QPointF(r - 4, -r + 4));
    }
}
