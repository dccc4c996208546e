/*
 * Lays a text out with a QTextDocument and renders it with its effects into one cached picture.
 * The setters store a value and call redraw(), which measures the text, draws its shape, derives
 * shadow and glow from that shape and stacks them under the ink. paint() and boundingRect() work
 * from the finished picture alone. Sizes are known only after a redraw, so centreAt() belongs
 * after the text and looks are set, and again after they change.
 */
#include "CTableText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace {
// Pictures are drawn at twice the design size, as every picture of the package is.
constexpr qreal SCALE = 2;
const QPointF SHADOW_OFFSET(1.5, 2.6); // distance 3 at 60 degrees
constexpr int SHADOW_ALPHA = 150;

// Three box passes approximate a gaussian blur of the picture's alpha and colour.
void boxBlur(QImage &image, int radius, int passes = 3)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // Holds the horizontal result; the vertical run reads it and writes back into the image, so
    // each pass ends where it began. The pixels are read as QRgb, so the format must have 32 bits;
    // with premultiplied colour, transparent pixels do not tint the edges.
    QImage scratch(image.size(), image.format());
    for (int pass = 0; pass < passes; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const QImage &src = dir == 0 ? image : scratch;
            QImage &dst = dir == 0 ? scratch : image;
            const int lines = dir == 0 ? h : w;
            const int length = dir == 0 ? w : h;
            for (int line = 0; line < lines; ++line) {
                int sum[4] = { 0, 0, 0, 0 };
                auto at = [&](int i) -> QRgb {
                    // Beyond the border the edge pixel is repeated, so the window stays full and
                    // the divisor constant.
                    i = std::clamp(i, 0, length - 1);
                    return dir == 0 ? reinterpret_cast<const QRgb *>(src.constScanLine(line))[i]
                                    : reinterpret_cast<const QRgb *>(src.constScanLine(i))[line];
                };
                for (int i = -radius; i <= radius; ++i) {
                    const QRgb p = at(i);
                    sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                }
                const int n = 2 * radius + 1;
                for (int i = 0; i < length; ++i) {
                    const QRgb value = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                    if (dir == 0)
                        reinterpret_cast<QRgb *>(dst.scanLine(line))[i] = value;
                    else
                        reinterpret_cast<QRgb *>(dst.scanLine(i))[line] = value;
                    // Slides the window instead of summing it anew, so the cost per pixel does not
                    // grow with the radius. With radius 2 at i = 5 it covers 3 to 7; pixel 3
                    // leaves and pixel 8 enters.
                    const QRgb out = at(i - radius);
                    const QRgb in = at(i + radius + 1);
                    sum[0] += qAlpha(in) - qAlpha(out);
                    sum[1] += qRed(in) - qRed(out);
                    sum[2] += qGreen(in) - qGreen(out);
                    sum[3] += qBlue(in) - qBlue(out);
                }
            }
        }
    }
}

// The picture's shape filled with one colour.
QImage tinted(const QImage &shape, const QColor &color, int alpha)
{
    QImage out = shape;
    QPainter p(&out);
    // SourceIn keeps the shape's coverage and replaces its colour: a half-covered pixel (128)
    // filled at alpha 150 ends near alpha 75.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QColor c = color;
    c.setAlpha(alpha);
    p.fillRect(out.rect(), c);
    return out;
}
} // namespace

CTableText::CTableText(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QRectF CTableText::boundingRect() const
{
    if (_picture.isNull())
        return {};
    // Converts picture pixels back to design units: 248 pixels become 124. The offset is negative
    // by the margin, so the item's own (0, 0) stays the top left corner of the text, not of its
    // effects.
    return QRectF(_pictureOffset, QSizeF(_picture.width() / SCALE, _picture.height() / SCALE));
}

void CTableText::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), _picture);
}

void CTableText::setFont(const QFont &font)
{
    _font = font;
    redraw();
}

void CTableText::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    redraw();
}

void CTableText::setScaleX(qreal scale)
{
    // Zero or a negative scale falls back to 1, no squeeze.
    _scaleX = scale > 0 ? scale : 1;
    redraw();
}

void CTableText::setGlow(const QColor &color, qreal radius)
{
    _glowColor = color;
    _glowRadius = radius;
    redraw();
}

void CTableText::setShadow(bool on)
{
    _shadow = on;
    redraw();
}

void CTableText::setBlur(qreal radius)
{
    _blur = radius;
    redraw();
}

void CTableText::setMaxWidth(qreal width)
{
    _maxWidth = width;
    redraw();
}

void CTableText::setText(const QString &text)
{
    // The same string must still be redrawn when it was HTML before, since markup now shows as
    // characters.
    if (!_html && text == _text && !_picture.isNull())
        return;
    _text = text;
    _html = false;
    redraw();
}

void CTableText::setHtml(const QString &html, const QString &styleSheet)
{
    if (_html && html == _text && styleSheet == _styleSheet)
        return;
    _text = html;
    _styleSheet = styleSheet;
    _html = true;
    redraw();
}

void CTableText::centreAt(const QPointF &point)
{
    // Effects do not count: a text of 100 x 20 centred at (0, 50) is placed at (-50, 40).
    setPos(point.x() - textWidth() / 2, point.y() - textHeight() / 2);
}

void CTableText::redraw()
{
    // Must come before the picture changes, because boundingRect() depends on it and the scene
    // needs notice while the old area still holds.
    prepareGeometryChange();
    _picture = QImage();
    _textSize = {};
    _naturalWidth = 0;
    if (_text.isEmpty())
        return;

    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(_font);
    if (_html) {
        document.setDefaultStyleSheet(_styleSheet);
        document.setHtml(_text);
    } else {
        document.setPlainText(_text);
    }
    const QSizeF natural = document.size();
    // Includes the squeeze: a layout 200 wide at scale 0.8 gives 160, and a limit of 120 then cuts
    // the drawn width to 120.
    _naturalWidth = natural.width() * _scaleX;
    qreal width = _naturalWidth;
    if (_maxWidth > 0)
        width = std::min(width, _maxWidth);
    _textSize = QSizeF(width, natural.height());

    // Room for the effects to spread without being cut off: glow 4, blur 1.3 and a shadow give
    // ceil(10.3) + 1 = 12 on each side.
    const qreal margin = std::ceil(_glowRadius + _blur + (_shadow ? 5 : 0)) + 1;
    _pictureOffset = QPointF(-margin, -margin);
    const QSize pixels(int(std::ceil((width + 2 * margin) * SCALE)),
        int(std::ceil((natural.height() + 2 * margin) * SCALE)));
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    shape.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the shape is copied and read below.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(SCALE, SCALE);
        p.translate(margin, margin);
        // Set before the squeeze, so the limit applies to the final width and not to the
        // unsqueezed one.
        p.setClipRect(QRectF(0, 0, width, natural.height()));
        p.scale(_scaleX, 1);
        QAbstractTextDocumentLayout::PaintContext context;
        // Serves text that has no colour of its own; colours from a style sheet take precedence.
        context.palette.setColor(QPalette::Text, _color);
        document.documentLayout()->draw(&p, context);
    }

    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    // The order of drawing is the stacking order: shadow at the bottom, then glow, then ink.
    if (_shadow) {
        QImage shadow = tinted(shape, Qt::black, SHADOW_ALPHA);
        boxBlur(shadow, int(2.5 * SCALE / 2));
        p.drawImage(SHADOW_OFFSET * SCALE, shadow);
    }
    if (_glowRadius > 0 && _glowColor.isValid()) {
        QImage glow = tinted(shape, _glowColor, 255);
        boxBlur(glow, int(std::lround(_glowRadius * SCALE / 2)));
        // Strengthen the soft outline so that it reads as a rim around each stroke.
        for (int i = 0; i < 3; ++i)
            p.drawImage(0, 0, glow);
    }
    QImage ink = shape;
    // At least 1, so a small blur does not round away: 1.3 gives 0.65, which rounds to 1 pixel, a
    // single pass over 3 x 3 pixels.
    if (_blur > 0)
        boxBlur(ink, std::max(1, int(std::lround(_blur * SCALE / 4))), 1); // a light softening only
    p.drawImage(0, 0, ink);
    p.end();
    _picture = picture;
    update();
}
