/*
 * Paints the pictures of the game's interface, one per entry. paintPicture looks the entry's
 * recipe up in the painters table and runs what it finds there. Plain drawing functions reach the
 * table through onCanvas, which hands them a fresh canvas and an open painter; card faces and the
 * two book recipes return an image of their own. The drawing functions take size, words and
 * variant from the entry and work in design units, switching to picture pixels by PICTURE_SCALE
 * where a font has to be measured or turned into an outline. Textures come from seeds, fixed
 * numbers or a hash of the entry's name.
 */
#include "Painters.h"

#include "Style.h"

#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

using namespace Style;
using Entry = CResourceNames::Entry;

namespace {

// Turns a picture's name into a texture seed, so pictures of different names get different grain
// while one name keeps its own. qHash is called without a seed argument, so the result does not
// vary from run to run. The mask keeps the low 24 bits, which leaves room for the small offsets
// painters add (seed + 7 and the like) without wrapping round.
quint32 seedOf(const QString &name)
{
    return qHash(name) & 0xffffff;
}

// The entry's whole canvas in design units, with its corner at the origin. Being a QRectF, its
// right() and bottom() are the true far edges, not one less as in QRect, so insets such as
// adjusted(2, 2, -2, -2) are symmetric.
QRectF full(const Entry &e)
{
    return QRectF(QPointF(0, 0), QSizeF(e.size));
}

// Finds the control state by searching the parts instead of reading a fixed position, because the
// state can follow a varying number of other parts. The first match wins, and the comparison is
// case-sensitive.
QString stateOf(const Entry &e)
{
    for (const QString &s : e.parts)
        if (s == QLatin1String("Normal") || s == QLatin1String("Hover") || s == QLatin1String("Disabled")
            || s == QLatin1String("Active"))
            return s;
    // An entry that names no state is painted at rest.
    return QStringLiteral("Normal");
}

// Suit number for a word, in the order elementFor uses for the decks: 0 spade, 1 club, 2 diamond,
// 3 heart. An unknown or empty word gives -1, which suitMedal relies on to show that no suit is in
// force.
int suitIndex(const QString &word)
{
    static const QStringList names{ QStringLiteral("Spade"), QStringLiteral("Club"),
        QStringLiteral("Diamond"), QStringLiteral("Heart") };
    return names.indexOf(word);
}

using Painter = std::function<QImage(const Entry &, const PaintContext &)>;
using Drawing = void (*)(QPainter &, const Entry &, const PaintContext &);

// Most pictures are one drawing on a transparent canvas of the entry's design size.
Painter onCanvas(Drawing draw)
{
    // The lambda copies the function pointer, so the returned Painter depends on nothing that goes
    // out of scope here.
    return [draw](const Entry &e, const PaintContext &ctx) {
        QImage img = canvas(e.size);
        // Declared after the image so that it is destroyed first: a QPainter must not outlive the
        // device it paints on.
        QPainter p;
        beginPainter(p, img);
        draw(p, e, ctx);
        return img;
    };
}

// How far a raised shape stands off what lies beneath it (dropShadow's figures).
struct Shadow
{
    // The shadow is written as a bare list at the call sites, so the order of these three fields
    // matters: { 1, 1.5, 90 } means offset 1, blur 1.5 and alpha 90.
    qreal offset;
    qreal blur;
    int alpha;
};

// A shape lifted off the picture: its shadow, its fill and a gold rim.
void raised(QPainter &p, const QPainterPath &shape, const Shadow &shadow, const QBrush &fill, qreal rim)
{
    // The order is from the bottom up: the fill hides the part of the shadow that lies under the
    // shape, and the rim goes on last so that the fill cannot eat into its inner half.
    dropShadow(p, shape, shadow.offset, shadow.blur, shadow.alpha);
    p.fillPath(shape, fill);
    goldStroke(p, shape, rim);
}

// ---------------------------------------------------------------- small marks

void preloader(QPainter &p, const Entry &e, const PaintContext &)
{
    // Half a unit of margin keeps the outline on the canvas: the 0.6 pen reaches 0.3 beyond the
    // ellipse.
    const QRectF r = full(e).adjusted(0.5, 0.5, -0.5, -0.5);
    // The light spot sits up and to the left of the centre, which makes the disc read as a ball.
    QRadialGradient g(r.center() - QPointF(1.5, 1.5), r.width() * 0.6);
    g.setColorAt(0, goldLight);
    g.setColorAt(0.6, gold);
    g.setColorAt(1, goldDark);
    p.setPen(QPen(QColor(60, 30, 0, 160), 0.6));
    p.setBrush(g);
    p.drawEllipse(r);
}

// A head and shoulders scaled to r. The shoulders are one curve between the bottom corners whose
// two control points lie at 62% of the height; such a curve climbs three quarters of the way to
// them, so it peaks at 0.25 * 100 + 0.75 * 62 = 71.5% down from the top.
void silhouette(QPainter &p, const QRectF &r, const QColor &c)
{
    QPainterPath s;
    const QPointF head(r.center().x(), r.top() + r.height() * 0.36);
    s.addEllipse(head, r.width() * 0.17, r.width() * 0.19);
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.14, r.bottom());
    body.cubicTo(r.left() + r.width() * 0.14, r.top() + r.height() * 0.62, r.right() - r.width() * 0.14,
        r.top() + r.height() * 0.62, r.right() - r.width() * 0.14, r.bottom());
    body.closeSubpath();
    // Head and body are merged before filling. Callers pass translucent colours, and two separate
    // fills would show a darker patch wherever the shapes overlap.
    p.fillPath(s.united(body), c);
}

void noAvatar(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x3d, 0x6b, 0x52));
    g.setColorAt(1, QColor(0x17, 0x3a, 0x28));
    p.fillRect(r, g);
    // There is no inset at the bottom, so the shoulders run down behind the name band, which is
    // painted over them afterwards.
    silhouette(p, r.adjusted(8, 10, -8, 0), QColor(0xc8, 0xd8, 0xc0, 150));
    QRectF band(r.left(), r.bottom() - 24, r.width(), 24);
    p.fillRect(band, QColor(0, 0, 0, 110));
    drawText(p, band.adjusted(3, 2, -3, -2), e.words(), laurels(14, true), GoldEmboss);
}

// A wooden frame between an outer edge and the hole a picture shows through, gilt along both.
void woodenFrame(QPainter &p, const QPainterPath &outer, const QPainterPath &hole, const QRectF &bounds,
    quint32 seed, qreal lightness, qreal outerRim)
{
    // Wood goes into the ring between the two outlines and nowhere else, so the window stays as
    // transparent as the canvas was.
    woodFill(p, outer.subtracted(hole), bounds, seed, lightness);
    goldStroke(p, outer, outerRim);
    goldStroke(p, hole, 1.4);
}

void avatarFrame(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(0.5, 0.5, -0.5, -0.5);
    // The window is a fixed 73 by 98, centred by its halves 36.5 and 49. It does not grow with the
    // entry; a larger entry gets a wider frame round the same opening.
    const QRectF window(r.center().x() - 36.5, r.center().y() - 49, 73, 98);
    const QPainterPath hole = roundedRect(window, 3);
    woodenFrame(p, roundedRect(r, 6), hole, r, 31, 1.1, 1.6);
    // Tiny gold studs at the corners.
    for (const QPointF &c : { QPointF(r.left() + 3.5, r.top() + 3.5), QPointF(r.right() - 3.5, r.top() + 3.5),
             QPointF(r.left() + 3.5, r.bottom() - 3.5), QPointF(r.right() - 3.5, r.bottom() - 3.5) }) {
        QRadialGradient g(c - QPointF(0.6, 0.6), 2.2);
        g.setColorAt(0, goldLight);
        g.setColorAt(1, goldDark);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 2.0, 2.0);
    }
    // A thin inner shadow so the picture sits inside the frame.
    innerEdge(p, hole, 4, QColor(0, 0, 0, 70));
}

// A gear wheel: teeth out to rOut, gaps in to rIn, and a hole of radius axle for its axle.
QPainterPath gear(const QPointF &c, qreal rOut, qreal rIn, int teeth, qreal axle)
{
    // The outline goes round in 2 * teeth equal steps, even steps at the outer radius and odd ones
    // at the inner. With 8 teeth a step is 22.5 degrees, about 0.393 radians.
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = M_PI * i / teeth, a1 = M_PI * (i + 1) / teeth;
        const qreal rr = (i % 2 == 0) ? rOut : rIn;
        // Trimming 0.08 radians off both ends of a step leaves the lines between the radii
        // slanting, which forms the flanks of the teeth. With 8 teeth the flat part is 0.393 -
        // 0.16 = 0.233 radians. A step must stay longer than 0.16, so the shape holds up to 19
        // teeth; beyond that the points would run backwards.
        const QPointF p0 = c + QPointF(qCos(a0 + 0.08) * rr, qSin(a0 + 0.08) * rr);
        const QPointF p1 = c + QPointF(qCos(a1 - 0.08) * rr, qSin(a1 - 0.08) * rr);
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, axle, axle);
    // The axle hole is cut out of the path itself, so whatever lies beneath the gear shows through
    // it.
    return path.subtracted(hole);
}

void npcMark(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(1, 1, -1, -1);
    // A corner radius of half the height turns both ends into half circles.
    const QPainterPath pill = roundedRect(r, r.height() / 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x2c, 0x4f, 0x7a));
    g.setColorAt(1, QColor(0x10, 0x22, 0x3d));
    p.fillPath(pill, g);
    goldStroke(p, pill, 1.2);
    // A small robot head between two gears: a computer player.
    for (qreal x : { r.left() + 9, r.right() - 9 })
        p.fillPath(gear(QPointF(x, r.center().y()), 6, 4.4, 8, 1.8), gold);
    const QRectF head(r.center().x() - 6, r.center().y() - 4.5, 12, 10);
    // Without this, the head and eyes would be outlined in whatever pen was set last; the antenna
    // sets its own pen afterwards.
    p.setPen(Qt::NoPen);
    p.setBrush(goldLight);
    p.drawRoundedRect(head, 2.5, 2.5);
    p.setBrush(QColor(0x10, 0x22, 0x3d));
    p.drawEllipse(QPointF(head.center().x() - 2.6, head.center().y() - 0.5), 1.4, 1.4);
    p.drawEllipse(QPointF(head.center().x() + 2.6, head.center().y() - 0.5), 1.4, 1.4);
    p.setPen(QPen(goldLight, 1));
    p.drawLine(QPointF(head.center().x(), head.top()), QPointF(head.center().x(), head.top() - 2.5));
}

void checkIn(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(1.5, 1.5, -1.5, -1.5);
    const QPainterPath disc = ellipsePath(r);
    QRadialGradient g(r.center() - QPointF(3, 3), r.width() * 0.7);
    g.setColorAt(0, QColor(0x6f, 0xd0, 0x5a));
    g.setColorAt(1, QColor(0x1c, 0x6a, 0x22));
    raised(p, disc, { 1, 1.5, 90 }, g, 1.4);
    QPainterPath tick;
    // The corners of the tick are fractions of the disc and follow its size, while the pen width
    // of 2.6 is fixed.
    tick.moveTo(r.left() + r.width() * 0.26, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.7);
    tick.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void cardShadow(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // 60 by 92 is the size at which drawShuffling and credits also draw a card. The shadow alone
    // is painted here, around a shape one unit smaller on each side, and no card goes on top.
    const QRectF card(r.center().x() - 30, r.center().y() - 46, 60, 92);
    QPainterPath shape = roundedRect(card.adjusted(1, 1, -1, -1), 4);
    dropShadow(p, shape, 2, 5, 200);
}

// ---------------------------------------------------------------- backgrounds

void planks(QPainter &p, const QRectF &r, quint32 seed, qreal plankH, qreal lightness)
{
    int i = 0;
    // The last row may reach past the bottom of r. The callers pass the whole canvas, so the
    // canvas edge cuts off the excess.
    for (qreal y = r.top(); y < r.bottom(); y += plankH, ++i) {
        const QRectF plank(r.left(), y, r.width(), plankH);
        QPainterPath path;
        path.addRect(plank);
        // The seed moves on by 13 per row, so neighbouring boards do not repeat one grain. The
        // lightness varies per row too: a noise value of 0.5 gives a factor of 0.88 + 0.1 = 0.98.
        woodFill(p, path, plank, seed + i * 13, lightness * (0.88 + 0.2 * noise(seed, i)));
        // A dark line with a faint light one right below it reads as a gap and the lit edge of the
        // next board.
        p.fillRect(QRectF(r.left(), y, r.width(), 1.2), QColor(20, 8, 0, 150));
        p.fillRect(QRectF(r.left(), y + 1.2, r.width(), 0.8), QColor(255, 220, 170, 25));
        // Joints of the boards, staggered.
        const qreal jx = r.left() + r.width() * (0.15 + 0.7 * noise(seed + 5, i));
        // The joint's place comes from another noise series (seed + 5), so it is not tied to the
        // board's lightness. A noise value of 0.5 puts it at 0.15 + 0.35 = 0.5, the middle of the
        // row.
        p.fillRect(QRectF(jx, y, 1.2, plankH), QColor(20, 8, 0, 120));
    }
}

// A pool of warm light over the picture, fading out at radius.
void lampLight(QPainter &p, const QRectF &r, const QPointF &centre, qreal radius, QColor warm)
{
    QRadialGradient light(centre, radius);
    light.setColorAt(0, warm);
    // The colour was passed by value, so making it transparent changes this copy alone. The outer
    // stop keeps the same hue at zero alpha.
    warm.setAlpha(0);
    light.setColorAt(1, warm);
    // Beyond the radius a gradient carries on with its last stop, here fully transparent, so
    // filling the whole rectangle leaves the far parts as they were.
    p.fillRect(r, light);
}

void background(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // The first part picks the variant. A missing part reads as an empty string and, like a letter
    // other than A, B or C, leads to the plank room at the end.
    const QString v = e.parts.value(0);
    if (v == QLatin1String("A")) {
        baizeFill(p, r, true);
        // Warm light from above, as over a card table.
        lampLight(p, r, QPointF(r.center().x(), r.top() + 120), 420, QColor(255, 240, 180, 60));
        // The darkened edges come before the gold frame and corner ornaments here, so those keep
        // their full brightness. In variant C the vignette comes last and dims the border as well.
        vignette(p, r, 200);
        QRectF frame = r.adjusted(10, 10, -10, -10);
        goldStroke(p, roundedRect(frame, 8), 1.4);
        cornerOrnaments(p, frame.adjusted(6, 6, -6, -6), 34, QColor(230, 190, 90, 190));
    } else if (v == QLatin1String("B")) {
        planks(p, r, 23, 56, 1.0);
        vignette(p, r, 210);
        lampLight(p, r, QPointF(r.center().x(), r.center().y() - 40), 380, QColor(255, 220, 150, 45));
    } else if (v == QLatin1String("C")) {
        baizeFill(p, r, false);
        // Wooden border all round, as the rail of a card table.
        QPainterPath outer;
        // A square outline minus a rounded one: the wood fills the corners right up to the canvas
        // edge, and the cloth shows in the rounded middle.
        outer.addRect(r);
        QPainterPath inner = roundedRect(r.adjusted(14, 14, -14, -14), 14);
        woodFill(p, outer.subtracted(inner), r, 41, 0.95);
        goldStroke(p, inner, 1.6);
        // 24 units from the edge is 10 inside the rail, whose inner edge lies at 14.
        QRectF deco = r.adjusted(24, 24, -24, -24);
        p.setPen(QPen(QColor(230, 200, 110, 70), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(deco, 8, 8);
        cornerOrnaments(p, deco.adjusted(4, 4, -4, -4), 30, QColor(230, 200, 110, 120));
        vignette(p, r, 120);
    } else {
        // The room around the table: dark planks and a soft lamp.
        planks(p, r, 53, 45, 0.72);
        // The lamp's centre and radius are fixed design coordinates, unlike the lights of variants
        // A and B, which follow the canvas. A canvas of another size would need them moved.
        QRadialGradient lamp(QPointF(285, 225), 430);
        lamp.setColorAt(0, QColor(255, 210, 140, 70));
        lamp.setColorAt(0.6, QColor(255, 210, 140, 10));
        lamp.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(r, lamp);
        vignette(p, r, 230);
    }
}

void desktop(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(2, 2, -2, -2);
    const QPainterPath rail = roundedRect(r, 150);
    dropShadow(p, rail, 8, 10, 160);
    woodFill(p, rail, r, 61, 1.05);
    goldStroke(p, rail, 1.6);
    const QRectF cloth = r.adjusted(20, 20, -20, -20);
    // The corner radius shrinks with the inset: the rail's 150 less the inset of 20 would be 130,
    // so 132 keeps the rail almost equally wide round the corners. The inlay line further in does
    // the same exactly, with an inset of 16 and a radius of 132 - 16 = 116.
    const QPainterPath felt = roundedRect(cloth, 132);
    // The clip trims the cloth and its strokes to the rounded felt. It has to be lifted again
    // before the edges are drawn, or the outer half of the gold line round the felt would be cut
    // off.
    p.save();
    p.setClipPath(felt);
    baizeFill(p, cloth, false);
    // Felt nap: very faint diagonal strokes.
    p.setPen(QPen(QColor(255, 255, 255, 6), 0.6));
    // The strokes rise at 45 degrees, moving right by the cloth's height. Starting one height to
    // the left of the cloth is what gets the upper left corner covered.
    for (qreal x = cloth.left() - cloth.height(); x < cloth.right(); x += 3)
        p.drawLine(QPointF(x, cloth.bottom()), QPointF(x + cloth.height(), cloth.top()));
    // A gold inlay line and a faint centre medallion where the pile lies.
    p.setPen(QPen(QColor(230, 200, 110, 90), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cloth.adjusted(16, 16, -16, -16), 116, 116);
    const QPointF c = cloth.center();
    p.setPen(QPen(QColor(230, 200, 110, 55), 1.0));
    p.drawEllipse(c, 92, 62);
    for (int s = 0; s < 4; ++s) {
        // Angles grow clockwise on screen because y points down. Taking off a quarter turn puts
        // suit 0 at the top, then 1 at the right, 2 at the bottom and 3 at the left.
        const qreal a = M_PI / 2 * s - M_PI / 2;
        // The marks stand on a larger ellipse than the medallion line. A mark reaches 7 from its
        // centre, so 108 - 7 = 101 clears 92 sideways and 76 - 7 = 69 clears 62 upright.
        const QPointF at = c + QPointF(qCos(a) * 108, qSin(a) * 76);
        p.fillPath(suitPath(s, QRectF(at.x() - 7, at.y() - 7, 14, 14)), QColor(230, 200, 110, 60));
    }
    p.restore();
    // Inner shadow along the rail.
    innerEdge(p, felt, 14, QColor(0, 0, 0, 70));
    goldStroke(p, felt, 1.2);
}

void statusScroll(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // The sheet starts 14 units down while the upper roller covers 4 to 18, so 4 units of
    // parchment are tucked under it, and likewise at the bottom. The rollers must therefore be
    // painted after the sheet.
    const QRectF sheet = r.adjusted(12, 14, -12, -14);
    const QPainterPath sheetPath = roundedRect(sheet, 4);
    dropShadow(p, sheetPath, 5, 6, 140);
    parchmentFill(p, sheetPath, sheet, 71);
    innerEdge(p, sheetPath, 8, QColor(120, 70, 20, 40));
    // Rollers at top and bottom.
    for (qreal y : { r.top() + 4, r.bottom() - 18 }) {
        const QRectF roll(r.left() + 4, y, r.width() - 8, 14);
        const QPainterPath rp = roundedRect(roll, 7);
        // Adding the height to the seed gives the two rollers different grain.
        woodFill(p, rp, roll, 73 + int(y), 1.1);
        QLinearGradient sh(roll.topLeft(), roll.bottomLeft());
        // Light at the top, clear in the middle and dark at the bottom: laid over flat wood, this
        // makes it look round.
        sh.setColorAt(0, QColor(255, 255, 255, 60));
        sh.setColorAt(0.5, QColor(0, 0, 0, 0));
        sh.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillPath(rp, sh);
        goldStroke(p, rp, 1.0);
        for (qreal x : { roll.left() + 1, roll.right() - 7 }) {
            // A knob is 6 wide and 16 high on a roller 14 high, so it stands out by one unit above
            // and below.
            QRectF knob(x, roll.top() - 1, 6, 16);
            p.setPen(Qt::NoPen);
            QLinearGradient kg(knob.topLeft(), knob.topRight());
            kg.setColorAt(0, goldDark);
            kg.setColorAt(0.5, goldLight);
            kg.setColorAt(1, goldDark);
            p.setBrush(kg);
            p.drawRoundedRect(knob, 2.5, 2.5);
        }
    }
    // Ornamental rules that divide the column: pack, suit, buttons.
    p.setPen(QPen(QColor(140, 90, 30, 140), 0.9));
    // The column holds the pack (y 170 on screen), the suit and its label (260, 310) and the buttons (415).
    for (qreal y : { r.top() + 210, r.top() + 342 }) {
        p.drawLine(QPointF(sheet.left() + 18, y), QPointF(sheet.right() - 18, y));
        QPainterPath dia;
        // A small diamond, 7 units across, sits on the middle of the rule and hides the line
        // behind it.
        dia.moveTo(r.center().x(), y - 3.5);
        dia.lineTo(r.center().x() + 3.5, y);
        dia.lineTo(r.center().x(), y + 3.5);
        dia.lineTo(r.center().x() - 3.5, y);
        dia.closeSubpath();
        p.fillPath(dia, QColor(140, 90, 30, 200));
    }
}

void suitMedal(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(2, 2, -2, -2);
    const QPainterPath disc = ellipsePath(r);
    QRadialGradient g(r.center() - QPointF(8, 8), r.width() * 0.75);
    g.setColorAt(0, parchmentLight);
    g.setColorAt(1, parchmentDark);
    // The gold rim is drawn as part of this call; the thin inner ring and the suit then go on top
    // of the parchment.
    raised(p, disc, { 2, 3, 110 }, g, 2.4);
    const QPainterPath inner = ellipsePath(r.adjusted(5, 5, -5, -5));
    p.setPen(QPen(QColor(140, 90, 30, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(inner);
    const int suit = suitIndex(e.parts.value(0));
    if (suit >= 0) {
        // Two units more are taken off the bottom than off the top, which lifts the suit one unit
        // above the middle of the disc.
        drawSuit(p, suit, r.adjusted(14, 13, -14, -15));
    } else {
        // No suit in force: the four suits, small and faded.
        const QPointF c = r.center();
        for (int s = 0; s < 4; ++s) {
            // The remainder picks the column and the quotient the row: suit 1 goes to the upper
            // right, suit 2 to the lower left (-8.5, +8.5).
            const QPointF at = c + QPointF((s % 2 ? 8.5 : -8.5), (s / 2 ? 8.5 : -8.5));
            p.setOpacity(0.45);
            drawSuit(p, s, QRectF(at.x() - 7, at.y() - 7, 14, 14), false);
        }
        // Opacity stays on the painter until changed, so it is put back for whatever is drawn
        // next.
        p.setOpacity(1);
    }
}

void plate(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(2, 2, -2, -3);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x2a, 0x18, 0x0c, 225));
    g.setColorAt(1, QColor(0x12, 0x0a, 0x04, 225));
    raised(p, roundedRect(r, 8), { 2, 3, 120 }, g, 1.3);
    p.setPen(QPen(QColor(230, 200, 110, 80), 0.7));
    p.drawLine(QPointF(r.left() + 14, r.center().y() + 2), QPointF(r.right() - 14, r.center().y() + 2));
}

void suitBackground(QPainter &p, const Entry &e, const PaintContext &)
{
    woodPanel(p, full(e).adjusted(3, 3, -3, -4), 16, 83);
}

void suitButton(QPainter &p, const Entry &e, const PaintContext &)
{
    const bool hover = stateOf(e) == QLatin1String("Hover");
    const QRectF r = full(e).adjusted(4, 4, -4, -5);
    QPainterPath tile = roundedRect(r, 10);
    dropShadow(p, tile, 2, 3, 120);
    QRadialGradient g(r.center() - QPointF(10, 10), r.width());
    g.setColorAt(0, hover ? QColor(0xff, 0xfb, 0xea) : parchmentLight);
    g.setColorAt(1, hover ? parchment : parchmentDark);
    p.fillPath(tile, g);
    if (hover)
        innerEdge(p, tile, 9, QColor(255, 215, 90, 120));
    goldStroke(p, tile, hover ? 2.6 : 1.8);
    const int suit = suitIndex(e.parts.value(0));
    // The smaller inset makes the suit 4 units wider and higher under the pointer, while the tile
    // keeps its size. The extra 1 at the bottom stretches the suit's box slightly downwards in
    // both cases.
    const qreal inset = hover ? 13 : 15;
    drawSuit(p, suit, r.adjusted(inset, inset, -inset, -inset + 1));
}

// A wooden panel with a tooled leather inlay, as on a writing desk: wooden buttons and gold
// words stand out on it.
void leatherPanel(QPainter &p, const QRectF &r, quint32 seed)
{
    woodPanel(p, r, 16, seed);
    const QRectF inlay = r.adjusted(20, 20, -20, -20);
    const QPainterPath shape = roundedRect(inlay, 8);
    // The light is centred a fifth of the height above the middle, and its radius follows the
    // longer side so that wide and tall panels are both covered.
    QRadialGradient g(
        inlay.center() - QPointF(0, inlay.height() * 0.2), qMax(inlay.width(), inlay.height()) * 0.7);
    g.setColorAt(0, QColor(0x1f, 0x4a, 0x32));
    g.setColorAt(1, QColor(0x0c, 0x24, 0x18));
    p.fillPath(shape, g);
    // Leather grain: soft mottling.
    p.save();
    // Blots near the edge reach past the inlay, and the clip keeps them off the wood.
    p.setClipPath(shape);
    for (int i = 0; i < 60; ++i) {
        const QPointF c(
            inlay.left() + inlay.width() * noise(seed, i), inlay.top() + inlay.height() * noise(seed + 3, i));
        // Place, size and shade of a blot draw on separate noise series (seed, +3, +5, +7), so
        // they are not linked to each other. A noise value of 0.5 gives a radius of 6 + 13 = 19.
        const qreal rad = 6 + 26 * noise(seed + 5, i);
        QRadialGradient m(c, rad);
        m.setColorAt(0, noise(seed + 7, i) < 0.5 ? QColor(0, 0, 0, 22) : QColor(255, 255, 255, 9));
        m.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(c.x() - rad, c.y() - rad, rad * 2, rad * 2), m);
    }
    // The clip ends here because the gold line straddles the inlay's outline, and its outer half
    // would be lost.
    p.restore();
    innerEdge(p, shape, 8, QColor(0, 0, 0, 70));
    goldStroke(p, shape, 1.4);
    // Dashes 6 units inside the inlay's edge stand for stitching.
    p.setPen(QPen(QColor(216, 170, 60, 120), 0.8, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inlay.adjusted(6, 6, -6, -6), 5, 5);
}

void dialogBackground(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(4, 4, -5, -6);
    // A style other than "wood" falls through to parchment. In both cases the seed comes from the
    // name, so two dialogs of one size still differ in texture.
    if (e.arg(QStringLiteral("style")) == QLatin1String("wood"))
        leatherPanel(p, r, seedOf(e.name));
    else
        parchmentPanel(p, r, 14, seedOf(e.name));
}

// ---------------------------------------------------------------- words

void title(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const bool ink = e.arg(QStringLiteral("look")) == QLatin1String("ink");
    const QString text = e.words();
    QFont f = laurels(r.height() * 0.78, true);
    // This font serves to measure the words for the flourishes. The drawing call below gets a
    // fresh font of the same starting size and the same box, so size, inset and typeface have to
    // be changed in both places together.
    f.setPixelSize(int(fitFontSize(text, f, r.adjusted(30, 0, -30, 0), false)));
    // The metrics are in picture pixels; dividing by the scale brings the width back to the design
    // units the rest of the function uses.
    const qreal textW = QFontMetricsF(f).horizontalAdvance(text) / CResourceNames::PICTURE_SCALE;
    drawText(p, r.adjusted(30, 0, -30, 0), text, laurels(r.height() * 0.78, true),
        ink ? Engraved : GoldEmboss, Qt::AlignCenter, false, ink ? inkRed : QColor());
    // Flourishes either side of the words.
    const QColor c = ink ? QColor(140, 60, 30, 200) : QColor(240, 205, 110, 230);
    p.setPen(QPen(c, 1.3, Qt::SolidLine, Qt::RoundCap));
    const qreal y = r.center().y() + 2;
    for (int side : { -1, 1 }) {
        // The flourish starts 8 units from the words and ends 6 from the canvas edge. On a canvas
        // 300 wide with words 240 wide, the right one runs from 150 + 120 + 8 = 278 to 294 and the
        // left one from 22 to 6.
        const qreal x0 = r.center().x() + side * (textW / 2 + 8);
        const qreal x1 = side < 0 ? r.left() + 6 : r.right() - 6;
        // Multiplying by the side makes the length positive for both directions: 16 in the example
        // above, so it is drawn. Words 250 wide would leave 11, and a stub that short is dropped.
        // Words wider than the room give a negative length and are dropped as well.
        if ((x1 - x0) * side < 12)
            continue;
        QPainterPath fl;
        fl.moveTo(x0, y);
        fl.cubicTo(x0 + side * 10, y - 6, (x0 + x1) / 2, y + 5, x1, y);
        p.drawPath(fl);
        p.setBrush(c);
        p.drawEllipse(QPointF(x0 + side * 2, y), 1.8, 1.8);
        // The brush was set for the dot; left in place, it would fill the curve of the second
        // flourish.
        p.setBrush(Qt::NoBrush);
    }
}

void label(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // This local name hides the colour of the same name, which is why the colour is written
    // Style::ink below.
    const bool ink = e.arg(QStringLiteral("look")) == QLatin1String("ink");
    const int align = e.arg(QStringLiteral("align")) == QLatin1String("left")
        ? (Qt::AlignLeft | Qt::AlignVCenter)
        : Qt::AlignCenter;
    drawText(p, r.adjusted(2, 0, -2, 0), e.words(), laurels(r.height() * 0.8, true),
        ink ? Engraved : GoldEmboss, align, false, ink ? Style::ink : QColor());
}

void heading(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const bool win = e.arg(QStringLiteral("tone")) == QLatin1String("win");
    drawText(p, r.adjusted(4, 0, -4, 0), e.words(), laurels(r.height() * 0.85, true), Engraved,
        Qt::AlignCenter, false, win ? QColor(0x1d, 0x5e, 0x2a) : inkRed);
}

void prompt(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // The letter size is a share of the canvas height, so a taller entry gets larger words.
    const qreal px
        = e.arg(QStringLiteral("size")) == QLatin1String("small") ? r.height() * 0.6 : r.height() * 0.72;
    drawText(p, r.adjusted(4, 0, -4, 0), e.words(), laurels(px, true), GoldEmboss, Qt::AlignCenter, false);
}

void note(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(3, 3, -4, -5);
    const QPainterPath shape = roundedRect(r, 8);
    dropShadow(p, shape, 3, 4, 120);
    parchmentFill(p, shape, r, seedOf(e.name));
    goldStroke(p, shape, 1.4);
    drawText(p, r.adjusted(16, 6, -16, -6), e.words(), laurels(20, true), Engraved, Qt::AlignCenter, true,
        Style::ink);
}

void message(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // Messages start from a fixed letter size, not a share of the height as headings and labels
    // do, since their canvas is a block of text and its height says little about the letters. The
    // small kind is centred, the other set from the left.
    const bool small = e.arg(QStringLiteral("size")) == QLatin1String("small");
    drawText(p, r.adjusted(4, 4, -4, -4), e.words(), laurels(small ? 23 : 25, true), Engraved,
        small ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter), true, Style::ink);
}

// Words and icons on a disabled control.
const QColor disabledGrey(0xc8, 0xc0, 0xb2);

// The words on a button or a menu item: embossed gold, or engraved grey while it is disabled.
void buttonCaption(QPainter &p, const QRectF &box, const QString &text, qreal px, bool disabled)
{
    if (disabled)
        drawText(p, box, text, laurels(px, true), Engraved, Qt::AlignCenter, false, disabledGrey);
    else
        drawText(p, box, text, laurels(px, true), GoldEmboss);
}

void button(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const QString state = stateOf(e);
    const bool accent = e.arg(QStringLiteral("tone")) == QLatin1String("accent");
    buttonShape(p, r, state, accent);
    const qreal px
        = e.arg(QStringLiteral("size")) == QLatin1String("big") ? r.height() * 0.6 : r.height() * 0.52;
    // Three units off the top and five off the bottom put the caption's middle one unit above the
    // middle of the button.
    buttonCaption(p, r.adjusted(12, 3, -12, -5), e.words(), px, state == QLatin1String("Disabled"));
}

void menuItem(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const QString state = stateOf(e);
    buttonShape(p, r, state, false);
    // Suit pips at both ends mark the item as a menu entry.
    const bool disabled = state == QLatin1String("Disabled");
    // The suit is picked by hashing the name without its tail: the state word and three more
    // characters. Names that differ only in that tail get the same pips, so an item does not
    // change suit under the pointer. For "Hover" 8 characters go, for "Normal" 9. This counts on
    // the state standing in that tail; changing how the names end means changing this cut.
    const int suit = int(qHash(e.name.left(e.name.size() - 3 - state.size())) % 4);
    for (qreal x : { r.left() + 22, r.right() - 22 }) {
        p.setOpacity(disabled ? 0.35 : 1);
        // A pip is 16 wide round a centre 22 from the edge, so it ends at 30. The caption starts
        // at 38 and keeps 8 units clear of it.
        drawSuit(p, suit, QRectF(x - 8, r.center().y() - 9, 16, 16));
    }
    // The fading is for the pips; a disabled caption gets its look from its own grey colour.
    p.setOpacity(1);
    buttonCaption(p, r.adjusted(38, 3, -38, -5), e.words(), r.height() * 0.55, disabled);
}

void menuBackground(QPainter &p, const Entry &e, const PaintContext &)
{
    leatherPanel(p, full(e).adjusted(4, 4, -5, -6), seedOf(e.name));
}

// ---------------------------------------------------------------- controls

void roundKnob(QPainter &p, const QRectF &r, const QString &state)
{
    const bool hover = state == QLatin1String("Hover");
    const bool disabled = state == QLatin1String("Disabled");
    const bool active = state == QLatin1String("Active");
    const QPainterPath disc = ellipsePath(r);
    // A pressed knob casts no shadow and, below, swaps its tones so that the middle is darker than
    // the edge; together these make it look pushed in. A disabled knob keeps a fainter shadow.
    if (!active)
        dropShadow(p, disc, 2, 2.5, disabled ? 50 : 120);
    QRadialGradient g(r.center() - QPointF(r.width() * 0.18, r.height() * 0.22), r.width() * 0.8);
    if (disabled) {
        g.setColorAt(0, QColor(0x8a, 0x80, 0x74));
        g.setColorAt(1, QColor(0x4a, 0x44, 0x3c));
    } else {
        // The figures are percentages: lighter(135) is 35% brighter and lighter(100) leaves the
        // colour unchanged. Since the state is a single word, hover and active cannot both apply.
        g.setColorAt(0, (active ? woodDark : woodLight).lighter(hover ? 135 : 105));
        g.setColorAt(1, (active ? wood : woodDark).lighter(hover ? 125 : 100));
    }
    p.fillPath(disc, g);
    controlRim(p, disc, disabled, hover ? 2.4 : 1.8);
}

// The paint for an icon: flat grey when disabled, otherwise gold shading from light to dark over
// the height of r. The gradient is fixed to those coordinates, so r must be in the same space as
// the icon. An icon smaller than r shows just the middle part of the shading.
QBrush iconBrush(const QRectF &r, const QString &state)
{
    if (state == QLatin1String("Disabled"))
        return disabledGrey;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    const bool hover = state == QLatin1String("Hover");
    g.setColorAt(0, hover ? QColor(0xff, 0xf8, 0xd8) : goldLight);
    g.setColorAt(1, hover ? goldLight : gold);
    return g;
}

void arrow(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(4, 4, -4, -5);
    const QString state = stateOf(e);
    roundKnob(p, r, state);
    const bool next = e.arg(QStringLiteral("dir")) == QLatin1String("next");
    const QPointF c = r.center();
    const qreal s = r.width() * 0.22;
    // An arrowhead pointing right, with a notch in its back: the tip is 0.9 s from the centre, the
    // back corners 0.7 s behind it and the notch 0.3 s behind it.
    QPainterPath a;
    a.moveTo(c.x() - s * 0.7, c.y() - s * 1.1);
    a.lineTo(c.x() + s * 0.9, c.y());
    a.lineTo(c.x() - s * 0.7, c.y() + s * 1.1);
    a.lineTo(c.x() - s * 0.3, c.y());
    a.closeSubpath();
    if (!next) {
        // Mirrors the arrow about its centre. The calls take effect in reverse order: move the
        // centre to zero, flip x, move back. With the centre at 20, a tip at 29 lands at 20 - 9 =
        // 11.
        QTransform t;
        t.translate(c.x(), c.y());
        t.scale(-1, 1);
        t.translate(-c.x(), -c.y());
        a = t.map(a);
    }
    // A small nudge in the direction the arrow points.
    a.translate(next ? s * 0.1 : -s * 0.1, 0);
    p.setPen(QPen(QColor(40, 20, 0, 160), 1));
    p.setBrush(iconBrush(r, state));
    p.drawPath(a);
}

// A globe of a parallel and a meridian, in the painter's pen; the inner meridian lies inset
// from the outline at either side.
void globe(QPainter &p, const QRectF &g, qreal meridianInset)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(g);
    // On the www button, a circle 20 wide with an inset of 5.5 gives an inner ellipse 9 wide. The
    // menu icon keeps the same proportion, 0.36 of 0.8.
    p.drawEllipse(g.adjusted(meridianInset, 0, -meridianInset, 0));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
}

void wwwButton(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const QString state = stateOf(e);
    buttonShape(p, r, state, false);
    const QRectF g(r.left() + 12, r.center().y() - 10, 20, 20);
    // The icon brush is used as the colour of the pen, so the lines of the globe carry the same
    // gold shading, or grey, as filled icons.
    p.setPen(QPen(iconBrush(g, state), 1.5));
    globe(p, g, 5.5);
    drawText(
        p, r.adjusted(38, 2, -10, -4), QStringLiteral("www"), laurels(r.height() * 0.62, true), GoldEmboss);
}

// The face of a check box or a radio button: parchment curving away at the top, lifted off the
// panel and rimmed in gold; the light is brightest at lightAt of the height.
void controlFace(QPainter &p, const QPainterPath &shape, const QRectF &r, qreal lightAt)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, parchmentDark);
    g.setColorAt(lightAt, parchmentLight);
    g.setColorAt(1, parchment);
    raised(p, shape, { 1.5, 2, 110 }, g, 1.6);
}

void checkBox(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(3, 3, -3, -3);
    controlFace(p, roundedRect(r, 4), r, 0.25);
    if (e.parts.value(0) == QLatin1String("On")) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.5);
        tick.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.6, r.left() + r.width() * 0.38,
            r.top() + r.height() * 0.7, r.left() + r.width() * 0.42, r.top() + r.height() * 0.86);
        // The stroke ends 2 units outside the box at the upper right, like a tick made by hand.
        // The margin of 3 units round the box is there to hold that overshoot.
        tick.cubicTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.5, r.left() + r.width() * 0.75,
            r.top() + r.height() * 0.2, r.right() + 2, r.top() - 2);
        p.setPen(QPen(inkRed, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

void radio(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(3, 3, -3, -3);
    const QPainterPath disc = ellipsePath(r);
    controlFace(p, disc, r, 0.3);
    if (e.parts.value(0) == QLatin1String("On")) {
        // The stone is inset by 6, so a ring of parchment stays visible round it.
        const QRectF gem = r.adjusted(6, 6, -6, -6);
        QRadialGradient gg(gem.center() - QPointF(2, 2), gem.width() * 0.7);
        gg.setColorAt(0, QColor(0xff, 0x90, 0x80));
        gg.setColorAt(0.5, QColor(0xb0, 0x18, 0x18));
        gg.setColorAt(1, QColor(0x50, 0x04, 0x04));
        p.setPen(QPen(goldDark, 0.8));
        p.setBrush(gg);
        p.drawEllipse(gem);
    }
}

void vacancy(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(2, 2, -2, -2);
    const QPainterPath shape = roundedRect(r, 6);
    // The fill is translucent black, so the seat darkens what lies behind the picture without
    // hiding it.
    p.fillPath(shape, QColor(0, 0, 0, 70));
    p.setPen(QPen(QColor(230, 200, 110, 170), 1.6, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    silhouette(p, r.adjusted(12, 16, -12, -10), QColor(230, 200, 110, 60));
    // A plus sign: the seat waits for a player.
    const QPointF c(r.center().x(), r.top() + 40);
    p.setPen(QPen(QColor(240, 215, 130, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(8, 0), c + QPointF(8, 0));
    p.drawLine(c - QPointF(0, 8), c + QPointF(0, 8));
}

// Draws a coin of the given size. Insets and pen widths are all fractions of the rectangle, which
// lets the single coin picture and the pair on the coins button share this code.
void coinAt(QPainter &p, const QRectF &r)
{
    const QPainterPath disc = ellipsePath(r);
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.75);
    g.setColorAt(0, QColor(0xff, 0xf2, 0xb0));
    g.setColorAt(0.5, gold);
    g.setColorAt(1, goldDark);
    p.setPen(QPen(QColor(0x6a, 0x48, 0x0c), r.width() * 0.05));
    p.setBrush(g);
    p.drawPath(disc);
    p.setPen(QPen(QColor(0x8a, 0x62, 0x14, 200), r.width() * 0.04));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(r.width() * 0.14, r.height() * 0.14, -r.width() * 0.14, -r.height() * 0.14));
    const QRectF s = r.adjusted(r.width() * 0.3, r.height() * 0.28, -r.width() * 0.3, -r.height() * 0.3);
    // Suit 2 is the diamond in suitIndex's order.
    p.fillPath(suitPath(2, s), QColor(0x9a, 0x6a, 0x10));
}

void coin(QPainter &p, const Entry &e, const PaintContext &)
{
    coinAt(p, full(e).adjusted(1, 1, -1, -1));
}

void messageBox(QPainter &p, const Entry &, const PaintContext &)
{
    // Panel, seal and divider stand at fixed places and the entry is not consulted, so the canvas
    // must be large enough to hold the panel out to 710 by 416.
    const QRectF panel(90, 36, 620, 380);
    parchmentPanel(p, panel, 18, 97);
    // A wax seal with an exclamation mark beside the message.
    const QPointF c(190, 232);
    QPainterPath seal;
    for (int i = 0; i < 28; ++i) {
        const qreal a = 2 * M_PI * i / 28;
        // Odd points stand 4 units further out and noise adds a little more, giving the uneven rim
        // of pressed wax. A point with odd i and a noise value of 0.5 lies at 58 + 4 + 1.5 = 63.5
        // from the centre. The noise seed is a constant, so the outline does not depend on the
        // entry.
        const qreal rr = 58 + (i % 2 ? 4 : 0) + 3 * noise(5, i);
        const QPointF pt = c + QPointF(qCos(a) * rr, qSin(a) * rr);
        if (i == 0)
            seal.moveTo(pt);
        else
            seal.lineTo(pt);
    }
    seal.closeSubpath();
    dropShadow(p, seal, 3, 4, 120);
    QRadialGradient g(c - QPointF(15, 18), 80);
    g.setColorAt(0, QColor(0xd8, 0x40, 0x30));
    g.setColorAt(0.6, QColor(0x9a, 0x14, 0x12));
    g.setColorAt(1, QColor(0x5a, 0x06, 0x06));
    p.fillPath(seal, g);
    p.setPen(QPen(QColor(0x60, 0x06, 0x06), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 42, 42);
    p.setPen(QPen(QColor(255, 180, 160, 80), 1.2));
    // A pale ring shifted up and to the left beside the dark one gives the stamped circle a lit
    // edge.
    p.drawEllipse(c - QPointF(1, 1), 40, 40);
    QPainterPath mark;
    mark.addRoundedRect(QRectF(c.x() - 5, c.y() - 27, 10, 36), 4, 4);
    mark.addEllipse(QPointF(c.x(), c.y() + 20), 6, 6);
    // The mark is painted twice, first dark and 1.5 lower, then light on top, so that it stands
    // out from the wax.
    p.fillPath(mark.translated(0, 1.5), QColor(0x40, 0x02, 0x02));
    p.fillPath(mark, QColor(0xf2, 0xd8, 0x9a));
    // A divider under the title.
    p.setPen(QPen(QColor(140, 90, 30, 150), 1));
    // The line is centred on x = 400, the middle of the panel (90 + 310).
    p.drawLine(QPointF(300, 122), QPointF(500, 122));
}

void chatSend(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const QString state = stateOf(e);
    buttonShape(p, r, state, true);
    // A paper plane.
    const QPointF c = r.center() + QPointF(0, -1);
    QPainterPath plane;
    plane.moveTo(c.x() - 14, c.y() - 1);
    plane.lineTo(c.x() + 14, c.y() - 9);
    plane.lineTo(c.x() + 4, c.y() + 10);
    // This corner is the notch in the plane's tail; the fold is drawn further down from here to
    // the nose, so the two lines must be changed together.
    plane.lineTo(c.x() - 1, c.y() + 3);
    plane.closeSubpath();
    p.setPen(QPen(QColor(40, 10, 0, 160), 0.8));
    p.setBrush(iconBrush(r, state));
    p.drawPath(plane);
    p.setPen(QPen(QColor(0x7a, 0x14, 0x1e), 1));
    p.drawLine(QPointF(c.x() - 1, c.y() + 3), QPointF(c.x() + 14, c.y() - 9));
}

void chatClose(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(2, 2, -2, -3);
    const QString state = stateOf(e);
    roundKnob(p, r, state);
    const QPointF c = r.center();
    p.setPen(QPen(iconBrush(r, state), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
    p.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
}

void notice(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    static const QHash<QString, QColor> looks{ { QStringLiteral("A"), QColor(0xc8, 0x1e, 0x1e) },
        { QStringLiteral("B"), QColor(0xe0, 0x78, 0x10) }, { QStringLiteral("C"), QColor(0x2a, 0x8a, 0x36) },
        { QStringLiteral("D"), QColor(0x1e, 0x5c, 0xb8) }, { QStringLiteral("E"), QColor(0x7a, 0x2a, 0xa8) },
        { QStringLiteral("F"), QColor(0xb8, 0x8a, 0x18) } };
    // The first part selects the colour. A letter missing from the table gives a default QColor,
    // which is not a valid colour, so new kinds of notice need a row above.
    const QColor base = looks.value(e.parts.value(0));
    const int frame = e.parts.value(1).toInt(); // 1 rest, 2 swelling, 3 full glow
    const QPointF c = r.center();
    // Size and strength grow with the frame number. The halo's radius is glow + 6, which makes 22,
    // 25 and 28 for frames 1 to 3.
    const qreal glow = 13 + frame * 3.0;
    QRadialGradient halo(c, glow + 6);
    QColor h = base.lighter(150);
    // The alpha is 85, 130 and 175 for frames 1 to 3. It must stay within 255, which frame 5 would
    // already exceed.
    h.setAlpha(40 + frame * 45);
    // The halo keeps one strength out to 55% of its radius and fades from there. In frame 1 that
    // is 12.1 units, just inside the disc of 13.3, so the visible part is the fading one.
    halo.setColorAt(0.55, h);
    h.setAlpha(0);
    halo.setColorAt(1, h);
    p.fillRect(r, halo);
    const qreal rad = 12.5 + frame * 0.8;
    QRadialGradient g(c - QPointF(4, 5), rad * 1.6);
    g.setColorAt(0, base.lighter(170));
    g.setColorAt(0.6, base);
    g.setColorAt(1, base.darker(170));
    QPainterPath disc;
    disc.addEllipse(c, rad, rad);
    p.fillPath(disc, g);
    goldStroke(p, disc, 1.8);
    QPainterPath shine;
    // A flat ellipse in the upper half of the ball serves as the reflection, and it brightens with
    // the frame as well.
    shine.addEllipse(QRectF(c.x() - rad * 0.6, c.y() - rad * 0.85, rad * 1.2, rad * 0.7));
    p.fillPath(shine, QColor(255, 255, 255, 55 + frame * 10));
}

// ---------------------------------------------------------------- welcome, credits, menus

void welcome(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // The word mark, large, gold, with a dark halo so it reads over the baize.
    const QRectF mark(20, 6, r.width() - 40, 150);
    QFont f = laurels(150, true);
    {
        // From here to the restore the work is in picture pixels, because the font is sized in
        // them: the painter is scaled down by the same factor by which the coordinates are
        // multiplied. Pen widths and offsets in between are therefore pixels too.
        p.save();
        const QString text = e.words();
        // Held as a qreal so that 1 / s below is a fraction and not an integer division.
        const qreal s = CResourceNames::PICTURE_SCALE;
        f.setPixelSize(int(fitFontSize(text, f, mark, false)));
        QFontMetricsF fm(f);
        const qreal w = fm.horizontalAdvance(text);
        p.scale(1 / s, 1 / s);
        QPainterPath path;
        path.addText(QPointF(mark.center().x() * s - w / 2,
                         mark.top() * s + (mark.height() * s - fm.height()) / 2 + fm.ascent()),
            f, text);
        // The halo is six outlines laid over each other, 42 pixels wide down to 7. The outermost
        // band gets one layer of alpha 22; close to the letters all six add up to about 42% black,
        // so the darkness fades outwards.
        for (int i = 6; i >= 1; --i) {
            QPainterPathStroker st;
            st.setWidth(i * 7);
            st.setJoinStyle(Qt::RoundJoin);
            p.fillPath(st.createStroke(path), QColor(0, 0, 0, 22));
        }
        // A dark copy 6 pixels lower gives the letters depth, and must come before the gold that
        // covers it.
        p.fillPath(path.translated(0, 6), QColor(30, 10, 0, 200));
        const QRectF pb = path.boundingRect();
        // The shading spans the outline's own bounds, so the bands of the gold fall at the same
        // height in the letters whatever size was fitted.
        QLinearGradient g(pb.topLeft(), pb.bottomLeft());
        g.setColorAt(0, QColor(0xff, 0xf6, 0xc8));
        g.setColorAt(0.42, goldLight);
        g.setColorAt(0.5, gold);
        g.setColorAt(0.75, QColor(0xb0, 0x7e, 0x20));
        g.setColorAt(1, goldLight);
        p.setPen(QPen(QColor(70, 35, 0), 3));
        p.setBrush(g);
        p.drawPath(path);
        p.restore();
    }
    // Suits on a gold rule, then the tag line.
    const qreal y = 178;
    p.setPen(QPen(QColor(240, 205, 110, 220), 1.6));
    p.drawLine(QPointF(120, y), QPointF(300, y));
    // The rule leaves a gap from 300 to 420. The four suits fill it from 311 to 406, 20 wide and
    // 25 apart.
    p.drawLine(QPointF(420, y), QPointF(600, y));
    for (int s = 0; s < 4; ++s)
        drawSuit(p, s, QRectF(311 + s * 25, y - 10, 20, 20));
    // Russian has its own tag line; other languages share the English one.
    const QString tag
        = e.arg(e.lang == QLatin1String("RUS") ? QStringLiteral("tagru") : QStringLiteral("tagen"));
    drawText(p, QRectF(80, 192, r.width() - 160, 52), tag, laurels(40, true), GoldEmboss);
}

void flashLight(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    const QPointF c = r.center();
    // The glow is a circle of half the canvas width and reaches zero alpha at its rim, so it
    // leaves no hard edge.
    QRadialGradient halo(c, r.width() / 2);
    halo.setColorAt(0, QColor(255, 250, 220, 220));
    halo.setColorAt(0.15, QColor(255, 235, 160, 120));
    halo.setColorAt(1, QColor(255, 220, 120, 0));
    p.fillRect(r, halo);
    // Four long rays and four short ones.
    for (int i = 0; i < 8; ++i) {
        // Even rays lie along the axes and reach half the width, out to the canvas edge; odd ones
        // lie on the diagonals and stop at 28%.
        const qreal len = (i % 2 == 0 ? 0.5 : 0.28) * r.width();
        const qreal wid = (i % 2 == 0 ? 2.2 : 1.4);
        // The angle below is counted from the upright position and not from the previous ray, so
        // the painter's state is restored on each pass. The ray itself is drawn along the x axis
        // from the origin.
        p.save();
        p.translate(c);
        p.rotate(45 * i);
        QPainterPath ray;
        ray.moveTo(0, -wid);
        // Control points close to the axis draw the sides inwards, so the ray thins out quickly to
        // a needle.
        ray.quadTo(len * 0.3, -wid * 0.3, len, 0);
        ray.quadTo(len * 0.3, wid * 0.3, 0, wid);
        ray.closeSubpath();
        QLinearGradient g(0, 0, len, 0);
        g.setColorAt(0, QColor(255, 255, 240, 255));
        g.setColorAt(1, QColor(255, 230, 150, 0));
        p.fillPath(ray, g);
        p.restore();
    }
}

void topMenuBackground(QPainter &p, const Entry &, const PaintContext &)
{
    const QRectF strip(0, 0, 800, 60);
    QPainterPath tab;
    // The tab starts 20 units up inside the strip. Its rounded upper corners vanish in the union,
    // and only the lower ones are seen.
    tab.addRoundedRect(QRectF(362, 40, 76, 42), 12, 12);
    QPainterPath shape;
    shape.addRect(strip);
    shape = shape.united(tab);
    dropShadow(p, shape, 3, 4, 150);
    woodFill(p, shape, QRectF(0, 0, 800, 84), 111, 1.0);
    // The shade is a plain rectangle, so it is clipped to strip and tab to keep it off the
    // transparent corners beside the tab.
    p.save();
    p.setClipPath(shape);
    QLinearGradient shade(0, 0, 0, 84);
    shade.setColorAt(0, QColor(0, 0, 0, 80));
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 800, 84), shade);
    p.restore();
    // The lower rim is two separate lines with a gap from 362 to 438, where the tab hangs. The
    // tab's own rim starts and ends at the same points, so the gold runs on without a break.
    QPainterPath rim;
    rim.moveTo(0, 59);
    rim.lineTo(362, 59);
    rim.moveTo(438, 59);
    rim.lineTo(800, 59);
    goldStroke(p, rim, 1.6);
    QPainterPath tabRim;
    tabRim.moveTo(362, 59);
    tabRim.lineTo(362, 70);
    // The curve follows the tab's corner radius of 12: from 70 to 82 down and from 362 to 374
    // across.
    tabRim.quadTo(362, 82, 374, 82);
    tabRim.lineTo(426, 82);
    tabRim.quadTo(438, 82, 438, 70);
    tabRim.lineTo(438, 59);
    goldStroke(p, tabRim, 1.6);
    // The pull tab's chevrons.
    p.setPen(QPen(goldLight, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (qreal y : { 64.0, 71.0 }) {
        QPainterPath chev;
        chev.moveTo(390, y);
        chev.lineTo(400, y + 6);
        chev.lineTo(410, y);
        p.drawPath(chev);
    }
}

// Draws the icon for a menu word, centred in r and measured in fractions of its width s, so it
// scales as a whole. A word that matches no branch draws nothing and leaves the knob bare.
void topIcon(QPainter &p, const QString &word, const QRectF &r, const QBrush &brush)
{
    const QPointF c = r.center();
    const qreal s = r.width();
    QPainterPath path;
    // The line icons use this pen, which takes its shading from the same brush that fills the
    // solid ones.
    QPen pen(brush, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (word == QLatin1String("Welcome")) {
        path.moveTo(c.x() - s * 0.42, c.y() - s * 0.02);
        path.lineTo(c.x(), c.y() - s * 0.4);
        path.lineTo(c.x() + s * 0.42, c.y() - s * 0.02);
        path.lineTo(c.x() + s * 0.3, c.y() - s * 0.02);
        path.lineTo(c.x() + s * 0.3, c.y() + s * 0.38);
        // The outline runs up and round the doorway, so the door is an opening in the house and
        // shows the knob beneath.
        path.lineTo(c.x() + s * 0.08, c.y() + s * 0.38);
        path.lineTo(c.x() + s * 0.08, c.y() + s * 0.12);
        path.lineTo(c.x() - s * 0.08, c.y() + s * 0.12);
        path.lineTo(c.x() - s * 0.08, c.y() + s * 0.38);
        path.lineTo(c.x() - s * 0.3, c.y() + s * 0.38);
        path.lineTo(c.x() - s * 0.3, c.y() - s * 0.02);
        path.closeSubpath();
        p.fillPath(path, brush);
    } else if (word == QLatin1String("Network")) {
        p.setPen(pen);
        globe(p, QRectF(c.x() - s * 0.4, c.y() - s * 0.4, s * 0.8, s * 0.8), s * 0.22);
    } else if (word == QLatin1String("Options")) {
        p.fillPath(gear(c, s * 0.42, s * 0.31, 9, s * 0.13), brush);
    } else if (word == QLatin1String("Profile")) {
        path.addEllipse(QPointF(c.x(), c.y() - s * 0.16), s * 0.18, s * 0.2);
        QPainterPath body;
        body.moveTo(c.x() - s * 0.38, c.y() + s * 0.42);
        body.cubicTo(c.x() - s * 0.38, c.y() + s * 0.02, c.x() + s * 0.38, c.y() + s * 0.02, c.x() + s * 0.38,
            c.y() + s * 0.42);
        body.closeSubpath();
        // Merged into one path so that head and shoulders are filled in a single go.
        p.fillPath(path.united(body), brush);
    } else if (word == QLatin1String("Chat")) {
        path.addRoundedRect(
            QRectF(c.x() - s * 0.42, c.y() - s * 0.36, s * 0.84, s * 0.56), s * 0.16, s * 0.16);
        QPainterPath tail;
        tail.moveTo(c.x() - s * 0.2, c.y() + s * 0.15);
        tail.lineTo(c.x() - s * 0.3, c.y() + s * 0.42);
        tail.lineTo(c.x() + s * 0.02, c.y() + s * 0.15);
        tail.closeSubpath();
        QPainterPath dots;
        for (int i = -1; i <= 1; ++i)
            dots.addEllipse(QPointF(c.x() + i * s * 0.2, c.y() - s * 0.08), s * 0.055, s * 0.055);
        // The tail joins the bubble first, then the three dots are cut out of the result as holes.
        p.fillPath(path.united(tail).subtracted(dots), brush);
    } else if (word == QLatin1String("Rules")) {
        // An open book.
        QPainterPath left, right;
        left.moveTo(c.x() - s * 0.02, c.y() - s * 0.26);
        left.cubicTo(c.x() - s * 0.2, c.y() - s * 0.36, c.x() - s * 0.36, c.y() - s * 0.34, c.x() - s * 0.44,
            c.y() - s * 0.28);
        left.lineTo(c.x() - s * 0.44, c.y() + s * 0.34);
        left.cubicTo(c.x() - s * 0.34, c.y() + s * 0.28, c.x() - s * 0.18, c.y() + s * 0.28, c.x() - s * 0.02,
            c.y() + s * 0.38);
        left.closeSubpath();
        QTransform mirror;
        // Flips the left page about the vertical line through the centre. The page stops 0.02 s
        // short of that line, so a gap of 0.04 s remains as the spine.
        mirror.translate(c.x(), 0);
        mirror.scale(-1, 1);
        mirror.translate(-c.x(), 0);
        right = mirror.map(left);
        p.fillPath(left, brush);
        p.fillPath(right, brush);
        // The lines of text lie on pages already filled with the icon brush, so they need a dark
        // colour of their own.
        p.setPen(QPen(QColor(0x3a, 0x1f, 0x0d, 170), s * 0.03));
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() - s * 0.14 + i * s * 0.13;
            p.drawLine(QPointF(c.x() - s * 0.36, y), QPointF(c.x() - s * 0.1, y + s * 0.03));
            p.drawLine(QPointF(c.x() + s * 0.36, y), QPointF(c.x() + s * 0.1, y + s * 0.03));
        }
    } else if (word == QLatin1String("Help") || word == QLatin1String("Info")) {
        QFont f = laurels(s * 0.9, true);
        // The size is replaced by one in picture pixels, since the glyph is turned into a path and
        // placed in pixel space, as welcome does with its words.
        f.setPixelSize(int(s * 1.2 * CResourceNames::PICTURE_SCALE));
        p.save();
        const qreal k = CResourceNames::PICTURE_SCALE;
        p.scale(1 / k, 1 / k);
        QPainterPath t;
        const QString glyph = word == QLatin1String("Help") ? QStringLiteral("?") : QStringLiteral("i");
        t.addText(0, 0, f, glyph);
        const QRectF tb = t.boundingRect();
        // The glyph is centred by the bounds of its shape and not by font metrics, because "?" and
        // "i" fill their line boxes differently and would sit off centre.
        t.translate(c.x() * k - tb.center().x(), c.y() * k - tb.center().y());
        p.fillPath(t, brush);
        p.restore();
    } else if (word == QLatin1String("Quit")) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF arc(c.x() - s * 0.36, c.y() - s * 0.32, s * 0.72, s * 0.72);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 125 and sweeping 290 ends at 415, which is 55 degrees: a gap of 70 degrees
        // is left, centred on the top, where the upright bar goes.
        p.drawArc(arc, 125 * 16, 290 * 16);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.44), QPointF(c.x(), c.y() + s * 0.02));
    }
}

void topMenuItem(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(5, 5, -5, -6);
    const QString state = stateOf(e);
    roundKnob(p, r, state);
    // The brush spans the whole knob, not the smaller box of the icon, so the icon shows the
    // middle of the gold shading.
    topIcon(p, e.parts.value(0), r.adjusted(11, 11, -11, -11), iconBrush(r, state));
}

void iconButton(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e).adjusted(3, 3, -3, -4);
    const QString state = stateOf(e);
    const QString icon = e.arg(QStringLiteral("icon"));
    // Deleting is set apart by the accent look; the other icons get the ordinary button. An icon
    // name unknown to the branches below leaves an empty button.
    buttonShape(p, r, state, icon == QLatin1String("trash"));
    const QRectF ir = r.adjusted(12, 11, -12, -13);
    const QBrush brush = iconBrush(ir, state);
    const QPointF c = ir.center();
    const qreal s = ir.width();
    QPainterPath path;
    if (icon == QLatin1String("camera")) {
        path.addRoundedRect(QRectF(ir.left(), c.y() - s * 0.3, s, s * 0.66), s * 0.1, s * 0.1);
        path.addRect(QRectF(c.x() - s * 0.18, c.y() - s * 0.42, s * 0.36, s * 0.16));
        QPainterPath lens;
        lens.addEllipse(QPointF(c.x(), c.y() + s * 0.03), s * 0.2, s * 0.2);
        QPainterPath inner;
        inner.addEllipse(QPointF(c.x(), c.y() + s * 0.03), s * 0.11, s * 0.11);
        // The lens is cut out and a smaller disc put back, which leaves a ring of button surface
        // round it.
        p.fillPath(path.subtracted(lens).united(inner), brush);
    } else if (icon == QLatin1String("erase")) {
        // A framed picture crossed out.
        p.setPen(QPen(brush, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - s * 0.36, c.y() - s * 0.44, s * 0.72, s * 0.88), s * 0.08, s * 0.08);
        // silhouette takes a plain colour, and a gradient brush has none to give. The disabled
        // brush is solid and passes on its grey; for the gold gradient a fixed pale gold stands
        // in.
        silhouette(p, QRectF(c.x() - s * 0.3, c.y() - s * 0.36, s * 0.6, s * 0.76),
            brush.color().isValid() && brush.style() == Qt::SolidPattern ? brush.color()
                                                                         : QColor(255, 234, 154));
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        // The red stroke turns grey on a disabled button, so that no strong colour suggests it can
        // be used.
        if (state == QLatin1String("Disabled"))
            p.setPen(QPen(QColor(0x90, 0x88, 0x7a), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - s * 0.44, c.y() + s * 0.44), QPointF(c.x() + s * 0.44, c.y() - s * 0.44));
    } else if (icon == QLatin1String("save")) {
        path.addRoundedRect(QRectF(c.x() - s * 0.44, c.y() - s * 0.44, s * 0.88, s * 0.88), s * 0.1, s * 0.1);
        QPainterPath cut;
        cut.addRect(QRectF(c.x() - s * 0.26, c.y() - s * 0.44, s * 0.5, s * 0.32));
        cut.addRoundedRect(QRectF(c.x() - s * 0.28, c.y() + s * 0.06, s * 0.56, s * 0.3), s * 0.05, s * 0.05);
        QPainterPath slot;
        slot.addRect(QRectF(c.x() + s * 0.06, c.y() - s * 0.38, s * 0.12, s * 0.2));
        // The shutter and label are cut out of the disk, then the slot is added back inside the
        // shutter's opening. Adding it before the cut would remove it again.
        p.fillPath(path.subtracted(cut).united(slot), brush);
    } else if (icon == QLatin1String("trash")) {
        path.moveTo(c.x() - s * 0.32, c.y() - s * 0.22);
        path.lineTo(c.x() + s * 0.32, c.y() - s * 0.22);
        path.lineTo(c.x() + s * 0.24, c.y() + s * 0.46);
        path.lineTo(c.x() - s * 0.24, c.y() + s * 0.46);
        path.closeSubpath();
        path.addRoundedRect(
            QRectF(c.x() - s * 0.42, c.y() - s * 0.38, s * 0.84, s * 0.1), s * 0.04, s * 0.04);
        path.addRect(QRectF(c.x() - s * 0.1, c.y() - s * 0.46, s * 0.2, s * 0.1));
        QPainterPath ribs;
        for (int i = -1; i <= 1; ++i)
            ribs.addRect(QRectF(c.x() + i * s * 0.14 - s * 0.03, c.y() - s * 0.1, s * 0.06, s * 0.44));
        // The ribs are cut through the bin, so the button shows between them.
        p.fillPath(path.subtracted(ribs), brush);
    } else if (icon == QLatin1String("info")) {
        // A player card: a portrait with lines of text.
        p.setPen(QPen(brush, s * 0.08));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - s * 0.44, c.y() - s * 0.34, s * 0.88, s * 0.68), s * 0.08, s * 0.08);
        QPainterPath face;
        face.addEllipse(QPointF(c.x() - s * 0.2, c.y() - s * 0.06), s * 0.1, s * 0.1);
        face.addRoundedRect(
            QRectF(c.x() - s * 0.34, c.y() + s * 0.06, s * 0.28, s * 0.16), s * 0.06, s * 0.06);
        face.addRect(QRectF(c.x() + s * 0.02, c.y() - s * 0.14, s * 0.3, s * 0.07));
        face.addRect(QRectF(c.x() + s * 0.02, c.y() + s * 0.0, s * 0.3, s * 0.07));
        face.addRect(QRectF(c.x() + s * 0.02, c.y() + s * 0.14, s * 0.2, s * 0.07));
        p.fillPath(face, brush);
    } else if (icon == QLatin1String("coins")) {
        // coinAt has colours of its own and takes no brush, so a disabled pair is shown by fading
        // it. The second coin is drawn later and overlaps the first.
        p.setOpacity(state == QLatin1String("Disabled") ? 0.5 : 1);
        coinAt(p, QRectF(c.x() - s * 0.46, c.y() - s * 0.12, s * 0.56, s * 0.56));
        coinAt(p, QRectF(c.x() - s * 0.1, c.y() - s * 0.46, s * 0.56, s * 0.56));
        p.setOpacity(1);
    }
}

void previewFrame(QPainter &p, const Entry &e, const PaintContext &)
{
    const QRectF r = full(e);
    // The opening is a fixed 400 by 225, centred on the canvas; as in avatarFrame, the wood takes
    // up whatever the entry has beyond that.
    const QRectF window(r.center().x() - 200, r.center().y() - 112.5, 400, 225);
    QPainterPath hole;
    hole.addRect(window);
    woodenFrame(p, roundedRect(r.adjusted(1, 1, -1, -1), 8), hole, r, 131, 1.15, 1.8);
    cornerOrnaments(p, r.adjusted(3, 3, -3, -3), 9, goldLight);
}

void credits(QPainter &p, const Entry &e, const PaintContext &ctx)
{
    const QRectF r = full(e);
    // The backdrop is another finished picture fetched through the context, as are the aces
    // further down. This is why needsOtherPictures lists the recipe.
    p.drawImage(r, ctx.picture(QStringLiteral("RImageBackgroundB")));
    parchmentPanel(p, QRectF(30, 22, 740, 360), 18, 151);
    const bool ru = e.lang == QLatin1String("RUS");
    const QStringList captions = ru
        ? QStringList{ QStringLiteral("Игра"), QStringLiteral("Версия"), QStringLiteral("Автор") }
        : QStringList{ QStringLiteral("Game"), QStringLiteral("Version"), QStringLiteral("Author") };
    // The rows are 37 apart, at 62, 99 and 136. The captions are set to the right and end at x =
    // 355, and the space beside them is left blank here.
    for (int i = 0; i < 3; ++i)
        drawText(p, QRectF(210, 62 + 37 * i, 145, 36), captions[i] + QLatin1Char(':'), marck(26),
            InkOnParchment, Qt::AlignRight | Qt::AlignVCenter, false, inkRed);
    // The Russian word gets a box 15 units wider, so its right end lies at 370 instead of 355.
    drawText(p, QRectF(210, 212, ru ? 160 : 145, 36),
        ru ? QStringLiteral("Лицензия:") : QStringLiteral("Licence:"), marck(26), InkOnParchment,
        Qt::AlignRight | Qt::AlignVCenter, false, inkRed);
    // A fan of the four aces at the left.
    p.save();
    for (int s = 0; s < 4; ++s) {
        // Rank 14 is the ace, as in elementFor.
        const QImage face = ctx.picture(CResourceNames::cardFace(s, 14));
        p.save();
        // The fan turns about a point 43 units below the cards' lower edge: the cards span -135 to
        // -43 from it. The angles are -24, -8, 8 and 24 degrees, even to both sides, and later
        // cards lie over earlier ones.
        p.translate(150, 300);
        p.rotate(-24 + s * 16);
        p.drawImage(QRectF(-30, -135, 60, 92), face);
        p.restore();
    }
    p.restore();
    p.setPen(QPen(QColor(140, 90, 30, 150), 1));
    p.drawLine(QPointF(250, 282), QPointF(550, 282));
    p.drawLine(QPointF(250, 322), QPointF(550, 322));
}

// The table from recipe to painter, built on the first call and shared afterwards; C++ makes that
// first construction happen once even if several threads arrive together. A new drawing function
// needs a row here, wrapped in onCanvas unless it returns an image itself.
const QHash<QString, Painter> &painters()
{
    static const QHash<QString, Painter> table{
        { QStringLiteral("preloader"), onCanvas(preloader) },
        { QStringLiteral("noavatar"), onCanvas(noAvatar) },
        { QStringLiteral("avatarframe"), onCanvas(avatarFrame) },
        { QStringLiteral("npcmark"), onCanvas(npcMark) },
        { QStringLiteral("checkin"), onCanvas(checkIn) },
        { QStringLiteral("card"), paintCardFace },
        { QStringLiteral("cardback"), onCanvas(drawCardBack) },
        { QStringLiteral("cardshadow"), onCanvas(cardShadow) },
        { QStringLiteral("shuffling"), onCanvas(drawShuffling) },
        { QStringLiteral("background"), onCanvas(background) },
        { QStringLiteral("desktop"), onCanvas(desktop) },
        { QStringLiteral("statusscroll"), onCanvas(statusScroll) },
        { QStringLiteral("suit"), onCanvas(suitMedal) },
        { QStringLiteral("label"), onCanvas(label) },
        { QStringLiteral("button"), onCanvas(button) },
        { QStringLiteral("plate"), onCanvas(plate) },
        { QStringLiteral("suitbg"), onCanvas(suitBackground) },
        { QStringLiteral("suitbutton"), onCanvas(suitButton) },
        { QStringLiteral("dialog"), onCanvas(dialogBackground) },
        { QStringLiteral("title"), onCanvas(title) },
        { QStringLiteral("heading"), onCanvas(heading) },
        { QStringLiteral("arrow"), onCanvas(arrow) },
        { QStringLiteral("www"), onCanvas(wwwButton) },
        { QStringLiteral("checkbox"), onCanvas(checkBox) },
        { QStringLiteral("radio"), onCanvas(radio) },
        { QStringLiteral("vacancy"), onCanvas(vacancy) },
        { QStringLiteral("coin"), onCanvas(coin) },
        { QStringLiteral("messagebox"), onCanvas(messageBox) },
        { QStringLiteral("message"), onCanvas(message) },
        { QStringLiteral("chatsend"), onCanvas(chatSend) },
        { QStringLiteral("chatclose"), onCanvas(chatClose) },
        { QStringLiteral("notice"), onCanvas(notice) },
        { QStringLiteral("bookbg"), paintBookBackground },
        { QStringLiteral("page"), paintBookPage },
        { QStringLiteral("credits"), onCanvas(credits) },
        { QStringLiteral("welcome"), onCanvas(welcome) },
        { QStringLiteral("flashlight"), onCanvas(flashLight) },
        { QStringLiteral("menubg"), onCanvas(menuBackground) },
        { QStringLiteral("menuitem"), onCanvas(menuItem) },
        { QStringLiteral("topmenubg"), onCanvas(topMenuBackground) },
        { QStringLiteral("topmenuitem"), onCanvas(topMenuItem) },
        { QStringLiteral("prompt"), onCanvas(prompt) },
        { QStringLiteral("note"), onCanvas(note) },
        { QStringLiteral("previewframe"), onCanvas(previewFrame) },
        { QStringLiteral("iconbutton"), onCanvas(iconButton) },
    };
    return table;
}

} // namespace

// Names the recipes that depend on pictures of other entries. Shuffling uses a card back, credits
// a background and the four aces, and the painters of those do not ask for further pictures
// themselves. A painter that starts to call ctx.picture must have its recipe added here.
bool needsOtherPictures(const Entry &e)
{
    return e.recipe == QLatin1String("page") || e.recipe == QLatin1String("shuffling")
        || e.recipe == QLatin1String("credits");
}

// Paints one entry. A null image means failure: the recipe is not in the table, or the painter
// could not do its work, as paintCardFace when the deck or the card is missing. Callers have to
// check for it.
QImage paintPicture(const Entry &e, const PaintContext &ctx)
{
    const auto it = painters().find(e.recipe);
    if (it == painters().end())
        return {};
    // A null image from the painter passes through the conversion below and stays null.
    QImage img = it.value()(e, ctx);
    // Stored straight (not premultiplied), as PNG keeps it.
    return img.convertToFormat(QImage::Format_ARGB32);
}
