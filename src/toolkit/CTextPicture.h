#pragma once

#include "CDeviceCache.h"
#include "CImageFilters.h"

#include <QFont>
#include <QGraphicsObject>
#include <QImage>
#include <optional>

// One line of text drawn once into a picture with its glow and drop shadow, then painted
// as that picture until the text or its look changes. The line can be squeezed
// horizontally and cut at a width. Its origin is the top-left corner of the line box
// (the font's ascent plus descent high); it takes no pointer input.
class CTextPicture : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit CTextPicture(QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return _text; }
    void setFont(const QFont &font);
    QFont font() const { return _font; }
    void setColor(const QColor &color);
    QColor color() const { return _color; }
    // Horizontal scale of the glyphs, 1 for none.
    void setSqueeze(qreal factor);
    // Cut the line at this width in design units (0: never).
    void setClipWidth(qreal width);
    void setGlow(const std::optional<CGlow> &glow);
    void setDropShadow(const std::optional<CDropShadow> &shadow);

    // The squeezed width and the height of the line, without filters or cut.
    qreal textWidth() const;
    qreal lineHeight() const;
    // The width shown: the text width, cut at the clip width.
    qreal shownWidth() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The rendered picture, for tests and galleries.
    const QImage &picture();

private:
    void invalidate();
    void render();

    QString _text;
    QFont _font;
    QColor _color = Qt::white;
    qreal _squeeze = 1;
    qreal _clip = 0;
    std::optional<CGlow> _glow;
    std::optional<CDropShadow> _shadow;
    QImage _picture;
    QPointF _origin;
    bool _dirty = true;
    CDeviceCache _cache;
};
