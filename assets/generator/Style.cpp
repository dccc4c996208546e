/*
 * Draws the shared building blocks of the pictures: wood, parchment and cloth fills, gold lines,
 * shadows, card suits, fitted text, panels and buttons. A picture starts with canvas() for the
 * pixels and beginPainter() for the scale, after which shapes are given in design units. Fonts are
 * the exception: they are sized in real pixels, and drawText() cancels the scale to match. Panels
 * and buttons are layered from the bottom up out of the smaller helpers: shadow, body, shading,
 * then gold rim. Nothing here keeps state between calls, and all irregularity comes from noise()
 * on a seed, so the same arguments give the same grain and stains.
 */
#include "Style.h"

#include "CResourceNames.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTextLayout>
#include <QtMath>

namespace Style {

// The size is in design units and the image is PICTURE_SCALE times larger in both directions.
QImage canvas(const QSize &designSize)
{
    QImage img(designSize * CResourceNames::PICTURE_SCALE, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything translucent
    // is blended onto it.
    img.fill(Qt::transparent);
    return img;
}

// The image must outlive the painting, and the painter must not be active yet. The scale set here
// is what drawText() later undoes, so text drawn on a painter set up in another way comes out at
// the wrong size.
void beginPainter(QPainter &p, QImage &img)
{
    p.begin(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(CResourceNames::PICTURE_SCALE, CResourceNames::PICTURE_SCALE);
}

// The size is given in design units but stored in real pixels. Used directly on a painter from
// beginPainter() the font would be scaled twice; drawText() is the way to draw with it.
QFont laurels(qreal px, bool bold)
{
    QFont f(CResourceNames::FACE_LAURELS);
    // Qt rejects a pixel size of zero or less, so a tiny request is raised to 1.
    f.setPixelSize(qMax(1, qRound(px * CResourceNames::PICTURE_SCALE)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont marck(qreal px)
{
    QFont f(CResourceNames::FACE_MARCK_SCRIPT);
    f.setPixelSize(qMax(1, qRound(px * CResourceNames::PICTURE_SCALE)));
    return f;
}

// Mixes the bits so that neighbouring inputs give unrelated outputs. The multiplications wrap at
// 32 bits, which is well defined for unsigned values. Zero maps to zero.
quint32 hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Gives a repeatable value from 0 up to but not including 1: the low 24 bits of the hash divided
// by 2^24. Callers take unrelated series for the same index by adding a small number to the seed,
// so changing such an offset changes the look of the pictures.
qreal noise(quint32 seed, int i)
{
    return (hash(seed * 7919U + quint32(i) * 104729U) & 0xffffff) / qreal(0x1000000);
}

QPainterPath roundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath ellipsePath(const QRectF &r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// Fills the shape with a vertical gradient and grain. The rectangle b should enclose the shape,
// since it places both the gradient and the strokes, while the clip cuts them to the outline. A
// lightness of 1.0 keeps the colours and 1.25 passes 125 to lighter(), which is 25% brighter.
void woodFill(QPainter &p, const QPainterPath &shape, const QRectF &b, quint32 seed, qreal lightness)
{
    p.save();
    // Intersecting keeps a clip the caller has already set.
    p.setClipPath(shape, Qt::IntersectClip);
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, woodLight.lighter(int(100 * lightness)));
    g.setColorAt(0.45, wood.lighter(int(100 * lightness)));
    g.setColorAt(1, woodDark.lighter(int(100 * lightness)));
    p.fillPath(shape, g);
    // Grain: long soft wavy strokes, darker and lighter.
    const int lines = int(b.height() / 2.2) + 4;
    // The number of strokes follows the height: 50 units give 22 + 4 = 26, and the added 4 keeps
    // even a thin strip grained. Each property of a stroke reads its own noise series, from seed
    // to seed + 6, so position, wave and colour vary independently.
    for (int i = 0; i < lines; ++i) {
        const qreal y = b.top() + b.height() * noise(seed, i);
        const qreal amp = 1.0 + 3.0 * noise(seed + 1, i);
        const qreal freq = 0.01 + 0.03 * noise(seed + 2, i);
        const qreal phase = 6.28 * noise(seed + 3, i);
        QPainterPath grain;
        grain.moveTo(b.left(), y);
        // The wave is a polyline with a point every 8 units. Running up to 8 past the right edge
        // makes sure the last segment reaches it.
        for (qreal x = b.left(); x <= b.right() + 8; x += 8)
            grain.lineTo(x, y + amp * qSin(phase + x * freq));
        const bool dark = noise(seed + 4, i) < 0.6;
        QColor c = dark ? QColor(30, 12, 2) : QColor(255, 210, 150);
        // Dark strokes get an alpha of 18 to 47 and light ones 10 to 25, so the grain tints the
        // gradient without hiding it.
        c.setAlpha(dark ? 18 + int(30 * noise(seed + 5, i)) : 10 + int(16 * noise(seed + 5, i)));
        p.setPen(QPen(c, 0.4 + 1.2 * noise(seed + 6, i)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(grain);
    }
    p.restore();
}

void parchmentFill(QPainter &p, const QPainterPath &shape, const QRectF &b, quint32 seed)
{
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    // The radius follows the longer side, so an oblong sheet darkens mostly towards its two far
    // ends.
    QRadialGradient g(b.center(), qMax(b.width(), b.height()) * 0.65);
    g.setColorAt(0, parchmentLight);
    g.setColorAt(0.7, parchment);
    g.setColorAt(1, parchmentDark);
    p.fillPath(shape, g);
    // Soft stains that age the sheet.
    for (int i = 0; i < 14; ++i) {
        const QPointF c(b.left() + b.width() * noise(seed, i), b.top() + b.height() * noise(seed + 9, i));
        const qreal rad = qMin(b.width(), b.height()) * (0.08 + 0.25 * noise(seed + 3, i));
        QRadialGradient s(c, rad);
        QColor col(150, 100, 40, 10 + int(14 * noise(seed + 4, i)));
        s.setColorAt(0, col);
        // The outer stop is the same brown at zero alpha. Beyond its radius the gradient keeps
        // that last colour, so filling the whole of b leaves the rest of the sheet untouched.
        col.setAlpha(0);
        s.setColorAt(1, col);
        p.fillRect(b, s);
    }
    p.restore();
}

// Fills a plain rectangle, brightest in the middle. With damask on, faint suit marks are laid over
// it in staggered rows.
void baizeFill(QPainter &p, const QRectF &r, bool damask)
{
    QRadialGradient g(r.center(), qMax(r.width(), r.height()) * 0.62);
    g.setColorAt(0, baizeLight);
    g.setColorAt(0.55, baize);
    g.setColorAt(1, baizeDark);
    p.fillRect(r, g);
    if (damask) {
        p.save();
        p.setClipRect(r);
        const qreal step = 46;
        int k = 0;
        // Rows are 23 apart and every second one is shifted by 23, half the column step, which
        // gives a diagonal lattice. Starting one step outside the rectangle lets marks run off the
        // edges, where the clip cuts them.
        for (qreal y = r.top() - step; y < r.bottom() + step; y += step * 0.5) {
            const bool odd = (k++ % 2) != 0;
            for (qreal x = r.left() - step + (odd ? step / 2 : 0); x < r.right() + step; x += step) {
                // The mask keeps the suit in 0 to 3 even for negative positions. For a rectangle
                // at the origin the first mark is at -46, -46, so the sum is -1 + -2 = -3, and -3
                // & 3 gives suit 1.
                const int suit = (int(x / step) + int(y / step * 2)) & 3;
                QPainterPath s = suitPath(suit, QRectF(x - 7, y - 7, 14, 14));
                p.fillPath(s, QColor(255, 255, 255, 9));
            }
        }
        p.restore();
    }
}

// Strokes the path three times: a wider dark line as an outline, the gold gradient, and a thin
// highlight shifted up and left. At width 2 these are 3.2, 2 and 0.5 wide, with a shift of 0.3.
// The order matters, as each pass covers part of the one before.
void goldStroke(QPainter &p, const QPainterPath &path, qreal width)
{
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, goldLight);
    g.setColorAt(0.3, gold);
    g.setColorAt(0.55, goldDark);
    g.setColorAt(0.8, gold);
    g.setColorAt(1, goldLight);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 20, 0, 120), width + 1.2));
    p.drawPath(path);
    p.setPen(QPen(QBrush(g), width));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 250, 220, 90), qMax(0.4, width * 0.25)));
    p.drawPath(path.translated(-width * 0.15, -width * 0.15));
    p.restore();
}

// Fakes a blur by stacking eight translucent copies of the shape, each grown a little less than
// the last. They overlap most under the shape and thin out towards the edge. Call it before
// painting the body, which has to cover the middle.
void dropShadow(QPainter &p, const QPainterPath &shape, qreal offset, qreal blur, int alpha)
{
    p.save();
    const int steps = 8;
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur * i / steps;
        QPainterPathStroker st;
        // A stroke lies half inside and half outside the outline, so twice the growth is needed to
        // widen the shape by that much.
        st.setWidth(grow * 2);
        st.setJoinStyle(Qt::RoundJoin);
        QPainterPath s = st.createStroke(shape).united(shape);
        // The division is on integers: 110 gives 13 per layer, and eight layers add up to about 87
        // rather than 110. An alpha below 8 draws no shadow.
        p.fillPath(s.translated(offset * 0.5, offset), QColor(0, 0, 0, alpha / steps));
    }
    p.restore();
}

void cornerOrnaments(QPainter &p, const QRectF &r, qreal size, const QColor &c)
{
    p.save();
    p.setPen(QPen(c, size * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The corners go clockwise from the top left to match the 90 degree turns below. The ornament
    // is drawn once for the top left, and each turn points its arms inward along the two sides
    // that meet there.
    const QPointF corners[4] = { r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() };
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(corners[i]);
        p.rotate(90 * i);
        QPainterPath o;
        o.moveTo(0, size);
        o.cubicTo(0, size * 0.3, size * 0.3, 0, size, 0);
        o.moveTo(size * 0.15, size * 0.75);
        o.cubicTo(size * 0.2, size * 0.35, size * 0.35, size * 0.2, size * 0.75, size * 0.15);
        p.drawPath(o);
        p.setBrush(c);
        p.drawEllipse(QPointF(size * 0.28, size * 0.28), size * 0.09, size * 0.09);
        p.setBrush(Qt::NoBrush);
        p.restore();
    }
    p.restore();
}

// Darkens towards the rim and leaves the inner 60% of the radius clear. In a square the middle of
// a side gets about a quarter of the alpha and the corners nearly all of it.
void vignette(QPainter &p, const QRectF &r, int alpha)
{
    QRadialGradient g(r.center(), qMax(r.width(), r.height()) * 0.72);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.6, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, alpha));
    p.fillRect(r, g);
}

// Tints a band just inside the outline. The clip removes the outer half of the stroke, so a width
// of 10 shows as 5. This clip replaces the caller's until the restore.
void innerEdge(QPainter &p, const QPainterPath &shape, qreal width, const QColor &c)
{
    p.save();
    p.setClipPath(shape);
    QPainterPathStroker st;
    st.setWidth(width);
    p.fillPath(st.createStroke(shape), c);
    p.restore();
}

// Disabled controls get a thin flat grey line instead of gold.
void controlRim(QPainter &p, const QPainterPath &shape, bool disabled, qreal goldWidth)
{
    if (disabled) {
        p.setPen(QPen(QColor(0xb0, 0xa8, 0x98), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    } else {
        goldStroke(p, shape, goldWidth);
    }
}

void woodPanel(QPainter &p, const QRectF &r, qreal radius, quint32 seed)
{
    const QPainterPath outer = roundedRect(r, radius);
    dropShadow(p, outer, 4, 6, 120);
    woodFill(p, outer, r, seed);
    const QRectF inner = r.adjusted(9, 9, -9, -9);
    // The inner corners are tighter than the outer ones so the two curves run roughly parallel,
    // with 2 as the lower limit for panels with a small radius.
    const QPainterPath innerPath = roundedRect(inner, qMax(2.0, radius - 6));
    // A darker inset field makes the panel read as carved.
    p.save();
    p.setClipPath(innerPath);
    QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 70));
    shade.setColorAt(0.15, QColor(0, 0, 0, 25));
    shade.setColorAt(1, QColor(0, 0, 0, 45));
    p.fillRect(inner, shade);
    p.restore();
    goldStroke(p, outer, 2.2);
    goldStroke(p, innerPath, 1.2);
    // Ornaments take 12% of the shorter side, up to 22: a side of 100 gives 12, and from about 184
    // the size stays at 22.
    cornerOrnaments(p, inner.adjusted(5, 5, -5, -5), qMin(22.0, qMin(r.width(), r.height()) * 0.12),
        QColor(232, 196, 98, 200));
}

// With a wood frame the sheet is inset by 10 and the wood shows around it; without one the sheet
// fills the whole rectangle.
void parchmentPanel(QPainter &p, const QRectF &r, qreal radius, quint32 seed, bool woodFrame)
{
    const QPainterPath outer = roundedRect(r, radius);
    dropShadow(p, outer, 5, 7, 130);
    QRectF sheet = r;
    if (woodFrame) {
        woodFill(p, outer, r, seed);
        goldStroke(p, outer, 2.0);
        sheet = r.adjusted(10, 10, -10, -10);
    }
    const QPainterPath sheetPath = roundedRect(sheet, qMax(2.0, radius - 7));
    // The shifted seed keeps the stains from reusing the noise series that shaped the grain of the
    // frame.
    parchmentFill(p, sheetPath, sheet, seed + 17);
    // Darkened rim of the sheet.
    innerEdge(p, sheetPath, 10, QColor(120, 70, 20, 35));
    goldStroke(p, sheetPath, 1.3);
    const QRectF orn = sheet.adjusted(7, 7, -7, -7);
    QPainterPath thin = roundedRect(orn, 3);
    p.setPen(QPen(QColor(150, 100, 40, 110), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(thin);
    cornerOrnaments(p, orn.adjusted(3, 3, -3, -3), qMin(20.0, qMin(r.width(), r.height()) * 0.1),
        QColor(140, 90, 30, 170));
}

// Lowers the size one pixel at a time until the text fits and returns it in real pixels, never
// larger than the font came in. It stops at 6 even if the text still overflows. The font must be
// sized in pixels, because pixelSize() is -1 for one set in points.
qreal fitFontSize(const QString &text, const QFont &font, const QRectF &box, bool wrap)
{
    QFont f = font;
    int px = font.pixelSize();
    const QRectF pxBox(
        0, 0, box.width() * CResourceNames::PICTURE_SCALE, box.height() * CResourceNames::PICTURE_SCALE);
    while (px > 6) {
        f.setPixelSize(px);
        QFontMetricsF fm(f);
        QRectF need = fm.boundingRect(pxBox, (wrap ? Qt::TextWordWrap : 0) | Qt::AlignCenter, text);
        if (need.width() <= pxBox.width() && need.height() <= pxBox.height())
            break;
        px -= 1;
    }
    return px;
}

// Where a run of `length` starts in the span [start, start + span]: at its start, at its end or
// centred, as the alignment flags say.
static qreal alignedStart(int flags, int toStart, int toEnd, qreal start, qreal span, qreal length)
{
    // The start flag wins if both are set, and having neither counts as centred. With start 10,
    // span 100 and length 40 the results are 10, 70 for the end and 40 for the centre.
    if (flags & toStart)
        return start;
    if (flags & toEnd)
        return start + span - length;
    return start + (span - length) / 2;
}

// Shrinks the text to fit the box, turns it into outlines and paints these in the chosen look. The
// painter must carry the scale from beginPainter(). An invalid colour selects the default of the
// look, and GoldEmboss ignores the colour altogether.
void drawText(QPainter &p, const QRectF &box, const QString &text, QFont font, TextLook look, int align,
    bool wrap, QColor color)
{
    font.setPixelSize(int(fitFontSize(text, font, box, wrap)));
    p.save();
    // Text is laid out in pixel units so hinting and metrics match the final picture.
    const qreal s = CResourceNames::PICTURE_SCALE;
    p.scale(1 / s, 1 / s);
    const QRectF b(box.x() * s, box.y() * s, box.width() * s, box.height() * s);
    const int flags = align | (wrap ? Qt::TextWordWrap : 0);
    QPainterPath path;
    // Build the glyph outlines line by line, so effects (stroke, gradient, shadow) apply to shapes.
    QFontMetricsF fm(font);
    QStringList lines;
    if (wrap) {
        QTextLayout layout(text, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width must be set before the line is read, since this is what decides how much
            // text it takes. Trimming then drops the space at the break, which would push a
            // centred line off the middle.
            line.setLineWidth(b.width());
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    } else {
        lines << text;
    }
    const qreal lineH = fm.height() * (wrap ? 1.05 : 1.0);
    const qreal total = lineH * lines.size();
    qreal y = alignedStart(flags, Qt::AlignTop, Qt::AlignBottom, b.top(), b.height(), total);
    for (const QString &line : lines) {
        const qreal x = alignedStart(
            flags, Qt::AlignLeft, Qt::AlignRight, b.left(), b.width(), fm.horizontalAdvance(line));
        // addText() places text by its baseline while y is the top of the line, hence the ascent.
        path.addText(QPointF(x, y + fm.ascent()), font, line);
        y += lineH;
    }
    // The gold gradient spans the glyphs themselves and not the box, so its bands fall on the
    // letters wherever they are aligned. Several lines share one gradient.
    const QRectF pb = path.boundingRect();
    switch (look) {
    case GoldEmboss: {
        // Effect sizes are multiplied by s because the painter works in real pixels here; this
        // shadow lies 1.1 design units below the letters.
        p.fillPath(path.translated(0, 2.2 * s / 2), QColor(20, 8, 0, 170));
        QLinearGradient g(pb.topLeft(), pb.bottomLeft());
        g.setColorAt(0, goldLight);
        g.setColorAt(0.45, gold);
        g.setColorAt(0.55, QColor(0xc0, 0x8e, 0x2a));
        g.setColorAt(1, goldLight);
        p.setPen(QPen(QColor(60, 30, 0, 200), 1.0 * s / 2));
        p.setBrush(g);
        p.drawPath(path);
        break;
    }
    case Engraved:
        // A light copy just below the dark letters looks like the lit lower edge of a cut.
        p.fillPath(path.translated(0, 1.2 * s / 2), QColor(255, 245, 220, 130));
        p.fillPath(path, color.isValid() ? color : ink);
        break;
    case InkOnParchment:
        p.fillPath(path, color.isValid() ? color : ink);
        break;
    case Plain:
        p.fillPath(path, color.isValid() ? color : QColor(Qt::white));
        break;
    }
    p.restore();
}

// Builds the outline of a suit from fractions of the rectangle, with 0, 0 at the top left, so it
// stretches with it. A number outside 0 to 3 gives an empty path.
QPainterPath suitPath(int suit, const QRectF &r)
{
    QPainterPath path;
    const qreal w = r.width(), h = r.height();
    const qreal x = r.left(), y = r.top();
    auto P = [&](qreal fx, qreal fy) { return QPointF(x + fx * w, y + fy * h); };
    switch (suit) {
    case 3: // heart
        path.moveTo(P(0.5, 0.98));
        path.cubicTo(P(0.25, 0.75), P(0.0, 0.55), P(0.02, 0.3));
        path.cubicTo(P(0.05, 0.05), P(0.42, 0.0), P(0.5, 0.25));
        path.cubicTo(P(0.58, 0.0), P(0.95, 0.05), P(0.98, 0.3));
        path.cubicTo(P(1.0, 0.55), P(0.75, 0.75), P(0.5, 0.98));
        break;
    case 2: // diamond
        path.moveTo(P(0.5, 0.0));
        path.cubicTo(P(0.62, 0.2), P(0.75, 0.35), P(0.92, 0.5));
        path.cubicTo(P(0.75, 0.65), P(0.62, 0.8), P(0.5, 1.0));
        path.cubicTo(P(0.38, 0.8), P(0.25, 0.65), P(0.08, 0.5));
        path.cubicTo(P(0.25, 0.35), P(0.38, 0.2), P(0.5, 0.0));
        break;
    case 0: { // spade
        path.moveTo(P(0.5, 0.0));
        path.cubicTo(P(0.62, 0.2), P(1.0, 0.38), P(0.98, 0.62));
        path.cubicTo(P(0.96, 0.82), P(0.66, 0.86), P(0.54, 0.68));
        path.cubicTo(P(0.56, 0.82), P(0.62, 0.92), P(0.74, 1.0));
        path.lineTo(P(0.26, 1.0));
        path.cubicTo(P(0.38, 0.92), P(0.44, 0.82), P(0.46, 0.68));
        path.cubicTo(P(0.34, 0.86), P(0.04, 0.82), P(0.02, 0.62));
        path.cubicTo(P(0.0, 0.38), P(0.38, 0.2), P(0.5, 0.0));
        break;
    }
    case 1: { // club
        const qreal rr = 0.235;
        path.addEllipse(P(0.5, 0.26), rr * w, rr * h);
        path.addEllipse(P(0.25, 0.56), rr * w, rr * h);
        path.addEllipse(P(0.75, 0.56), rr * w, rr * h);
        QPainterPath stem;
        stem.moveTo(P(0.47, 0.45));
        stem.lineTo(P(0.53, 0.45));
        stem.cubicTo(P(0.54, 0.75), P(0.6, 0.92), P(0.74, 1.0));
        stem.lineTo(P(0.26, 1.0));
        stem.cubicTo(P(0.4, 0.92), P(0.46, 0.75), P(0.47, 0.45));
        // The small disc closes the gap left in the middle, where the side leaves do not quite
        // touch.
        QPainterPath centre;
        centre.addEllipse(P(0.5, 0.5), 0.12 * w, 0.12 * h);
        path = path.united(stem).united(centre);
        break;
    }
    default:
        break;
    }
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

QColor suitColor(int suit)
{
    // Relies on the numbering in suitPath(), where 2 and 3 are the diamond and the heart.
    return suit >= 2 ? suitRed : suitBlack;
}

void drawSuit(QPainter &p, int suit, const QRectF &r, bool glossy)
{
    const QPainterPath path = suitPath(suit, r);
    const QColor base = suitColor(suit);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // lighter() multiplies the brightness, so a dark colour needs a larger factor than red before
    // the change shows.
    g.setColorAt(0, base.lighter(suit >= 2 ? 150 : 260));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(150));
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 110), qMax(0.5, r.width() * 0.02)));
    p.setBrush(glossy ? QBrush(g) : QBrush(base));
    p.drawPath(path);
    if (glossy) {
        // The highlight is filled as a rectangle, so the clip is needed to keep it on the symbol.
        p.setClipPath(path);
        QRadialGradient hl(r.left() + r.width() * 0.35, r.top() + r.height() * 0.25, r.width() * 0.45);
        hl.setColorAt(0, QColor(255, 255, 255, 110));
        hl.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(r, hl);
    }
    p.restore();
}

// Paints a button face without its label. The state must match one of the three names exactly; any
// other text gives the normal look. Disabled takes precedence over the accent colour.
void buttonShape(QPainter &p, const QRectF &r, const QString &state, bool accent)
{
    const bool disabled = state == QLatin1String("Disabled");
    const bool hover = state == QLatin1String("Hover");
    const bool active = state == QLatin1String("Active");
    const QRectF body = r.adjusted(2, 2, -2, -3);
    // The corner radius is half the height up to 12, so low buttons get fully round ends: a
    // rectangle 24 high has a body of 19 and a radius of 9.5.
    const qreal radius = qMin(body.height() / 2, 12.0);
    const QPainterPath shape = roundedRect(body, radius);
    // A pressed button casts no shadow, which makes it look level with the surface.
    if (!active)
        dropShadow(p, shape, 2, 2, disabled ? 50 : 110);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    QColor top, mid, bottom;
    if (disabled) {
        top = QColor(0x8a, 0x80, 0x74);
        mid = QColor(0x6a, 0x62, 0x58);
        bottom = QColor(0x4e, 0x48, 0x40);
    } else if (accent) {
        top = QColor(0xb8, 0x2c, 0x2c);
        mid = burgundy;
        bottom = QColor(0x4a, 0x08, 0x10);
    } else {
        top = woodLight;
        mid = wood;
        bottom = woodDark;
    }
    if (hover) {
        top = top.lighter(125);
        mid = mid.lighter(125);
        bottom = bottom.lighter(120);
    }
    if (active) {
        // Swapping the ends puts the dark tone on top, as if the light no longer caught the upper
        // edge.
        std::swap(top, bottom);
        mid = mid.darker(115);
    }
    g.setColorAt(0, top);
    g.setColorAt(0.5, mid);
    g.setColorAt(1, bottom);
    p.fillPath(shape, g);
    // The fixed seed gives the same grain in every state, so the wood does not seem to shift when
    // the state of a button changes. Hover only brightens it.
    if (!disabled && !accent)
        woodFill(p, shape, body, 77, hover ? 1.25 : 1.0);
    // Gloss on the upper half.
    p.save();
    p.setClipPath(shape);
    QLinearGradient gloss(body.topLeft(), QPointF(body.left(), body.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, active ? 10 : 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(body.left(), body.top(), body.width(), body.height() / 2), gloss);
    p.restore();
    if (active) {
        // Pressed in: a shadow falls from the upper rim onto the face.
        p.save();
        p.setClipPath(shape);
        QLinearGradient inner(body.topLeft(), QPointF(body.left(), body.top() + body.height() * 0.45));
        inner.setColorAt(0, QColor(0, 0, 0, 120));
        inner.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(body, inner);
        p.restore();
    }
    // The rim comes after the fills and gloss so that they do not cover its inner half; the hover
    // glow then goes over it.
    controlRim(p, shape, disabled, hover ? 2.0 : 1.6);
    if (hover)
        innerEdge(p, shape, 5, QColor(255, 230, 140, 60));
}

} // namespace Style
