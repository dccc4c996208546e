/*
 * Assembles a plate from a background picture, a name line and a score line, all held by one inner
 * item. Moving that inner item is enough to align the whole plate, since the texts are placed
 * relative to it. The outer item draws nothing itself. A new name, score or alignment ends in
 * layout(), which measures the texts again.
 */
#include "CPlayerInfoBox.h"

#include "CMain.h"
#include "CPictureItem.h"
#include "CResourceNames.h"
#include "CStringUtils.h"
#include "CTextPicture.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QPen>

namespace {
CGlow outline()
{
    CGlow glow;
    glow.color = Qt::black;
    glow.alpha = 1;
    glow.blurX = 3;
    glow.blurY = 3;
    glow.strength = 6;
    glow.quality = 2;
    return glow;
}
} // namespace

CPlayerInfoBox::CPlayerInfoBox(int alignH, int alignV, QGraphicsItem *parent)
    : CScorePlate(parent)
{
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    _plate = new QGraphicsRectItem(this);
    static_cast<QGraphicsRectItem *>(_plate)->setPen(Qt::NoPen);
    _plate->setAcceptedMouseButtons(Qt::NoButton);
    _background
        = new CPictureItem(CMain::resourceClass(QStringLiteral("RImagePlayerLabelBg")).newImage(), _plate);

    _name = new CTextPicture(_plate);
    _name->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, NAME_FONT_SIZE));
    _name->setSqueeze(NAME_SQUEEZE);
    _name->setColor(QColor(0xFF, 0xF4, 0xDC));
    CDropShadow nameShadow;
    nameShadow.distance = 1;
    nameShadow.angle = 90;
    nameShadow.alpha = 0.8;
    nameShadow.blurX = nameShadow.blurY = 2;
    _name->setDropShadow(nameShadow);

    _scoreLine = new CTextPicture(_plate);
    _scoreLine->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, SCORE_FONT_SIZE));
    _scoreLine->setSqueeze(SCORE_SQUEEZE);
    _scoreLine->setColor(CWidgetKit::color(SCORE_COLOR_DEFAULT));
    _scoreLine->setGlow(outline());
    CDropShadow shadow;
    shadow.distance = 2;
    shadow.angle = 45;
    shadow.alpha = 0.6;
    shadow.blurX = shadow.blurY = 3;
    _scoreLine->setDropShadow(shadow);

    // Must come last: it runs layout(), which uses the background and both text lines.
    start(alignH, alignV);
}

QRectF CPlayerInfoBox::plateRect() const
{
    // The inner rectangle item has no size of its own, so the size comes from the picture.
    return QRectF(_plate->pos(), _background->size());
}

QRectF CPlayerInfoBox::boundingRect() const
{
    return plateRect();
}

void CPlayerInfoBox::setPlayerName(const QString &text)
{
    _name->setText(CStringUtils::toLocalText(text, LANG::textLanguage()));
    layout();
}

QString CPlayerInfoBox::shownName() const
{
    return _name->text();
}

void CPlayerInfoBox::layout()
{
    // Needed before the plate moves, because boundingRect() is derived from its position.
    prepareGeometryChange();
    const QSizeF size = _background->size();
    const qreal w = size.width();
    const qreal h = size.height();
    // Alignment 0, 1 or 2 shifts the plate back by none, half or all of its size: a width of 150
    // centred gives x = -75.
    _plate->setPos(-w * _alignH / 2.0, -h * _alignV / 2.0);
    // The name: centred when it fits the line, else from the line's left margin, cut.
    const qreal line = w - 2 * NAME_MARGIN;
    // At a plate width of 150 the line is 120: a name 100 wide starts at 25, while one of 120 or
    // more starts at 15 and is clipped.
    if (_name->textWidth() < line) {
        _name->setClipWidth(0);
        _name->setPos((w - _name->textWidth()) / 2, h * 0.02 - 3);
    } else {
        _name->setClipWidth(line);
        _name->setPos(NAME_MARGIN, h * 0.02 - 3);
    }
    _scoreLine->setPos((w - _scoreLine->textWidth()) / 2, h * 0.40 - 3);
}
