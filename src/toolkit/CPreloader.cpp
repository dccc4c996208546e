#include "CPreloader.h"

#include "CDisplayRate.h"
#include "CFrameClock.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
// The backdrop covers any view of the design space around the spinner.
const QRectF kBackdrop(-500, -500, 2500, 2500);

QImage defaultDot()
{
    QImage dot(CPreloader::ITEM_SIZE, CPreloader::ITEM_SIZE, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(CPreloader::DOT_COLOR));
    painter.drawEllipse(QRectF(0, 0, CPreloader::ITEM_SIZE, CPreloader::ITEM_SIZE));
    return dot;
}
} // namespace

const CPreloader::AlphaTable &CPreloader::alphas()
{
    // Row r is row 0 moved r places towards higher dot numbers: the bright dot is dot r,
    // the two after it are dark, and the rest brighten towards the head.
    static const AlphaTable table = [] {
        const std::array<double, FRAMES> row0 = { 1, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9 };
        AlphaTable t{};
        for (int r = 0; r < FRAMES; ++r)
            for (int i = 0; i < FRAMES; ++i)
                t[r][i] = row0[((i - r) % FRAMES + FRAMES) % FRAMES];
        return t;
    }();
    return table;
}

CPreloader::CPreloader(bool transparent, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    const QPixmap dot = QPixmap::fromImage(defaultDot());
    for (int i = 0; i < FRAMES; ++i) {
        auto *item = new QGraphicsPixmapItem(dot, this);
        item->setTransformationMode(Qt::SmoothTransformation);
        // The spinner answers for its dots.
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->setAcceptHoverEvents(false);
        _frames.append(item);
    }
    placeDots();
    applyRow();
    _transparent = !transparent; // so that the setter draws the state asked for
    setTransparent(transparent);
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CPreloader::onFrame);
    setVisible(false);
}

void CPreloader::setBitmapData(const QImage &picture)
{
    const QPixmap pixmap = QPixmap::fromImage(picture);
    for (QGraphicsPixmapItem *item : _frames)
        item->setPixmap(pixmap);
    if (_autocount && !picture.isNull()) {
        // Measured in design units, whatever pixel ratio the picture carries.
        const QSizeF size = picture.deviceIndependentSize();
        const double diagonal = std::hypot(size.width(), size.height());
        RADIUS = int(std::ceil(diagonal / 4 / std::sin(M_PI / 24)));
    }
    placeDots();
}

void CPreloader::placeDots()
{
    prepareGeometryChange();
    for (int i = 0; i < FRAMES; ++i) {
        QGraphicsPixmapItem *item = _frames[i];
        const QSizeF size = item->pixmap().deviceIndependentSize();
        item->setPos(dotCenter(i) - QPointF(size.width() / 2, size.height() / 2));
    }
}

QPointF CPreloader::dotCenter(int index) const
{
    // Clockwise on the screen, whose y axis points down.
    const double angle = index * 2 * M_PI / FRAMES;
    return { RADIUS * std::cos(angle), RADIUS * std::sin(angle) };
}

double CPreloader::dotAlpha(int index) const
{
    return _frames.value(index) ? _frames[index]->opacity() : 0;
}

void CPreloader::applyRow()
{
    for (int i = 0; i < FRAMES; ++i)
        _frames[i]->setOpacity(alphas()[_frameIndex][i]);
}

void CPreloader::onFrame()
{
    // The rows keep turning while the spinner is hidden.
    if (++_count < _speed)
        return;
    _count = 0;
    _frameIndex = (_frameIndex + 1) % FRAMES;
    applyRow();
}

void CPreloader::setTransparent(bool value)
{
    if (value == _transparent)
        return;
    prepareGeometryChange();
    _transparent = value;
    updateInput();
    update();
}

void CPreloader::setTransparentAlpha(double value)
{
    if (value == _transparentAlpha)
        return;
    _transparentAlpha = value;
    update();
}

void CPreloader::updateInput()
{
    // Over the backdrop the spinner takes no pointer input, so it reaches what lies beneath.
    setAcceptedMouseButtons(_transparent ? Qt::AllButtons : Qt::NoButton);
}

QRectF CPreloader::boundingRect() const
{
    if (!_transparent)
        return kBackdrop;
    return childrenBoundingRect();
}

QPainterPath CPreloader::shape() const
{
    QPainterPath path;
    if (!_transparent)
        return path;
    for (const QGraphicsPixmapItem *item : _frames)
        path.addRect(item->mapRectToParent(item->boundingRect()));
    return path;
}

void CPreloader::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_transparent)
        return;
    QColor color(Qt::black);
    color.setAlphaF(float(std::clamp(_transparentAlpha, 0.0, 1.0)));
    painter->fillRect(kBackdrop, color);
}

QVariant CPreloader::itemChange(GraphicsItemChange change, const QVariant &value)
{
    CDisplayRate::takeTempoOnFirstScene(change, scene(), _placed, _speed);
    return QGraphicsObject::itemChange(change, value);
}

void CPreloader::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press on a dot stops here: the spinner is busy, not a button.
    event->accept();
}
