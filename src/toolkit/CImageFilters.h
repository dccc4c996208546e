#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

// A drop shadow: the picture's silhouette, blurred, in one colour, moved by distance along
// angle (degrees, 0 to the right, 90 down). Strength multiplies the silhouette's alpha
// (limited to 1); quality is the number of blur passes (3 is high).
struct CDropShadow
{
    qreal distance = 4;
    qreal angle = 45;
    QColor color = Qt::black;
    qreal alpha = 1;
    qreal blurX = 4;
    qreal blurY = 4;
    qreal strength = 1;
    int quality = 1;

    QPointF offset() const;
};

// A glow: the silhouette, blurred and coloured, around the picture (outer) or inside it.
struct CGlow
{
    QColor color = Qt::black;
    qreal alpha = 1;
    qreal blurX = 6;
    qreal blurY = 6;
    qreal strength = 2;
    int quality = 1;
    bool inner = false;
};

// Filters of pictures, rendered once on QImage and painted afterwards like any picture.
// Sizes are design units: a picture with a device pixel ratio of 2 blurs by twice the pixels.
// Every result is Format_ARGB32_Premultiplied and keeps the source's device pixel ratio.
class CImageFilters
{
public:
    CImageFilters() = delete;

    // The picture on a transparent border of margin design units on each side.
    static QImage pad(const QImage &source, qreal margin);
    // Box blur of all channels, passes times.
    static QImage blur(const QImage &source, qreal blurX, qreal blurY, int passes = 1);
    // The blurred, coloured silhouette of the picture, same size, not moved.
    static QImage silhouette(const QImage &source, const QColor &color, qreal alpha, qreal blurX, qreal blurY,
        qreal strength, int passes);
    // The picture over its shadows (first in the list lowest), grown by margin on each side
    // so nothing is cut; origin says where the picture's top-left corner lies in the result.
    static QImage dropShadows(
        const QImage &source, const QList<CDropShadow> &shadows, QPointF *origin = nullptr);
    static QImage glow(const QImage &source, const CGlow &glow, QPointF *origin = nullptr);
    // Every pixel's red, green, blue and alpha times the factors, limited to full intensity.
    static void multiplyColors(QImage &image, qreal red, qreal green, qreal blue, qreal alpha = 1);
    static QImage multiplied(const QImage &image, qreal red, qreal green, qreal blue, qreal alpha = 1);
};
