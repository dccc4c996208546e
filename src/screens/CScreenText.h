#pragma once

#include <QColor>
#include <QString>

class QGraphicsItem;
class QGraphicsSimpleTextItem;

// The one-line texts of the lobby screens: the embedded face "Laurels Medium" in the
// screens' ink, carrying the screens' light text blur. Texts are plain, never markup, so a
// name another person chose always shows as the characters it holds.
class CScreenText
{
public:
    CScreenText() = delete;

    static inline const QColor INK{ 0xF3, 0xE6, 0xC4 }; // cream on the felt
    static inline const QColor GOLD{ 0xF2, 0xC9, 0x5C }; // figures and highlights

    static QGraphicsSimpleTextItem *label(QGraphicsItem *parent, int pixelSize, const QColor &color = INK);

    // The width as displayed.
    static qreal width(const QGraphicsSimpleTextItem *text);
    // Places the text so that its left edge, centre or right edge lies at x, its middle at y.
    static void placeLeft(QGraphicsSimpleTextItem *text, qreal x, qreal y);
    static void placeCentred(QGraphicsSimpleTextItem *text, qreal x, qreal y);
    static void placeRight(QGraphicsSimpleTextItem *text, qreal x, qreal y);

    // The text without its last grapheme (a user-perceived character: a base letter with
    // its marks, a surrogate pair, an emoji sequence), so a cut never splits one.
    static QString dropLastGrapheme(const QString &text);
};
