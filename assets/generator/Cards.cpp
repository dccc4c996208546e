// Card faces and backs from the SVG decks of kdegames-card-data-kf5, and the shuffling riffle.
#include "Painters.h"
#include "Style.h"

#include <QFile>
#include <QHash>
#include <QSvgRenderer>
#include <QtMath>
#include <memory>

using namespace Style;
using Entry = CResourceNames::Entry;

namespace {

// One renderer per deck and thread: QSvgRenderer is not shared between threads.
QSvgRenderer *deck(const PaintContext &ctx, const QString &relative)
{
    thread_local QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(relative);
    if (it == cache.end()) {
        auto r = std::make_shared<QSvgRenderer>(ctx.decksDir + QLatin1Char('/') + relative);
        it = cache.insert(relative, r);
    }
    return it.value()->isValid() ? it.value().get() : nullptr;
}

const QString PARIS = QStringLiteral("svg-gm-paris/paris.svgz");

QString elementFor(int suit, int rank)
{
    static const char *suits[] = { "spade", "club", "diamond", "heart" };
    // Court cards by name and the ace as the deck's "1"; the others by their number.
    static const char *high[] = { "jack", "queen", "king", "1" };
    const QString r = rank >= 11 && rank <= 14 ? QLatin1String(high[rank - 11]) : QString::number(rank);
    return r + QLatin1Char('_') + QLatin1String(suits[suit]);
}

// A back of our own, for a deck that is missing: a lattice in the given colours.
void drawnBack(QPainter &p, const QRectF &r, const QColor &a, const QColor &b, int pattern)
{
    QPainterPath card = roundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4.5);
    p.fillPath(card, QColor(0xfb, 0xf8, 0xf0));
    const QRectF inner = r.adjusted(4, 4, -4, -4);
    QPainterPath field = roundedRect(inner, 3);
    p.save();
    p.setClipPath(field);
    QLinearGradient g(inner.topLeft(), inner.bottomRight());
    g.setColorAt(0, a);
    g.setColorAt(1, a.darker(140));
    p.fillRect(inner, g);
    p.setPen(QPen(b, 0.8));
    if (pattern == 0) {
        for (qreal d = -inner.height(); d < inner.width() + inner.height(); d += 5) {
            p.drawLine(QPointF(inner.left() + d, inner.top()),
                QPointF(inner.left() + d - inner.height(), inner.bottom()));
            p.drawLine(QPointF(inner.left() + d - inner.height(), inner.top()),
                QPointF(inner.left() + d, inner.bottom()));
        }
    } else {
        for (qreal y = inner.top(); y < inner.bottom() + 8; y += 8)
            for (qreal x = inner.left(); x < inner.right() + 8; x += 8)
                p.drawEllipse(QPointF(x, y), 3.2, 3.2);
    }
    p.restore();
    p.setPen(QPen(b, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(field);
    p.drawRoundedRect(inner.adjusted(3, 3, -3, -3), 2, 2);
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.6));
    p.drawPath(card);
}

// Draws an element of a deck over r; false when the deck or the element is missing.
bool drawFromDeck(
    QPainter &p, const QRectF &r, const PaintContext &ctx, const QString &deckFile, const QString &id)
{
    QSvgRenderer *svg = deck(ctx, deckFile);
    if (!svg || !svg->elementExists(id))
        return false;
    svg->render(&p, id, r);
    return true;
}

} // namespace

QImage paintCardFace(const Entry &e, const PaintContext &ctx)
{
    QImage img = canvas(e.size);
    QPainter p;
    beginPainter(p, img);
    const QRectF r(QPointF(0, 0), QSizeF(e.size));
    const int suit = e.parts.value(0).toInt();
    const int rank = e.parts.value(1).toInt();
    if (!drawFromDeck(p, r, ctx, PARIS, elementFor(suit, rank)))
        return {};
    return img;
}

void drawCardBack(QPainter &p, const Entry &e, const PaintContext &ctx)
{
    const QRectF r(QPointF(0, 0), QSizeF(e.size));
    // Backs of decks that carry no product logo, in the order the options screen offers them.
    static const char *const decks[7] = {
        "svg-gm-paris/paris.svgz",
        "svg-jolly-royal/jolly-royal.svgz",
        "svg-dondorf/dondorf.svgz",
        "svg-xskat-french/french.svgz",
        "svg-ancient-egyptians/Ancient_Egyptians.svgz",
        "svg-standard/standard.svgz",
        "svg-oxygen-white/oxygen-white.svgz",
    };
    const int n = qBound(1, e.parts.value(0).toInt(), 7) - 1;
    if (!drawFromDeck(p, r, ctx, QLatin1String(decks[n]), QStringLiteral("back")))
        drawnBack(p, r, n % 2 ? QColor(0x1c, 0x3e, 0x7a) : QColor(0x8a, 0x14, 0x1e), QColor(0xf0, 0xd8, 0x90),
            n % 2);
}

void drawShuffling(QPainter &p, const Entry &e, const PaintContext &ctx)
{
    const QImage back = ctx.picture(CResourceNames::cardBackside(1));
    const int frame = e.parts.value(0).toInt() - 1; // 0 … 55
    const qreal t = frame / 56.0;
    const int N = 24; // cards in the riffled pack
    const int half = N / 2;
    const QPointF centre(e.size.width() / 2.0, e.size.height() / 2.0 + 5);
    const qreal cutEnd = 0.16, riffleEnd = 0.72;

    auto ease = [](qreal x) {
        x = qBound(0.0, x, 1.0);
        return x * x * (3 - 2 * x);
    };

    struct Pose
    {
        QPointF at;
        qreal angle;
        qreal lift; // 0 flat, up to 1 while flicked
        qreal bend = 0; // the edge towards the other half lifted by the thumb: -1 left … 1 right
    };
    auto drawCard = [&](const Pose &pose, qreal stack) {
        p.save();
        p.translate(pose.at + QPointF(0, -stack * 0.45 - pose.lift * 10));
        p.rotate(pose.angle);
        // Cards seen from above, upright as in the pack's column. A card held bent shows its
        // lifted edge nearer and shorter; a flicked card springs flat as it falls.
        const qreal flat = 1.0 - 0.25 * pose.lift;
        const QRectF rect(-30 * flat, -46, 60 * flat, 92);
        const qreal b = qAbs(pose.bend);
        QPolygonF quad;
        if (b > 0.001) {
            const qreal grow = 1 + 0.12 * b, rise = 6 * b, shorten = 7 * b;
            const bool right = pose.bend > 0;
            const qreal xl = rect.left() + (right ? 0 : shorten), xr = rect.right() - (right ? shorten : 0);
            const qreal hl = right ? 1.0 : grow, hr = right ? grow : 1.0;
            const qreal yl = right ? 0 : -rise, yr = right ? -rise : 0;
            quad << QPointF(xl, rect.top() * hl + yl) << QPointF(xr, rect.top() * hr + yr)
                 << QPointF(xr, rect.bottom() * hr + yr) << QPointF(xl, rect.bottom() * hl + yl);
        } else {
            quad = QPolygonF(rect);
            quad.pop_back();
        }
        QTransform bendMap;
        QPolygonF from(rect);
        from.pop_back();
        QTransform::quadToQuad(from, quad, bendMap);
        p.setTransform(bendMap, true);
        QPainterPath shape = roundedRect(rect, 4);
        p.fillPath(shape.translated(1.2, 1.6), QColor(0, 0, 0, 60));
        p.drawImage(rect, back);
        // Light falls on the lifted edge.
        if (b > 0.001) {
            QLinearGradient shine(
                pose.bend > 0 ? rect.left() : rect.right(), 0, pose.bend > 0 ? rect.right() : rect.left(), 0);
            shine.setColorAt(0, QColor(255, 255, 255, 0));
            shine.setColorAt(1, QColor(255, 255, 255, int(70 * b)));
            p.fillPath(shape, shine);
        }
        p.setPen(QPen(QColor(0, 0, 0, 70), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        p.restore();
    };

    // Where the halves rest while being riffled.
    const Pose leftHalf{ centre + QPointF(-36, 0), -8, 0, 1 };
    const Pose rightHalf{ centre + QPointF(36, 0), 8, 0, -1 };
    const Pose squared{ centre, 0, 0, 0 };

    auto mix = [](const Pose &a, const Pose &b, qreal k) {
        return Pose{ a.at + (b.at - a.at) * k, a.angle + (b.angle - a.angle) * k,
            a.lift + (b.lift - a.lift) * k, a.bend + (b.bend - a.bend) * k };
    };

    // Release order alternates between the halves, bottom cards first.
    struct Card
    {
        bool left;
        int indexInHalf;
        int order;
    };
    QList<Card> cards;
    for (int k = 0; k < N; ++k)
        cards << Card{ k % 2 == 0, k / 2, k };

    if (t < cutEnd) {
        // The squared pack is cut: the top half slides left, the bottom half right.
        const qreal k = ease(t / cutEnd);
        for (int i = 0; i < half; ++i)
            drawCard(mix(squared, rightHalf, k), i * 0.5 + (i - i * 0.5) * k);
        for (int i = 0; i < half; ++i)
            drawCard(mix(squared, leftHalf, k), (half + i) * 0.5 + (i - (half + i) * 0.5) * k);
        return;
    }
    if (t < riffleEnd) {
        const qreal k = (t - cutEnd) / (riffleEnd - cutEnd);
        const qreal released = k * N;
        // Cards still held, drawn bottom-up in each half.
        for (const Card &c : cards) {
            if (c.order >= released + 1)
                drawCard(c.left ? leftHalf : rightHalf, c.indexInHalf);
        }
        // Cards falling and fallen onto the interleaved pile in the middle.
        for (const Card &c : cards) {
            if (c.order >= released + 1)
                continue;
            const qreal fall = qBound(0.0, released - c.order, 1.0);
            const Pose from = c.left ? leftHalf : rightHalf;
            const Pose to{ centre + QPointF(c.left ? -7 : 7, 0), c.left ? -3.0 : 3.0, 0, 0 };
            Pose pose = mix(from, to, ease(fall));
            pose.lift = qSin(fall * M_PI) * 0.9;
            drawCard(pose, c.order * 0.5);
        }
        return;
    }
    // The interleaved halves are pushed together and squared.
    const qreal k = ease((t - riffleEnd) / (1 - riffleEnd));
    for (const Card &c : cards) {
        const Pose from{ centre + QPointF(c.left ? -7 : 7, 0), c.left ? -3.0 : 3.0, 0, 0 };
        drawCard(mix(from, squared, k), c.order * 0.5);
    }
}
