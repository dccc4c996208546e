#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QVariant>
#include <cmath>

class QGraphicsPixmapItem;

// A twinkling light: a picture that turns about its own centre by one degree per step
// while its opacity rises and falls by random amounts. A step comes every tempo + 1 frames.
class CFlashLight : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double PI_2 = M_PI / 2;

    explicit CFlashLight(const QImage &picture, int tempo = 2, QGraphicsItem *parent = nullptr);

    void setBitmapData(const QImage &picture);
    void setSpeedAnimation(int speed) { _speed = speed; }
    int speed() const { return _speed; }

    double alpha() const { return _alpha; }
    // True while the light brightens.
    bool brightening() const { return _dir; }
    double angle() const;
    QPointF picturePos() const;
    // The picture's centre in the light's coordinates: stays on the origin as it turns.
    QPointF pictureCenter() const;

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // One twinkle and one turn.
    void step();
    // For tests: sets the opacity and the direction.
    void setState(double alpha, bool brightening);

    QVariant tag;
    QVariant id = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onFrame();
    void place();
    void twinkle();

    QGraphicsPixmapItem *_flash = nullptr;
    int _cx = 0;
    int _cy = 0;
    int _count = 0;
    int _speed = 2;
    bool _dir = false;
    double _alpha = 0;
    bool _placed = false;
};
