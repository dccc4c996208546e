/*
 * Renders a line of text with its optional glow and shadow into an image and paints that image.
 * Setters mark the picture dirty through invalidate, and the next request for the bounds, the
 * picture or a paint renders it again. The filters report offsets, summed in _origin, by which
 * bounds and painting are shifted so that the line box stays at the item's origin.
 */
#include "CTextPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal RATIO = 2; // pictures are drawn at twice the design size
}

CTextPicture::CTextPicture(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void CTextPicture::invalidate()
{
    // Must come before the dirty mark: boundingRect still answers with the old picture here, while
    // a dirty item would render and give the scene the new bounds as the old ones.
    prepareGeometryChange();
    _dirty = true;
    _cache.invalidate();
    update();
}

void CTextPicture::setText(const QString &text)
{
    if (text == _text)
        return;
    _text = text;
    invalidate();
}

void CTextPicture::setFont(const QFont &font)
{
    _font = font;
    invalidate();
}

void CTextPicture::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    invalidate();
}

void CTextPicture::setSqueeze(qreal factor)
{
    _squeeze = factor > 0 ? factor : 1;
    invalidate();
}

void CTextPicture::setClipWidth(qreal width)
{
    _clip = width > 0 ? width : 0;
    invalidate();
}

void CTextPicture::setGlow(const std::optional<CGlow> &glow)
{
    _glow = glow;
    invalidate();
}

void CTextPicture::setDropShadow(const std::optional<CDropShadow> &shadow)
{
    _shadow = shadow;
    invalidate();
}

qreal CTextPicture::textWidth() const
{
    return QFontMetricsF(_font).horizontalAdvance(_text) * _squeeze;
}

qreal CTextPicture::lineHeight() const
{
    return QFontMetricsF(_font).height();
}

qreal CTextPicture::shownWidth() const
{
    const qreal w = textWidth();
    return _clip > 0 ? std::min(w, _clip) : w;
}

void CTextPicture::render()
{
    _dirty = false;
    const qreal w = shownWidth();
    const qreal h = lineHeight();
    // 50.3 by 20 units make 101 by 40 pixels. The minimum of 1 gives the painter a valid image
    // even for an empty text.
    QImage line(qMax(1, qCeil(w * RATIO)), qMax(1, qCeil(h * RATIO)), QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    line.setDevicePixelRatio(RATIO);
    {
        QPainter painter(&line);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Set before the scale, because the width is already squeezed; after it, a squeeze of 0.5
        // would halve the cut again.
        painter.setClipRect(QRectF(0, 0, w, h));
        painter.scale(_squeeze, 1);
        painter.setFont(_font);
        painter.setPen(_color);
        painter.drawText(QPointF(0, QFontMetricsF(_font).ascent()), _text);
    }
    QPointF origin(0, 0);
    QImage result = line;
    if (_glow) {
        QPointF o;
        result = CImageFilters::glow(result, *_glow, &o);
        origin += o;
    }
    if (_shadow) {
        QPointF o;
        // Works on the result of the glow, so the shadow is cast by text and glow together.
        result = CImageFilters::dropShadows(result, { *_shadow }, &o);
        origin += o;
    }
    _picture = result;
    _origin = origin;
}

const QImage &CTextPicture::picture()
{
    if (_dirty)
        render();
    return _picture;
}

QRectF CTextPicture::boundingRect() const
{
    // The size is known only from the rendered picture, so even this const query may have to
    // render.
    if (_dirty)
        const_cast<CTextPicture *>(this)->render();
    return QRectF(-_origin, _picture.deviceIndependentSize());
}

void CTextPicture::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_dirty)
        render();
    if (_text.isEmpty())
        return;
    _cache.paint(painter, boundingRect(), [this](QPainter *p) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(-_origin, _picture);
    });
}
