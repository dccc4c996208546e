// Portraits of the eight computer opponents: painted characters, one per roster entry.
#include "Painters.h"
#include "Style.h"

#include <QDir>
#include <QtMath>

using namespace Style;

namespace {

// A portrait's settings. The numeric codes select branches in paintAvatar(); an unlisted collar,
// mouth or hat falls into that switch's default, while an unlisted hair style leaves the front
// hair empty.
struct Character
{
    // Used as the centre and rim of a radial background, not as top and bottom.
    QColor bgTop, bgBottom;
    QColor skin, hair, clothes, accent;
    // Only the value 2 changes the picture: it adds forehead lines and, for men, thicker brows.
    int age; // 0 young, 1 middle, 2 old
    bool female;
    int hairStyle; // 0 bun, 1 short, 2 curls, 3 updo, 4 messy, 5 bald, 6 swept
    int hat; // 0 none, 1 headscarf, 2 captain, 3 flat cap, 4 tiara, 5 student cap
    bool glasses, beard, moustache;
    int mouth; // 0 smile, 1 grin, 2 closed line, 3 laugh, 4 small smile
    int collar; // 0 plain, 1 bow tie, 2 pearls, 3 scarf, 4 vest, 5 coat with buttons
};

// Matched to the roster: Granny Agatha, Captain Thunder, Professor Fox, Merry Martha,
// Silent Tikhon, Countess Vera, Student Fedya, Grandpa Miron.
const Character CHARACTERS[8] = {
    { QColor(0x8a, 0x3a, 0x2a), QColor(0x3a, 0x12, 0x0c), QColor(0xf0, 0xc8, 0xa8), QColor(0xd8, 0xd8, 0xd4),
        QColor(0x6a, 0x4a, 0x7a), QColor(0xc8, 0x28, 0x28), 2, true, 0, 1, true, false, false, 0, 0 },
    { QColor(0x2a, 0x5a, 0x8a), QColor(0x0c, 0x1e, 0x3a), QColor(0xd8, 0xa0, 0x78), QColor(0xf0, 0xf0, 0xec),
        QColor(0x1a, 0x24, 0x4a), QColor(0xe0, 0xb0, 0x40), 2, false, 1, 2, false, true, true, 2, 5 },
    { QColor(0x6a, 0x7a, 0x3a), QColor(0x22, 0x2a, 0x10), QColor(0xf2, 0xd0, 0xb0), QColor(0xc8, 0x5a, 0x1e),
        QColor(0x7a, 0x5a, 0x3a), QColor(0x8a, 0x14, 0x1e), 1, false, 6, 0, true, true, false, 4, 1 },
    { QColor(0xe0, 0x9a, 0x3a), QColor(0x7a, 0x3a, 0x0c), QColor(0xf6, 0xd2, 0xb8), QColor(0xb8, 0x4a, 0x18),
        QColor(0x2a, 0x7a, 0x4a), QColor(0xf0, 0x6a, 0x8a), 0, true, 2, 0, false, false, false, 3, 0 },
    { QColor(0x5a, 0x5a, 0x62), QColor(0x1e, 0x1e, 0x24), QColor(0xe0, 0xb8, 0x98), QColor(0x3a, 0x2a, 0x1e),
        QColor(0x4a, 0x4e, 0x52), QColor(0x8a, 0x8a, 0x8a), 1, false, 1, 3, false, true, true, 2, 0 },
    { QColor(0x6a, 0x2a, 0x7a), QColor(0x22, 0x08, 0x2a), QColor(0xf6, 0xdc, 0xcc), QColor(0x22, 0x16, 0x12),
        QColor(0x4a, 0x12, 0x5a), QColor(0xf0, 0xe8, 0xe0), 1, true, 3, 4, false, false, false, 4, 2 },
    { QColor(0x2a, 0x8a, 0x7a), QColor(0x0c, 0x32, 0x2c), QColor(0xf4, 0xd0, 0xae), QColor(0x6a, 0x42, 0x1e),
        QColor(0x2a, 0x3a, 0x6a), QColor(0xd0, 0x3a, 0x2a), 0, false, 4, 5, false, false, false, 1, 3 },
    { QColor(0x8a, 0x6a, 0x3a), QColor(0x32, 0x22, 0x0c), QColor(0xe8, 0xba, 0x96), QColor(0xf4, 0xf4, 0xf0),
        QColor(0x5a, 0x3a, 0x22), QColor(0xc0, 0x9a, 0x3a), 2, false, 5, 0, false, false, true, 0, 4 },
};

// Leaves the painter without a pen and with this brush set, so code that strokes a line afterwards
// has to set its pen again, and usually its brush.
void ellipse(QPainter &p, const QPointF &c, qreal rx, qreal ry, const QBrush &b)
{
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    p.drawEllipse(c, rx, ry);
}

// Adds a closed triangle to an existing path, so several can be filled in one call, as the two
// wings of the bow tie are.
void addTriangle(QPainterPath &path, const QPointF &a, const QPointF &b, const QPointF &c)
{
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
}

// Filling a path with an explicit brush leaves the painter's current pen and brush as they were.
void fillTriangle(QPainter &p, const QPointF &a, const QPointF &b, const QPointF &c, const QBrush &brush)
{
    QPainterPath t;
    addTriangle(t, a, b, c);
    p.fillPath(t, brush);
}

// A mouth's curve from corner to corner, pulled down to lowY under its centre.
QPainterPath mouthCurve(qreal cx, qreal halfWidth, qreal cornerY, qreal lowY)
{
    // lowY is the control point, and the curve reaches only halfway to it. Corners at -0.5 with
    // lowY at 4 put the lowest point at 1.75.
    QPainterPath m;
    m.moveTo(cx - halfWidth, cornerY);
    m.quadTo(cx, lowY, cx + halfWidth, cornerY);
    return m;
}

// Paints from back to front, so the order of the steps decides what covers what: clothes, neck and
// collar, back hair, face, front hair, features, then headwear. Moving a step changes the
// overlaps.
QImage paintAvatar(int index)
{
    // The order of the table matters beyond this lookup, because a few details are tied to an
    // index below: 0 has gold glasses, 2 a raised brow and goatee, 3 a flower and 6 freckles.
    const Character &ch = CHARACTERS[qBound(0, index, 7)];
    QImage img = canvas(QSize(75, 100));
    QPainter p;
    beginPainter(p, img);
    const QRectF r(0, 0, 75, 100);
    QRadialGradient bg(QPointF(37, 36), 70);
    bg.setColorAt(0, ch.bgTop);
    bg.setColorAt(1, ch.bgBottom);
    p.fillRect(r, bg);
    // Faint suit pattern behind the sitter.
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows, with the middle row shifted by 10. Mark 5 sits in column 1
        // of row 1, at 38, 32. As there are four columns, i % 4 gives each column a single suit.
        const QPointF at(8 + (i % 4) * 20 + ((i / 4) % 2) * 10, 10 + (i / 4) * 22);
        p.fillPath(suitPath(i % 4, QRectF(at.x() - 4, at.y() - 4, 8, 8)), QColor(255, 255, 255, 14));
    }
    // The sitter a little larger than life-size in the frame, anchored at the bottom edge.
    p.translate(37.5, 100);
    // With the two translations around it, this enlarges about the point 37.5, 100, which stays
    // put. The head's centre at y = 44 ends up at 38.4. Coordinates below are those before the
    // enlargement.
    p.scale(1.1, 1.1);
    p.translate(-37.5, -100);
    // Face, hair and hats are placed relative to this point. The body, neck and collars use fixed
    // coordinates, so moving the head alone would detach it from them.
    const QPointF head(37.5, 44);
    // Half the head's width and height in the formulas below; the crown is at y = 24 and the chin
    // at 64.
    const qreal hw = ch.female ? 15.5 : 16.5, hh = 20;
    // A factor of 118 divides the colour's brightness by 1.18.
    const QColor skinShade = ch.skin.darker(118);

    // Shoulders and clothes.
    QPainterPath body;
    // The shoulders run past the lower corners of the neck and fill almost the full width at the
    // bottom edge.
    body.moveTo(2, 100);
    body.cubicTo(4, 76, 20, 70, 37.5, 70);
    body.cubicTo(55, 70, 71, 76, 73, 100);
    body.closeSubpath();
    QLinearGradient cg(0, 70, 0, 100);
    cg.setColorAt(0, ch.clothes.lighter(125));
    cg.setColorAt(1, ch.clothes.darker(130));
    p.fillPath(body, cg);
    // Neck.
    QPainterPath neck;
    // Reaches from 56 to 74, so its top is hidden by the chin at 64 and its foot overlaps the
    // shoulders, which start at 70. No gap shows at either end.
    neck.addRoundedRect(QRectF(31, 56, 13, 18), 4, 4);
    p.fillPath(neck, skinShade);
    // Collar details.
    switch (ch.collar) {
    case 1: { // shirt and bow tie
        fillTriangle(p, QPointF(30, 71), QPointF(37.5, 84), QPointF(45, 71), QColor(0xf4, 0xf0, 0xe6));
        // The wings meet at one point, and the knot is drawn afterwards to cover that join.
        QPainterPath bow;
        addTriangle(bow, QPointF(37.5, 75), QPointF(30, 71.5), QPointF(30, 78.5));
        addTriangle(bow, QPointF(37.5, 75), QPointF(45, 71.5), QPointF(45, 78.5));
        p.fillPath(bow, ch.accent);
        ellipse(p, QPointF(37.5, 75), 1.8, 1.8, ch.accent.darker(130));
        break;
    }
    case 2: // pearls
        for (int i = 0; i < 11; ++i) {
            // Eleven pearls need ten steps, from 0.15 to 0.85 of a half turn. The middle one, i =
            // 5, hangs lowest at 37.5, 76.
            const qreal a = M_PI * (0.15 + 0.7 * i / 10.0);
            ellipse(p, QPointF(37.5 - qCos(a) * 11, 69 + qSin(a) * 7), 1.6, 1.6, QColor(0xf8, 0xf4, 0xec));
        }
        break;
    case 3: { // scarf
        QPainterPath scarf;
        scarf.addRoundedRect(QRectF(24, 67, 27, 8), 4, 4);
        scarf.addRoundedRect(QRectF(40, 72, 7, 20), 3, 3);
        p.fillPath(scarf, ch.accent);
        p.setPen(QPen(ch.accent.lighter(150), 1.2));
        p.drawLine(QPointF(41, 80), QPointF(46, 80));
        p.drawLine(QPointF(41, 85), QPointF(46, 85));
        break;
    }
    case 4: { // waistcoat over a shirt
        fillTriangle(p, QPointF(29, 71), QPointF(37.5, 100), QPointF(46, 71), QColor(0xf0, 0xea, 0xdc));
        // Three buttons down the middle at y = 86, 91 and 96.
        for (int i = 0; i < 3; ++i)
            ellipse(p, QPointF(37.5, 86 + i * 5), 1.2, 1.2, ch.accent);
        break;
    }
    case 5: { // sea coat with brass buttons
        fillTriangle(p, QPointF(28, 72), QPointF(37.5, 86), QPointF(47, 72), QColor(0xf2, 0xf2, 0xee));
        // Two columns of three buttons, at the same heights on either side of the shirt.
        for (int i = 0; i < 3; ++i) {
            ellipse(p, QPointF(27, 84 + i * 6), 1.6, 1.6, ch.accent);
            ellipse(p, QPointF(48, 84 + i * 6), 1.6, 1.6, ch.accent);
        }
        break;
    }
    default: {
        QPainterPath v;
        v.moveTo(30, 71);
        v.quadTo(37.5, 80, 45, 71);
        p.setPen(QPen(ch.clothes.darker(150), 1.2));
        // drawPath() would also fill the curve with the current brush, so the brush is switched
        // off to leave a bare neckline.
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        break;
    }
    }

    // Hair behind the head.
    if (ch.hairStyle == 2) {
        for (int i = 0; i < 14; ++i) {
            // The angle runs from 171 to 369 degrees. With y pointing down, that is an arc over
            // the top of the head from one side to the other. The shade cycles through three steps
            // so neighbouring curls stay distinct.
            const qreal a = M_PI * (0.95 + 1.1 * i / 13.0);
            ellipse(
                p, head + QPointF(qCos(a) * 19, qSin(a) * 20 + 6), 7, 7, ch.hair.darker(110 + (i % 3) * 8));
        }
        ellipse(p, head + QPointF(-17, 14), 6, 8, ch.hair);
        ellipse(p, head + QPointF(17, 14), 6, 8, ch.hair);
    } else if (ch.hairStyle == 0 && ch.hat != 1) {
        ellipse(p, head + QPointF(0, -20), 9, 7, ch.hair.darker(110));
    } else if (ch.hairStyle == 3) {
        ellipse(p, head + QPointF(0, -22), 12, 9, ch.hair);
    }

    // Ears and head.
    ellipse(p, head + QPointF(-hw + 0.5, 2), 3.2, 5, skinShade);
    ellipse(p, head + QPointF(hw - 0.5, 2), 3.2, 5, skinShade);
    // The gradient's centre is up and to the left of the face's, which makes the light seem to
    // come from there.
    QRadialGradient sg(head - QPointF(5, 6), hh * 1.4);
    sg.setColorAt(0, ch.skin.lighter(108));
    sg.setColorAt(1, skinShade);
    QPainterPath face;
    // Two mirrored curves, crown to chin and back. They don't reach their control points: the
    // sides come out at about 0.79 of hw, or 13 units for a hw of 16.5.
    face.moveTo(head.x(), head.y() - hh);
    face.cubicTo(
        head.x() + hw * 1.1, head.y() - hh, head.x() + hw, head.y() + hh * 0.55, head.x(), head.y() + hh);
    face.cubicTo(
        head.x() - hw, head.y() + hh * 0.55, head.x() - hw * 1.1, head.y() - hh, head.x(), head.y() - hh);
    p.fillPath(face, sg);
    // Rosy cheeks.
    QColor blush(230, 110, 110, ch.female ? 70 : 40);
    ellipse(p, head + QPointF(-9, 7), 4, 2.6, blush);
    ellipse(p, head + QPointF(9, 7), 4, 2.6, blush);
    // Age lines.
    if (ch.age == 2) {
        p.setPen(QPen(skinShade.darker(115), 0.6));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock. Starting
        // at 20 and sweeping 140 degrees draws the top of the ellipse, a shallow forehead line.
        p.drawArc(QRectF(head.x() - 8, head.y() - 15, 16, 6), 20 * 16, 140 * 16);
        p.drawArc(QRectF(head.x() - 6, head.y() - 12, 12, 4), 20 * 16, 140 * 16);
    }

    // Hair in front.
    QPainterPath hairFront;
    // Each style only builds the path; it is filled once after the switch in the hair colour.
    switch (ch.hairStyle) {
    case 0:
    case 3: // parted, combed back
        hairFront.moveTo(head.x() - hw - 1, head.y() + 2);
        hairFront.cubicTo(head.x() - hw - 2, head.y() - hh - 4, head.x() + hw + 2, head.y() - hh - 4,
            head.x() + hw + 1, head.y() + 2);
        hairFront.cubicTo(
            head.x() + hw - 2, head.y() - 9, head.x() + 3, head.y() - 15, head.x(), head.y() - 14);
        hairFront.cubicTo(
            head.x() - 3, head.y() - 15, head.x() - hw + 2, head.y() - 9, head.x() - hw - 1, head.y() + 2);
        break;
    case 1: // short
        hairFront.moveTo(head.x() - hw, head.y() - 2);
        hairFront.cubicTo(head.x() - hw - 1, head.y() - hh - 5, head.x() + hw + 1, head.y() - hh - 5,
            head.x() + hw, head.y() - 2);
        hairFront.lineTo(head.x() + hw - 2, head.y() - 8);
        hairFront.cubicTo(
            head.x() + 5, head.y() - 14, head.x() - 5, head.y() - 14, head.x() - hw + 2, head.y() - 8);
        hairFront.closeSubpath();
        break;
    case 2: // curls over the brow
        for (int i = 0; i < 6; ++i)
            hairFront.addEllipse(head + QPointF(-12 + i * 4.8, -16 + (i % 2) * 2), 5, 5);
        break;
    case 4: // messy
        hairFront.moveTo(head.x() - hw - 1, head.y() - 1);
        // Nine pairs of points from one side to the other. Odd ones rise 5 units higher, and the
        // point after each drops back near the brow, which makes the uneven spikes.
        for (int i = 0; i <= 8; ++i) {
            const qreal x = head.x() - hw + i * (2 * hw / 8);
            hairFront.lineTo(x, head.y() - hh - 3 - (i % 2 ? 5 : 0));
            hairFront.lineTo(x + hw / 8, head.y() - 12 - (i % 3));
        }
        hairFront.lineTo(head.x() + hw + 1, head.y() - 1);
        hairFront.closeSubpath();
        break;
    case 5: // bald with grey tufts over the ears
        // Offsets multiplied by side mirror one tuft onto the other ear, so a change to the shape
        // applies to both.
        for (int side : { -1, 1 }) {
            QPainterPath tuft;
            const qreal x = head.x() + side * (hw - 1);
            tuft.moveTo(x, head.y() - 10);
            tuft.quadTo(x + side * 6, head.y() - 8, x + side * 5, head.y() - 1);
            tuft.quadTo(x + side * 7, head.y() + 2, x + side * 3, head.y() + 6);
            tuft.quadTo(x - side * 1, head.y() + 1, x - side * 1.5, head.y() - 4);
            tuft.closeSubpath();
            hairFront.addPath(tuft);
        }
        break;
    case 6: // swept to the side
        hairFront.moveTo(head.x() - hw - 1, head.y() - 1);
        hairFront.cubicTo(head.x() - hw - 3, head.y() - hh - 6, head.x() + hw + 4, head.y() - hh - 4,
            head.x() + hw + 1, head.y() - 1);
        hairFront.cubicTo(
            head.x() + hw - 3, head.y() - 12, head.x() - 2, head.y() - 10, head.x() - hw + 3, head.y() - 13);
        hairFront.closeSubpath();
        break;
    }
    p.fillPath(hairFront, ch.hair);
    // Drawn after the hair fill and half transparent, so the skin shows through the highlight.
    if (ch.hairStyle == 5) {
        // Shine on the scalp.
        ellipse(p, head + QPointF(-4, -14), 5, 2.5, QColor(255, 255, 255, 60));
    }

    // Eyes and brows.
    const qreal eyeY = head.y() - 2;
    for (int side : { -1, 1 }) {
        const QPointF e(head.x() + side * 6.5, eyeY);
        // A laughing face has its eyes shut, drawn as a single upward arc without white or iris.
        if (ch.mouth == 3) {
            p.setPen(QPen(QColor(0x2a, 0x18, 0x10), 1.1, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(e.x() - 3, e.y() - 2, 6, 4), 20 * 16, 140 * 16);
        } else {
            ellipse(p, e, 3.0, 2.2, QColor(0xfc, 0xfa, 0xf4));
            // The iris and the highlight are shifted the same way in both eyes rather than
            // mirrored, so the two look in one direction.
            ellipse(p, e + QPointF(0.3, 0.2), 1.5, 1.6,
                ch.female ? QColor(0x3a, 0x6a, 0x3a) : QColor(0x3a, 0x2a, 0x1a));
            ellipse(p, e + QPointF(0.8, -0.4), 0.5, 0.5, Qt::white);
            p.setPen(QPen(QColor(0x2a, 0x18, 0x10, 200), 0.6));
            p.setBrush(Qt::NoBrush);
            // From 0 through 180 degrees is the upper half of the ellipse, the lid line.
            p.drawArc(QRectF(e.x() - 3, e.y() - 2.2, 6, 4.4), 0, 180 * 16);
        }
        // Hair with a lightness above 200 would give brows too pale to read on skin, so those
        // sitters get a fixed grey. Hair of 0xd8, 0xd8, 0xd4 has a lightness of 214 and takes that
        // branch.
        QColor brow = ch.hair.lightness() > 200 ? QColor(0xb0, 0xb0, 0xa8) : ch.hair.darker(130);
        p.setPen(QPen(brow, ch.age == 2 && !ch.female ? 2.0 : 1.2, Qt::SolidLine, Qt::RoundCap));
        // Smaller y is higher, so -1.5 raises the brow, and only on the viewer's left.
        const qreal lift = (index == 2) ? (side < 0 ? -1.5 : 0) : 0; // the professor raises one brow
        // Runs from the inner end to the outer one. Normally the outer end is half a unit higher;
        // with a closed mouth it drops to 4.2 above the eye, below the inner end at 4.5, for a
        // sterner look.
        p.drawLine(QPointF(e.x() - side * 3.5, e.y() - 4.5 + lift),
            QPointF(e.x() + side * 3.2, e.y() - 5 + lift - (ch.mouth == 2 ? -0.8 : 0)));
    }
    // Nose.
    p.setPen(QPen(skinShade.darker(120), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath nose;
    // The curve bulges to one side only, which suggests a head turned slightly.
    nose.moveTo(head.x() + 0.5, eyeY + 2);
    nose.quadTo(head.x() + 2.5, eyeY + 8, head.x() - 1.2, eyeY + 8.5);
    p.drawPath(nose);
    // Odd dots go right and even ones left, each a unit further out than the last, from 5 to 11
    // units off the centre.
    if (index == 6) // freckles for the student
        for (int i = 0; i < 7; ++i)
            ellipse(p, QPointF(head.x() + (i % 2 ? 1 : -1) * (5 + i), eyeY + 6 + (i % 3)), 0.5, 0.5,
                QColor(0xa0, 0x60, 0x30, 160));

    // Moustache and beard.
    if (ch.beard) {
        QPainterPath beard;
        // The lower edge reaches y + 20, level with the chin, and the upper edge dips to about y +
        // 9.5. The mouth at y + 11 lies inside that area, so the beard has to be painted before
        // it.
        beard.moveTo(head.x() - hw + 1, head.y() + 2);
        beard.cubicTo(head.x() - hw, head.y() + hh + 6, head.x() + hw, head.y() + hh + 6, head.x() + hw - 1,
            head.y() + 2);
        beard.cubicTo(
            head.x() + 8, head.y() + 12, head.x() - 8, head.y() + 12, head.x() - hw + 1, head.y() + 2);
        if (index == 2) { // a neat pointed goatee
            // An empty path replaces the full beard; only the goatee is filled, in the same
            // colour.
            beard = QPainterPath();
            beard.moveTo(head.x() - 5, head.y() + 14);
            beard.quadTo(head.x(), head.y() + 16, head.x() + 5, head.y() + 14);
            beard.quadTo(head.x() + 3, head.y() + 22, head.x(), head.y() + 26);
            beard.quadTo(head.x() - 3, head.y() + 22, head.x() - 5, head.y() + 14);
        }
        // The same lightness test as for the brows picks a slightly warm white, which sets the
        // beard apart from pale hair.
        p.fillPath(beard, ch.hair.lightness() > 200 ? QColor(0xe8, 0xe8, 0xe4) : ch.hair.darker(105));
    }
    const qreal mouthY = head.y() + 11;
    switch (ch.mouth) {
    case 0:
        p.setPen(QPen(QColor(0x8a, 0x2a, 0x2a), 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(mouthCurve(head.x(), 5, mouthY - 0.5, mouthY + 4));
        break;
    case 1:
    // Grin and laugh share the open mouth; the shut eyes above are what tell them apart.
    case 3: {
        QPainterPath m = mouthCurve(head.x(), 6, mouthY - 1, mouthY + 7);
        m.closeSubpath();
        p.fillPath(m, QColor(0x7a, 0x1a, 0x1a));
        QPainterPath teeth;
        // The upper edge is straight and the lower one sags to about mouthY + 0.7, well above the
        // bottom of the open mouth at mouthY + 3.
        teeth.moveTo(head.x() - 5, mouthY - 0.6);
        teeth.lineTo(head.x() + 5, mouthY - 0.6);
        teeth.quadTo(head.x(), mouthY + 2, head.x() - 5, mouthY - 0.6);
        p.fillPath(teeth, Qt::white);
        break;
    }
    case 2:
        p.setPen(QPen(QColor(0x6a, 0x3a, 0x2a), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(head.x() - 4, mouthY), QPointF(head.x() + 4, mouthY));
        break;
    default:
        p.setPen(QPen(QColor(0xa0, 0x30, 0x3a), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(mouthCurve(head.x(), 3.5, mouthY, mouthY + 2.5));
        break;
    }
    // Comes after the mouth so that it overlaps the upper lip. Its second half repeats the first
    // with the x offsets mirrored.
    if (ch.moustache) {
        QPainterPath mo;
        mo.moveTo(head.x(), mouthY - 3);
        mo.cubicTo(head.x() - 4, mouthY - 5, head.x() - 9, mouthY - 3, head.x() - 10, mouthY + 1);
        mo.cubicTo(head.x() - 6, mouthY - 1, head.x() - 3, mouthY - 1, head.x(), mouthY - 1);
        mo.cubicTo(head.x() + 3, mouthY - 1, head.x() + 6, mouthY - 1, head.x() + 10, mouthY + 1);
        mo.cubicTo(head.x() + 9, mouthY - 3, head.x() + 4, mouthY - 5, head.x(), mouthY - 3);
        p.fillPath(mo, ch.hair.lightness() > 200 ? QColor(0xf4, 0xf4, 0xf0) : ch.hair.darker(120));
    }
    if (ch.glasses) {
        p.setPen(QPen(index == 0 ? QColor(0xc0, 0x9a, 0x3a) : QColor(0x2a, 0x1a, 0x10), 1.1));
        // The faint white fill tints the lenses but leaves the eyes beneath visible.
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawEllipse(QPointF(head.x() - 6.5, eyeY), 4.6, 4.0);
        p.drawEllipse(QPointF(head.x() + 6.5, eyeY), 4.6, 4.0);
        // The bridge ends 2 units from the centre, where the inner rims stand at 6.5 - 4.6 = 1.9,
        // so it meets both lenses.
        p.drawLine(QPointF(head.x() - 2, eyeY - 0.5), QPointF(head.x() + 2, eyeY - 0.5));
    }

    // Headwear.
    switch (ch.hat) {
    case 1: { // headscarf with dots
        QPainterPath scarf;
        scarf.moveTo(head.x() - hw - 3, head.y() + 6);
        scarf.cubicTo(head.x() - hw - 5, head.y() - hh - 9, head.x() + hw + 5, head.y() - hh - 9,
            head.x() + hw + 3, head.y() + 6);
        scarf.cubicTo(head.x() + hw - 2, head.y() - 8, head.x() + 6, head.y() - 16, head.x(), head.y() - 16);
        scarf.cubicTo(
            head.x() - 6, head.y() - 16, head.x() - hw + 2, head.y() - 8, head.x() - hw - 3, head.y() + 6);
        p.fillPath(scarf, ch.accent);
        // The dots are clipped to the scarf's outline. The saved state must be restored before the
        // knot is drawn, since the knot lies outside that outline, and before the final light,
        // which covers the whole picture.
        p.save();
        p.setClipPath(scarf);
        // Six columns by five rows, with odd rows shifted by 4 to stagger them. Dot 8 is in column
        // 2 of row 1 and lands exactly on the head's centre line.
        for (int i = 0; i < 30; ++i)
            ellipse(p, QPointF(head.x() - 20 + (i % 6) * 8 + (i / 6 % 2) * 4, head.y() - 28 + (i / 6) * 6),
                1.2, 1.2, QColor(255, 255, 255, 200));
        p.restore();
        fillTriangle(p, QPointF(head.x() + hw, head.y() + 4), QPointF(head.x() + hw + 9, head.y() + 16),
            QPointF(head.x() + hw + 2, head.y() + 17), ch.accent.darker(115));
        break;
    }
    case 2: { // captain's cap
        QPainterPath crown;
        // Crown, band and peak are laid down in that order, each covering the lower edge of the
        // one before.
        crown.moveTo(head.x() - hw - 3, head.y() - 12);
        crown.cubicTo(head.x() - hw - 6, head.y() - hh - 14, head.x() + hw + 6, head.y() - hh - 14,
            head.x() + hw + 3, head.y() - 12);
        crown.closeSubpath();
        p.fillPath(crown, QColor(0xf2, 0xf2, 0xee));
        QPainterPath band;
        band.addRoundedRect(QRectF(head.x() - hw - 3, head.y() - 17, 2 * hw + 6, 6), 2, 2);
        p.fillPath(band, QColor(0x14, 0x1a, 0x36));
        QPainterPath peak;
        peak.moveTo(head.x() - hw, head.y() - 11);
        peak.quadTo(head.x(), head.y() - 4, head.x() + hw, head.y() - 11);
        peak.closeSubpath();
        p.fillPath(peak, QColor(0x0a, 0x0a, 0x14));
        // Gold anchor badge.
        p.setPen(QPen(ch.accent, 1.1, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The badge spans roughly y - 27 to y - 20, between the top of the crown near y - 28.5 and
        // the band at y - 17.
        const QPointF a(head.x(), head.y() - 24);
        p.drawLine(a + QPointF(0, -3), a + QPointF(0, 3));
        // Sweeps the lower half of the ellipse, which forms the anchor's hooks.
        p.drawArc(QRectF(a.x() - 3, a.y() - 1, 6, 5), 180 * 16, 180 * 16);
        p.drawLine(a + QPointF(-2, -1.5), a + QPointF(2, -1.5));
        break;
    }
    case 3: { // flat cap
        QPainterPath cap;
        cap.moveTo(head.x() - hw - 2, head.y() - 9);
        // The right-hand control point lies 8 units past the head and the left one only 2, so the
        // cap leans to the right.
        cap.cubicTo(head.x() - hw - 2, head.y() - hh - 10, head.x() + hw + 8, head.y() - hh - 8,
            head.x() + hw + 4, head.y() - 9);
        cap.quadTo(head.x() + 4, head.y() - 5, head.x() - hw - 2, head.y() - 9);
        p.fillPath(cap, QColor(0x5a, 0x52, 0x48));
        p.setPen(QPen(QColor(0x3a, 0x34, 0x2e), 0.7));
        p.drawLine(QPointF(head.x() - 10, head.y() - 20), QPointF(head.x() + 12, head.y() - 18));
        break;
    }
    case 4: { // tiara
        QPainterPath tiara;
        tiara.moveTo(head.x() - 10, head.y() - 19);
        // Five points spaced 5 units apart, each rising from the base line; the middle one is 5
        // units taller than the others.
        for (int i = 0; i <= 4; ++i) {
            const qreal x = head.x() - 10 + i * 5;
            tiara.lineTo(x, head.y() - 19);
            tiara.lineTo(x + 2.5, head.y() - (i == 2 ? 29 : 24));
        }
        tiara.lineTo(head.x() + 10, head.y() - 19);
        tiara.lineTo(head.x() + 10, head.y() - 17);
        tiara.lineTo(head.x() - 10, head.y() - 17);
        tiara.closeSubpath();
        p.fillPath(tiara, gold);
        ellipse(p, QPointF(head.x() + 0.5, head.y() - 24), 1.6, 1.6, QColor(0x9a, 0x2a, 0xc8));
        // Earrings.
        ellipse(p, head + QPointF(-hw + 0.5, 8), 1.5, 1.5, QColor(0xf8, 0xf4, 0xec));
        ellipse(p, head + QPointF(hw - 0.5, 8), 1.5, 1.5, QColor(0xf8, 0xf4, 0xec));
        break;
    }
    case 5: { // student cap
        QPainterPath cap;
        // Ends at y - 15, a little below where the peak's path begins, so cap and peak join
        // without a gap.
        cap.addRoundedRect(QRectF(head.x() - hw - 1, head.y() - hh - 4, 2 * hw + 2, 9), 3, 3);
        p.fillPath(cap, QColor(0x1e, 0x2a, 0x54));
        QPainterPath peak;
        peak.moveTo(head.x() - hw + 2, head.y() - hh + 5);
        peak.quadTo(head.x(), head.y() - hh + 11, head.x() + hw - 2, head.y() - hh + 5);
        peak.closeSubpath();
        p.fillPath(peak, QColor(0x0c, 0x10, 0x20));
        ellipse(p, QPointF(head.x(), head.y() - hh), 2, 1.6, gold);
        break;
    }
    default:
        break;
    }
    // Flower for Martha.
    if (index == 3) {
        const QPointF f(head.x() + 14, head.y() - 14);
        // 1.2566 radians is a fifth of a turn, which spaces five petals evenly. The centre is
        // drawn last, over their inner ends.
        for (int i = 0; i < 5; ++i)
            ellipse(p, f + QPointF(qCos(i * 1.2566) * 2.6, qSin(i * 1.2566) * 2.6), 2.2, 2.2, ch.accent);
        ellipse(p, f, 1.5, 1.5, QColor(0xf8, 0xe0, 0x40));
    }
    // Drops the enlargement used for the sitter. The reset clears any other scaling as well, so
    // the picture scale is set again for the 75 x 100 rectangle to fill the image.
    p.resetTransform();
    p.scale(CResourceNames::PICTURE_SCALE, CResourceNames::PICTURE_SCALE);
    // Soft light from above, darker edges.
    QRadialGradient light(QPointF(37, 30), 60);
    // Warm light at the centre fades to nothing at 0.7 of the radius, 42 units out, and then
    // darkens towards the rim.
    light.setColorAt(0, QColor(255, 240, 210, 25));
    light.setColorAt(0.7, QColor(0, 0, 0, 0));
    light.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(r, light);
    // Painting must be finished before the image is converted, because the returned picture is
    // made from its pixels at that moment.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A local static is initialised once even when several threads arrive together: the others wait
// until the list is complete. Callers share that list by reference, so it must stay unchanged.
const QList<QImage> &avatars()
{
    // The book pages are painted on many threads; the first of them paints the eight for all.
    static const QList<QImage> painted = [] {
        QList<QImage> list;
        // The position in the list is the sitter's index in the table, and writeAvatars() derives
        // the file number from it.
        for (int i = 0; i < 8; ++i)
            list << paintAvatar(i);
        return list;
    }();
    return painted;
}

// Returns the images only if every file was written. An empty list means failure, though files
// saved before the failing one stay on disk.
QList<QImage> writeAvatars(const QString &dir)
{
    // mkpath() also succeeds when the directory already exists, so repeated runs pass this check.
    if (!QDir().mkpath(dir))
        return {};
    const QList<QImage> &images = avatars();
    for (int i = 0; i < images.size(); ++i) {
        // File numbers start at 1 and are padded to two digits, so index 0 becomes npc01.png and
        // index 7 npc08.png.
        const QString path = QStringLiteral("%1/npc%2.png").arg(dir).arg(i + 1, 2, 10, QLatin1Char('0'));
        if (!images[i].save(path, "PNG"))
            return {};
    }
    return images;
}
