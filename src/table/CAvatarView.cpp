/*
 * Shows an avatar picture in a graphics scene, under a frame and optional marks. A new source goes
 * through CAvatarImageFactory, and take() scales the picture it returns once into _shown; painting
 * then only draws ready images through _cache. When the factory signals that an entry is complete,
 * the view showing that source takes the picture again and emits changed(). A change to what is
 * painted must invalidate _cache and call update(), as the setters here do.
 */
#include "CAvatarView.h"

#include "CAvatarImageFactory.h"
#include "CImage.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal RATIO = 2;
// Indexed by picture kind. Each view copies its three in the constructor, so setBitmapData has to
// run before views are made; existing views keep what they had.
QImage sharedPictures[3];
} // namespace

CAvatarView::CAvatarView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    connect(
        CAvatarImageFactory::instance(), &CAvatarImageFactory::complete, this, &CAvatarView::onCacheComplete);
    _frame = sharedPictures[IMAGE_FRAME];
    _npcMark = sharedPictures[IMAGE_NPC_MARK];
    _checkMark = sharedPictures[IMAGE_CHECKIN];
    setAcceptedMouseButtons(Qt::LeftButton);
    take(CAvatarImageFactory::getImage(QString()));
}

void CAvatarView::setBitmapData(int kind, const QImage &picture)
{
    // The kind is used as an array index, so a value outside the three known kinds is dropped.
    if (kind < IMAGE_FRAME || kind > IMAGE_CHECKIN)
        return;
    sharedPictures[kind] = picture;
}

QString CAvatarView::imageSrc() const
{
    const int cut = _imageSrc.indexOf(SEPARATOR);
    return cut < 0 ? _imageSrc : _imageSrc.left(cut);
}

void CAvatarView::setImageSrc(const QString &text)
{
    const QString whole = text.isNull() ? QStringLiteral("") : text;
    if (whole == _imageSrc)
        return;
    _imageSrc = whole;
    const QStringList parts = _imageSrc.split(SEPARATOR);
    const QString source = parts.value(0);
    // A text may carry the picture itself after the separator, as imageFullSrc() writes it. It is
    // restored first, so that the getImage call below can already find it.
    if (parts.size() > 1 && !parts[1].isEmpty())
        CAvatarImageFactory::restoreImage(source, parts[1]);
    take(CAvatarImageFactory::getImage(source));
}

QString CAvatarView::serialize() const
{
    return CAvatarImageFactory::serializeImage(imageSrc());
}

QString CAvatarView::imageFullSrc() const
{
    const QString serialized = serialize();
    return serialized.isEmpty() ? imageSrc() : imageSrc() + SEPARATOR + serialized;
}

void CAvatarView::restore(const QString &source, const QString &serialized, bool overwrite)
{
    CAvatarImageFactory::restoreImage(source, serialized, overwrite);
}

void CAvatarView::setNpc(bool on)
{
    if (on == _npc)
        return;
    _npc = on;
    _cache.invalidate();
    update();
}

void CAvatarView::setChecked(bool on)
{
    if (on == _checked)
        return;
    _checked = on;
    _cache.invalidate();
    update();
}

void CAvatarView::take(const QImage &picture)
{
    _source = picture;
    _shown = QImage();
    _pictureRect = QRectF();
    const qreal w = picture.width();
    const qreal h = picture.height();
    if (w > 0 && h > 0) {
        const qreal aw = CAvatarImageFactory::AVATAR_WIDTH;
        const qreal ah = CAvatarImageFactory::AVATAR_HEIGHT;
        // Scales the picture to cover the avatar and keeps its proportions. For a 100 x 100
        // avatar, a 400 x 200 picture has ratio 2 against 1, so it becomes 200 x 100 and its sides
        // stick out; a 200 x 400 one becomes 100 x 200.
        const QSizeF size = w / h > aw / ah ? QSizeF(w * ah / h, ah) : QSizeF(aw, h * aw / w);
        _pictureRect = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
        // Scaled once, smoothed, at display resolution; a frame paints it as it is.
        const QRectF window(-WINDOW_WIDTH / 2.0, -WINDOW_HEIGHT / 2.0, WINDOW_WIDTH, WINDOW_HEIGHT);
        const QRectF visible = _pictureRect & window;
        // Only the part inside the window is kept, at RATIO pixels per unit. Rounding up keeps a
        // fractional last row or column from being cut off.
        _shown = QImage(qCeil(visible.width() * RATIO), qCeil(visible.height() * RATIO),
            QImage::Format_ARGB32_Premultiplied);
        _shown.fill(Qt::transparent);
        QPainter painter(&_shown);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        painter.scale(RATIO, RATIO);
        painter.translate(-visible.topLeft());
        painter.drawImage(_pictureRect, picture);
        painter.end();
        _shown.setDevicePixelRatio(RATIO);
    }
    _cache.invalidate();
    update();
}

void CAvatarView::onCacheComplete()
{
    CImage *entry = CAvatarImageFactory::imageEvent();
    // The factory is shared by all views, so each one ignores entries for other sources.
    if (!entry || entry->src() != imageSrc())
        return;
    take(CAvatarImageFactory::getImage(imageSrc()));
    emit changed();
}

QRectF CAvatarView::boundingRect() const
{
    QRectF r(-WINDOW_WIDTH / 2.0, -WINDOW_HEIGHT / 2.0, WINDOW_WIDTH, WINDOW_HEIGHT);
    const QSizeF frame = _frame.deviceIndependentSize();
    // The frame may be larger than the window, so both are united; painting outside this rectangle
    // would leave traces in the scene.
    return r | QRectF(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());
}

void CAvatarView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    _cache.paint(painter, boundingRect(), [this](QPainter *p) { paintView(p); });
}

void CAvatarView::paintView(QPainter *painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF window(-WINDOW_WIDTH / 2.0, -WINDOW_HEIGHT / 2.0, WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!_shown.isNull())
        painter->drawImage((_pictureRect & window).topLeft(), _shown);
    auto centred = [painter](const QImage &image, const QPointF &centre) {
        const QSizeF s = image.deviceIndependentSize();
        painter->drawImage(centre - QPointF(s.width() / 2, s.height() / 2), image);
    };
    if (!_frame.isNull())
        centred(_frame, QPointF(0, 0));
    // The marks go on after the frame so that it cannot cover them. This one is centred across,
    // its lower edge 4 units above the avatar's bottom.
    if (_npc && !_npcMark.isNull())
        centred(_npcMark,
            QPointF(0,
                CAvatarImageFactory::AVATAR_HEIGHT / 2.0 - _npcMark.deviceIndependentSize().height() / 2
                    - 4));
    if (_checked && !_checkMark.isNull()) {
        const QSizeF s = _checkMark.deviceIndependentSize();
        centred(_checkMark,
            QPointF(CAvatarImageFactory::AVATAR_WIDTH / 2.0 - s.width() / 2 - 2,
                CAvatarImageFactory::AVATAR_HEIGHT / 2.0 - s.height() / 2 - 2));
    }
}

void CAvatarView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    emit pressed();
}
