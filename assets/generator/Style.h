#pragma once

// The one look of the game: green baize, warm wood, parchment and gold. Every painter draws
// in design units on a painter already scaled to the picture's pixel size.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace Style {

// Palette
inline const QColor baizeLight{ 0x2f, 0x8a, 0x52 };
inline const QColor baize{ 0x1d, 0x63, 0x3a };
inline const QColor baizeDark{ 0x0b, 0x33, 0x1e };
inline const QColor woodLight{ 0x9a, 0x5e, 0x2e };
inline const QColor wood{ 0x6e, 0x3e, 0x1c };
inline const QColor woodDark{ 0x3a, 0x1f, 0x0d };
inline const QColor parchmentLight{ 0xfa, 0xf0, 0xd2 };
inline const QColor parchment{ 0xef, 0xdc, 0xae };
inline const QColor parchmentDark{ 0xc9, 0xa8, 0x6a };
inline const QColor goldLight{ 0xff, 0xea, 0x9a };
inline const QColor gold{ 0xd8, 0xaa, 0x3c };
inline const QColor goldDark{ 0x86, 0x5f, 0x14 };
inline const QColor ink{ 0x3b, 0x25, 0x14 };
inline const QColor inkRed{ 0x8e, 0x1b, 0x12 };
inline const QColor burgundy{ 0x7a, 0x14, 0x1e };
inline const QColor suitRed{ 0xc0, 0x1a, 0x1a };
inline const QColor suitBlack{ 0x1c, 0x1c, 0x22 };

// A picture of the design size at PICTURE_SCALE, transparent, and a painter scaled to it.
QImage canvas(const QSize &designSize);
void beginPainter(QPainter &p, QImage &img);

QFont laurels(qreal px, bool bold = false);
QFont marck(qreal px);

// Deterministic noise so that a rebuild gives the same bytes.
quint32 hash(quint32 x);
qreal noise(quint32 seed, int i); // [0,1)

QPainterPath roundedRect(const QRectF &r, qreal radius);
QPainterPath ellipsePath(const QRectF &r);

void woodFill(
    QPainter &p, const QPainterPath &shape, const QRectF &bounds, quint32 seed, qreal lightness = 1.0);
void parchmentFill(QPainter &p, const QPainterPath &shape, const QRectF &bounds, quint32 seed);
void baizeFill(QPainter &p, const QRectF &r, bool damask);
void goldStroke(QPainter &p, const QPainterPath &path, qreal width);
void dropShadow(QPainter &p, const QPainterPath &shape, qreal offset, qreal blur, int alpha);
void cornerOrnaments(QPainter &p, const QRectF &r, qreal size, const QColor &c);
void vignette(QPainter &p, const QRectF &r, int alpha);
// Shades the inside of a shape along its edge, half the width deep: an aged rim, an inner shadow, a glow.
void innerEdge(QPainter &p, const QPainterPath &shape, qreal width, const QColor &c);
// The rim of a control: gold, or a flat grey line while it is disabled.
void controlRim(QPainter &p, const QPainterPath &shape, bool disabled, qreal goldWidth);

// Panels: a wooden dialog with a gold rim, a parchment sheet with a wooden or gold frame.
void woodPanel(QPainter &p, const QRectF &r, qreal radius, quint32 seed);
void parchmentPanel(QPainter &p, const QRectF &r, qreal radius, quint32 seed, bool woodFrame = true);

// Text: shrinks to fit the box (one line unless wrap), optional gold emboss.
enum TextLook
{
    Engraved,
    GoldEmboss,
    InkOnParchment,
    Plain
};
qreal fitFontSize(const QString &text, const QFont &font, const QRectF &box, bool wrap);
void drawText(QPainter &p, const QRectF &box, const QString &text, QFont font, TextLook look,
    int align = Qt::AlignCenter, bool wrap = false, QColor color = QColor());

// Suits: 0 spade, 1 club, 2 diamond, 3 heart, centred in r.
QPainterPath suitPath(int suit, const QRectF &r);
QColor suitColor(int suit);
void drawSuit(QPainter &p, int suit, const QRectF &r, bool glossy = true);

// Button in a state: "Normal", "Hover", "Disabled", "Active".
void buttonShape(QPainter &p, const QRectF &r, const QString &state, bool accent);

} // namespace Style
