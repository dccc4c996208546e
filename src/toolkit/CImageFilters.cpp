/*
 * Blurs, shadows, glows and tints pictures as premultiplied ARGB. Widths and distances come in
 * design units and become pixels through the picture's device pixel ratio, which the results carry
 * on. Drop shadows and outer glows pad the picture to give the blur room, turn its alpha into a
 * coloured silhouette and paint the picture over that; origin tells the caller how far the picture
 * moved inside the larger result.
 */
#include "CImageFilters.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

// Premultiplied channels can be averaged byte by byte without the colour of transparent pixels
// bleeding into their neighbours.
QImage premultiplied(const QImage &source)
{
    if (source.format() == QImage::Format_ARGB32_Premultiplied)
        return source;
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(source.devicePixelRatio());
    return image;
}

// A blur width in design units as the half window of a box in pixels.
int boxRadius(qreal width, qreal ratio)
{
    const qreal pixels = width * ratio;
    // A width of 4 at ratio 2 is 8 pixels, so radius 4 and a window of 9. A positive width too
    // small to round to 1 still blurs by one pixel.
    return pixels <= 0 ? 0 : std::max(1, qRound(pixels / 2));
}

// One box pass over `channels` interleaved bytes per pixel, along rows or columns.
void boxPass(uchar *data, int width, int height, int stride, int channels, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    const int step = horizontal ? channels : stride;
    const int window = 2 * radius + 1;
    // Holds the unblurred values of one line, because the averages are written back over the data
    // they are computed from.
    std::vector<uchar> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        uchar *base = horizontal ? data + l * stride : data + l * channels;
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < length; ++i)
                line[size_t(i)] = base[i * step + c];
            int sum = 0;
            for (int i = 0; i < radius && i < length; ++i)
                sum += line[size_t(i)];
            for (int i = 0; i < length; ++i) {
                const int in = i + radius;
                const int out = i - radius - 1;
                if (in < length)
                    sum += line[size_t(in)];
                if (out >= 0)
                    sum -= line[size_t(out)];
                // Division is by the full window even at the ends, so what lies outside counts as
                // 0 and edges fade. Half the window is added to round to nearest.
                base[i * step + c] = uchar((sum + window / 2) / window);
            }
        }
    }
}

void boxBlur(uchar *data, int width, int height, int stride, int channels, int rx, int ry, int passes)
{
    for (int p = 0; p < std::max(1, passes); ++p) {
        // A row pass followed by a column pass gives a two-dimensional box blur at far less cost;
        // repeating the pair brings it close to a Gaussian.
        boxPass(data, width, height, stride, channels, rx, true);
        boxPass(data, width, height, stride, channels, ry, false);
    }
}

qreal filterMargin(qreal blurX, qreal blurY, int passes)
{
    // Each pass spreads the picture by about half the blur width: a blur of 8 in 3 passes needs
    // 12, plus 1 to spare.
    return std::max(blurX, blurY) * std::max(1, passes) / 2.0 + 1;
}

} // namespace

QPointF CDropShadow::offset() const
{
    const qreal a = qDegreesToRadians(angle);
    // With y growing downwards, angle 0 casts to the right and 90 straight down.
    return { distance * qCos(a), distance * qSin(a) };
}

QImage CImageFilters::pad(const QImage &source, qreal margin)
{
    const qreal ratio = source.devicePixelRatio();
    // Whole pixels keep the picture on the pixel grid: a margin of 1.3 at ratio 2 becomes 3
    // pixels, and the picture is drawn at 1.5.
    const int m = qCeil(margin * ratio);
    QImage image(source.width() + 2 * m, source.height() + 2 * m, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.drawImage(QPointF(m / ratio, m / ratio), premultiplied(source));
    painter.end();
    return image;
}

QImage CImageFilters::blur(const QImage &source, qreal blurX, qreal blurY, int passes)
{
    QImage image = premultiplied(source).copy();
    const qreal ratio = source.devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    boxBlur(image.bits(), image.width(), image.height(), int(image.bytesPerLine()), 4,
        boxRadius(blurX, ratio), boxRadius(blurY, ratio), passes);
    return image;
}

QImage CImageFilters::silhouette(const QImage &source, const QColor &color, qreal alpha, qreal blurX,
    qreal blurY, qreal strength, int passes)
{
    const QImage src = premultiplied(source);
    const int w = src.width();
    const int h = src.height();
    const qreal ratio = source.devicePixelRatio();
    // Only alpha matters for a silhouette, so one byte per pixel is blurred, in rows of exactly w
    // bytes.
    std::vector<uchar> mask(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            mask[size_t(y) * size_t(w) + size_t(x)] = uchar(qAlpha(row[x]));
    }
    boxBlur(mask.data(), w, h, w, 1, boxRadius(blurX, ratio), boxRadius(blurY, ratio), passes);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const qreal factor = std::clamp(alpha, 0.0, 1.0) * color.alphaF();
    const int r = color.red();
    const int g = color.green();
    const int b = color.blue();
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Strength acts before the cap, so it hardens the soft edge without exceeding the
            // requested opacity: a mask of 200 at strength 2 is capped at 1 and then scaled by
            // factor.
            const qreal a
                = std::min(1.0, mask[size_t(y) * size_t(w) + size_t(x)] / 255.0 * strength) * factor;
            row[x] = qRgba(qRound(r * a), qRound(g * a), qRound(b * a), qRound(255 * a));
        }
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

QImage CImageFilters::dropShadows(const QImage &source, const QList<CDropShadow> &shadows, QPointF *origin)
{
    qreal margin = 0;
    // The full distance is added on each side whatever the angle, and the shadow reaching furthest
    // decides for all.
    for (const CDropShadow &s : shadows)
        margin = std::max(margin, s.distance + filterMargin(s.blurX, s.blurY, s.quality));
    const qreal ratio = source.devicePixelRatio();
    // Rounded as pad() does, so origin names the spot where the picture lands: 9.2 at ratio 2
    // becomes 19 pixels, or 9.5 units.
    const qreal m = qCeil(margin * ratio) / ratio;
    const QImage padded = pad(source, m);
    QImage out(padded.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(ratio);
    QPainter painter(&out);
    // Shadows that differ only in distance share one silhouette.
    QImage last;
    const CDropShadow *lastShadow = nullptr;
    // Each shadow is compared only with the one before it, so silhouettes are shared between
    // neighbours in the list. Later shadows cover earlier ones.
    for (const CDropShadow &s : shadows) {
        if (!lastShadow || lastShadow->color != s.color || lastShadow->alpha != s.alpha
            || lastShadow->blurX != s.blurX || lastShadow->blurY != s.blurY
            || lastShadow->strength != s.strength || lastShadow->quality != s.quality)
            last = silhouette(padded, s.color, s.alpha, s.blurX, s.blurY, s.strength, s.quality);
        lastShadow = &s;
        painter.drawImage(s.offset(), last);
    }
    painter.drawImage(QPointF(0, 0), padded);
    painter.end();
    if (origin)
        *origin = QPointF(m, m);
    return out;
}

QImage CImageFilters::glow(const QImage &source, const CGlow &glow, QPointF *origin)
{
    const qreal ratio = source.devicePixelRatio();
    // An inner glow stays within the picture, so it needs no margin and origin is (0, 0).
    const qreal m
        = glow.inner ? 0 : qCeil(filterMargin(glow.blurX, glow.blurY, glow.quality) * ratio) / ratio;
    const QImage padded = m > 0 ? pad(source, m) : premultiplied(source);
    QImage out(padded.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(ratio);
    QPainter painter(&out);
    if (!glow.inner) {
        painter.drawImage(QPointF(0, 0),
            silhouette(padded, glow.color, glow.alpha, glow.blurX, glow.blurY, glow.strength, glow.quality));
        painter.drawImage(QPointF(0, 0), padded);
    } else {
        // The inverse silhouette, blurred, kept where the picture is.
        QImage inverse(padded.size(), QImage::Format_ARGB32_Premultiplied);
        inverse.setDevicePixelRatio(ratio);
        for (int y = 0; y < padded.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(padded.constScanLine(y));
            QRgb *row = reinterpret_cast<QRgb *>(inverse.scanLine(y));
            for (int x = 0; x < padded.width(); ++x)
                row[x] = qRgba(0, 0, 0, 255 - qAlpha(in[x]));
        }
        QImage edge = silhouette(
            inverse, glow.color, glow.alpha, glow.blurX, glow.blurY, glow.strength, glow.quality);
        QPainter mask(&edge);
        // Scales the glow by the picture's own alpha, which removes whatever lies outside its
        // shape. It is then painted over the picture, not under it.
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(QPointF(0, 0), padded);
        mask.end();
        painter.drawImage(QPointF(0, 0), padded);
        painter.drawImage(QPointF(0, 0), edge);
    }
    painter.end();
    if (origin)
        *origin = QPointF(m, m);
    return out;
}

void CImageFilters::multiplyColors(QImage &image, qreal red, qreal green, qreal blue, qreal alpha)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        const qreal ratio = image.devicePixelRatio();
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
    }
    // On premultiplied values a colour factor and the alpha factor multiply together.
    const int fr = qRound(std::max(0.0, red * alpha) * 256);
    const int fg = qRound(std::max(0.0, green * alpha) * 256);
    const int fb = qRound(std::max(0.0, blue * alpha) * 256);
    // The factors are fixed point with 256 for 1: alpha 0.5 gives 128, which turns 200 into 100.
    // Colour factors may exceed 1 to brighten; alpha may not.
    const int fa = qRound(std::clamp(alpha, 0.0, 1.0) * 256);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int a = std::min(255, (qAlpha(p) * fa) >> 8);
            // A premultiplied channel must not exceed its alpha: red 80 at alpha 100, doubled,
            // would be 160 and is held at 100.
            row[x] = qRgba(std::min(a, (qRed(p) * fr) >> 8), std::min(a, (qGreen(p) * fg) >> 8),
                std::min(a, (qBlue(p) * fb) >> 8), a);
        }
    }
}

QImage CImageFilters::multiplied(const QImage &image, qreal red, qreal green, qreal blue, qreal alpha)
{
    // multiplyColors() works in place, so the tint goes onto a copy.
    QImage copy = image.copy();
    copy.setDevicePixelRatio(image.devicePixelRatio());
    multiplyColors(copy, red, green, blue, alpha);
    return copy;
}
