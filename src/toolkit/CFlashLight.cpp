#include "CFlashLight.h"

#include "CDisplayRate.h"
#include "CFrameClock.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QRandomGenerator>

CFlashLight::CFlashLight(const QImage &picture, int tempo, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , _speed(tempo)
{
    setFlag(ItemHasNoContents);
    _flash = new QGraphicsPixmapItem(this);
    _flash->setTransformationMode(Qt::SmoothTransformation);
    setBitmapData(picture);
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CFlashLight::onFrame);
}

void CFlashLight::setBitmapData(const QImage &picture)
{
    _flash->setPixmap(QPixmap::fromImage(picture));
    _alpha = QRandomGenerator::global()->generateDouble();
    _flash->setOpacity(_alpha);
    // Package pictures are drawn at 2x: the turn is about the centre in design units.
    const QSizeF size = picture.deviceIndependentSize();
    _cx = int(size.width() / 2);
    _cy = int(size.height() / 2);
    place();
}

double CFlashLight::angle() const
{
    return _flash->rotation();
}

QPointF CFlashLight::picturePos() const
{
    return _flash->pos();
}

QPointF CFlashLight::pictureCenter() const
{
    return _flash->mapToParent(QPointF(_cx, _cy));
}

void CFlashLight::setState(double alpha, bool brightening)
{
    _alpha = alpha;
    _dir = brightening;
    _flash->setOpacity(_alpha);
}

void CFlashLight::place()
{
    // Rotation turns about the picture's top-left corner: move that corner so that the
    // centre stays on the light's origin.
    const double theta = _flash->rotation() * M_PI / 180;
    const double x = -(_cx * std::cos(theta) + _cy * std::cos(theta + PI_2));
    const double y = -(_cx * std::sin(theta) + _cy * std::sin(theta + PI_2));
    _flash->setPos(x, y);
}

void CFlashLight::twinkle()
{
    // Not CUtils::random(): that source is seeded for shuffles and the computer opponents,
    // and a light drawing from it would change a seeded deal.
    const double r = QRandomGenerator::global()->generateDouble();
    if (_dir) {
        if (_alpha < 1) {
            _alpha += 0.1 + 0.2 * r;
            if (_alpha >= 1)
                _alpha = 1;
        } else {
            _dir = false;
        }
    } else {
        if (_alpha > 0) {
            _alpha -= 0.1 + 0.2 * r;
            if (_alpha < 0.1)
                _alpha = 0;
        } else {
            _dir = true;
        }
    }
    _flash->setOpacity(_alpha);
}

void CFlashLight::step()
{
    twinkle();
    double rotation = _flash->rotation() + 1;
    if (rotation >= 360)
        rotation = 0;
    _flash->setRotation(rotation);
    place();
}

void CFlashLight::onFrame()
{
    if (_count >= _speed) {
        _count = 0;
        step();
    } else {
        ++_count;
    }
}

QVariant CFlashLight::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The display's rate replaces any tempo set before the first placement.
    CDisplayRate::takeTempoOnFirstScene(change, scene(), _placed, _speed);
    return QGraphicsObject::itemChange(change, value);
}
