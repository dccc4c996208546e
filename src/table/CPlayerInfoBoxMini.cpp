/*
 * Draws a translucent black box and keeps a single score line centred on it. The size is fixed at
 * construction and determines the font size, the clip width and the box rectangle, which painting,
 * bounds and layout share. Presses are signalled once setClickable has turned on the left button.
 */
#include "CPlayerInfoBoxMini.h"

#include "CResourceNames.h"
#include "CTextPicture.h"
#include "CWidgetKit.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

CPlayerInfoBoxMini::CPlayerInfoBoxMini(int width, int height, int alignH, int alignV, QGraphicsItem *parent)
    : CScorePlate(parent)
    , _width(std::max(0, width))
    , _height(std::max(0, height))
{
    setAcceptedMouseButtons(Qt::NoButton);
    _scoreLine = new CTextPicture(this);
    _scoreLine->setAcceptedMouseButtons(Qt::NoButton);
    // A height of 30 gives 22.5, rounded up to 23; a height of 0 gives 0, raised here to 1.
    _scoreLine->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, std::max(1, fontSize())));
    _scoreLine->setSqueeze(SCORE_SQUEEZE);
    _scoreLine->setColor(CWidgetKit::color(0xFFFF00));
    _scoreLine->setClipWidth(std::max(1, _width - 10));
    CGlow glow;
    glow.color = Qt::black;
    glow.blurX = glow.blurY = 3;
    glow.strength = 5;
    glow.quality = 2;
    _scoreLine->setGlow(glow);
    start(alignH, alignV);
}

int CPlayerInfoBoxMini::fontSize() const
{
    return qCeil(_height * 0.75);
}

QRectF CPlayerInfoBoxMini::boxRect() const
{
    return QRectF(-_width * _alignH / 2.0, -_height * _alignV / 2.0, _width, _height);
}

QRectF CPlayerInfoBoxMini::boundingRect() const
{
    return boxRect();
}

void CPlayerInfoBoxMini::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The alpha is limited to 0 to 1 only here; alphaBg() returns the value as it was set.
    painter->fillRect(boxRect(), QColor(0, 0, 0, qRound(255 * std::clamp(_alpha, 0.0, 1.0))));
}

void CPlayerInfoBoxMini::setAlphaBg(qreal alpha)
{
    _alpha = alpha;
    update();
}

void CPlayerInfoBoxMini::setClickable(bool on)
{
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CPlayerInfoBoxMini::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    emit pressed();
}

void CPlayerInfoBoxMini::layout()
{
    prepareGeometryChange();
    const QRectF box = boxRect();
    // Uses the shown width rather than the full text width, so a clipped score stays centred too.
    _scoreLine->setPos(box.left() + (_width - _scoreLine->shownWidth()) / 2,
        box.top() + (_height - _scoreLine->lineHeight()) / 2);
}
