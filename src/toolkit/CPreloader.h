#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>
#include <array>

class QGraphicsPixmapItem;

// The busy spinner: twelve dots on a circle, a bright head with a fading tail running
// clockwise, one alpha row per few frames; optionally over a dark backdrop that dims the
// display while letting pointer input through to what lies beneath.
class CPreloader : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int FRAMES = 12;
    static constexpr int ITEM_SIZE = 10;
    static constexpr int DEFAULT_RADIUS = 25;
    static constexpr int DOT_COLOR = 0xA0A0A0;

    using AlphaTable = std::array<std::array<double, FRAMES>, FRAMES>;

    explicit CPreloader(bool transparent = true, QGraphicsItem *parent = nullptr);

    // Every dot shows this picture; the circle grows to fit it.
    void setBitmapData(const QImage &picture);

    bool transparent() const { return _transparent; }
    void setTransparent(bool value);
    double transparentAlpha() const { return _transparentAlpha; }
    void setTransparentAlpha(double value);

    int radius() const { return RADIUS; }
    int frameIndex() const { return _frameIndex; }
    int speed() const { return _speed; }
    static const AlphaTable &alphas();
    double dotAlpha(int index) const;
    QPointF dotCenter(int index) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QVariant tag;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void onFrame();
    void placeDots();
    void applyRow();
    void updateInput();

    int RADIUS = DEFAULT_RADIUS;
    QList<QGraphicsPixmapItem *> _frames;
    int _frameIndex = 0;
    int _count = 0;
    int _speed = 2;
    bool _transparent = true;
    double _transparentAlpha = 0.1;
    bool _autocount = true;
    bool _placed = false;
};
