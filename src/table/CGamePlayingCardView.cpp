/*
 * Draws one playing card and its shadows from pictures shared by the whole process. Faces, backs
 * and blurred silhouettes live in pictures(); a view holds the picture in use and two images
 * derived from it, _lit and _stack. refresh chooses the picture from the card's state and drops
 * the derived images when it changes, and paint hands paintCard to _cache. Views are not told when
 * a shared picture or the back index changes: they pick it up at their next refresh, for example
 * through update or on being shown.
 */
#include "CGamePlayingCardView.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace {

constexpr qreal RATIO = 2; // faces and backs keep twice the design resolution

struct Pictures
{
    QList<QImage> faces;
    QList<QImage> backs;
    // The index as last asked for. It may lie past the end while no backs are loaded, so readers
    // go through backsideIndex.
    int requestedBack = 0;
    QHash<qint64, QImage> silhouettes; // by the picture's cache key
};

Pictures &pictures()
{
    static Pictures p;
    return p;
}

QImage emptySlot()
{
    QImage image(CGamePlayingCardView::CARD_WIDTH * RATIO, CGamePlayingCardView::CARD_HEIGHT * RATIO,
        QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(RATIO);
    return image;
}

QList<QImage> &faces()
{
    Pictures &p = pictures();
    // Every slot exists from the first call on, so a face without a picture yet is a transparent
    // image, not a null one.
    if (p.faces.isEmpty())
        for (int i = 0; i < CPlayingCard::TABLE_SIZE; ++i)
            p.faces.append(emptySlot());
    return p.faces;
}

void drawFilling(QImage &slot, const QImage &picture)
{
    QPainter painter(&slot);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // The slot's pixel ratio lets the target be given in design units. The whole picture is
    // stretched to the card, whatever its proportions.
    painter.drawImage(QRectF(0, 0, CGamePlayingCardView::CARD_WIDTH, CGamePlayingCardView::CARD_HEIGHT),
        picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
}

// The blurred silhouette of a picture for the card shadow's blur and strength, at full
// alpha; each shadow paints it at its own opacity.
const QImage &silhouetteOf(const QImage &picture, QPointF *origin)
{
    const CDropShadow s = CGamePlayingCardView::cardShadow();
    // Room for the blur, rounded up to whole pixels: (5 * 3 / 2 + 1) * 2 = 17 pixels, or 8.5
    // units. The origin tells the caller where the card's corner lies inside the silhouette.
    const qreal margin = qCeil((std::max(s.blurX, s.blurY) * s.quality / 2.0 + 1) * RATIO) / RATIO;
    *origin = QPointF(margin, margin);
    QHash<qint64, QImage> &cache = pictures().silhouettes;
    // The cache key changes when an image is painted on, so a face that was drawn anew gets a new
    // silhouette.
    auto it = cache.find(picture.cacheKey());
    if (it == cache.end()) {
        const QImage padded = CImageFilters::pad(picture, margin);
        it = cache.insert(picture.cacheKey(),
            CImageFilters::silhouette(padded, s.color, 1.0, s.blurX, s.blurY, s.strength, s.quality));
    }
    // The reference points into the hash and holds only until the next insertion.
    return it.value();
}

} // namespace

CDropShadow CGamePlayingCardView::cardShadow()
{
    CDropShadow s;
    s.distance = 3;
    s.angle = 60;
    s.color = Qt::black;
    s.alpha = 0.35;
    s.blurX = 5;
    s.blurY = 5;
    s.strength = 0.7;
    s.quality = 3;
    return s;
}

CGamePlayingCardView::CGamePlayingCardView(bool visible, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , _card(CPlayingCard::RANK_NONE, CPlayingCard::SUIT_SPADE)
{
    faces();
    _shadows = { cardShadow() };
    updateBounds();
    setAcceptedMouseButtons(Qt::NoButton);
    refresh();
    setVisible(visible);
}

// ---- Process-wide pictures ------------------------------------------------------------------

void CGamePlayingCardView::setCardImage(int rank, int suit, const QImage &picture)
{
    if (rank <= 0 || rank >= 15 || suit < 0 || suit >= 4 || picture.isNull())
        return;
    // Each suit takes 15 slots, so suit 2 with rank 3 is slot 33. Rank 0 is refused above, which
    // leaves the first slot of each suit empty.
    QImage &slot = faces()[suit * 15 + rank];
    drawFilling(slot, picture);
}

void CGamePlayingCardView::addCardBackside(const QImage &picture)
{
    if (picture.isNull())
        return;
    QImage back = emptySlot();
    drawFilling(back, picture);
    pictures().backs.append(back);
}

QImage CGamePlayingCardView::getGardBackside(int index)
{
    const QList<QImage> &backs = pictures().backs;
    if (index < 0 || index >= backs.size())
        return QImage();
    QImage copy = backs[index].copy();
    copy.setDevicePixelRatio(RATIO);
    return copy;
}

int CGamePlayingCardView::backsideCount()
{
    return int(pictures().backs.size());
}

int CGamePlayingCardView::backsideIndex()
{
    const int count = backsideCount();
    // The test for 0 is needed because std::clamp requires its upper bound not to be below the
    // lower one. With 3 backs a request for 7 gives 2.
    return count == 0 ? 0 : std::clamp(pictures().requestedBack, 0, count - 1);
}

void CGamePlayingCardView::setBacksideIndex(int index)
{
    const int count = backsideCount();
    // Before any back is loaded a request can only be kept; it is limited when it is read.
    pictures().requestedBack = count == 0 ? std::max(0, index) : std::clamp(index, 0, count - 1);
}

QImage CGamePlayingCardView::cardImage(int slot)
{
    if (slot < 0 || slot >= CPlayingCard::TABLE_SIZE)
        return QImage();
    return faces()[slot];
}

// ---- The card shown -----------------------------------------------------------------------------

void CGamePlayingCardView::setCard(const CGamePlayingCard &card)
{
    // Set first, because the call below may refresh and then needs the new flag. If rank and suit
    // stay the same it returns without a refresh, so a caller that may have changed only the hide
    // flag must call update afterwards.
    _card.setHide(card.hide());
    setCard(card.rank(), card.suit());
    _card.setSelected(card.selected());
    _card.setEnabled(card.enabled());
}

void CGamePlayingCardView::setCard(int rank, int suit)
{
    if (rank < 0 || rank > 14 || suit < 0 || suit > 3 || (rank == _card.rank() && suit == _card.suit()))
        return;
    _card.setCard(rank, suit);
    refresh();
}

void CGamePlayingCardView::setRank(int rank)
{
    if (rank < 0 || rank > 14 || rank == _card.rank())
        return;
    _card.setRank(rank);
    refresh();
}

void CGamePlayingCardView::setSuit(int suit)
{
    if (suit < 0 || suit > 3 || suit == _card.suit())
        return;
    _card.setSuit(suit);
    refresh();
}

// Hides Qt's own non-virtual update, which merely schedules a repaint; the methods here name
// QGraphicsObject::update when they want that one.
void CGamePlayingCardView::update()
{
    refresh();
}

void CGamePlayingCardView::refresh()
{
    // Stays null when there is no back or no table slot for the card; paint then draws nothing,
    // shadows included.
    QImage next;
    if (_card.hide() || _card.rank() == CPlayingCard::RANK_NONE) {
        const QList<QImage> &backs = pictures().backs;
        if (!backs.isEmpty())
            next = backs[backsideIndex()];
    } else {
        const int slot = _card.tableIndex();
        if (slot >= 0)
            next = faces()[slot];
    }
    // Comparing cache keys tells whether it is the same image without looking at pixels. Both
    // derived images were made from the old picture, so they go with it.
    if (next.cacheKey() != _picture.cacheKey() || next.isNull() != _picture.isNull()) {
        _picture = next;
        _lit = QImage();
        _stack = QImage();
        _cache.invalidate();
    }
    QGraphicsObject::update();
}

void CGamePlayingCardView::setShadows(const QList<CDropShadow> &shadows)
{
    _shadows = shadows;
    _stack = QImage();
    _cache.invalidate();
    updateBounds();
    QGraphicsObject::update();
}

void CGamePlayingCardView::setColorMultipliers(qreal red, qreal green, qreal blue)
{
    if (_light[0] == red && _light[1] == green && _light[2] == blue)
        return;
    _light[0] = red;
    _light[1] = green;
    _light[2] = blue;
    // Only the lit picture depends on the multipliers; the shadow stack is kept.
    _lit = QImage();
    _cache.invalidate();
    QGraphicsObject::update();
}

void CGamePlayingCardView::updateBounds()
{
    // Qt needs this call before the bounds change, or the scene goes on using the old rectangle.
    prepareGeometryChange();
    qreal margin = 0;
    // The farthest reach of the shadows: the default one gives 3 + 5 * 3 / 2 + 1 = 11.5 on each
    // side.
    for (const CDropShadow &s : _shadows)
        margin = std::max(margin, s.distance + std::max(s.blurX, s.blurY) * s.quality / 2.0 + 1);
    _bounds = QRectF(0, 0, CARD_WIDTH, CARD_HEIGHT).adjusted(-margin, -margin, margin, margin);
}

QRectF CGamePlayingCardView::boundingRect() const
{
    return _bounds;
}

QPainterPath CGamePlayingCardView::shape() const
{
    QPainterPath path;
    // Without the shadow margin, so the pointer meets the card itself and not its shadow.
    path.addRect(0, 0, CARD_WIDTH, CARD_HEIGHT);
    return path;
}

QVariant CGamePlayingCardView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A back chosen while the view was hidden is picked up here.
    if (change == ItemVisibleHasChanged && value.toBool())
        refresh();
    return QGraphicsObject::itemChange(change, value);
}

void CGamePlayingCardView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (_picture.isNull())
        return;
    _cache.paint(painter, _bounds, [this](QPainter *p) { paintCard(p); });
}

void CGamePlayingCardView::paintCard(QPainter *painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!_shadows.isEmpty()) {
        // The shadow falls the same way on the display whatever the card's rotation.
        const QTransform world = painter->worldTransform();
        const qreal worldAngle = qRadiansToDegrees(qAtan2(world.m12(), world.m11()));
        // On a card turned by -90 degrees the shadow angle of 60 becomes 150 in the card's frame.
        // Rounding to half degrees lets tiny changes of angle reuse the stack.
        const qreal localAngle = std::round((_shadows.first().angle - worldAngle) * 2) / 2;
        QPointF origin;
        const QImage &silhouette = silhouetteOf(_picture, &origin);
        // Of each shadow only distance and alpha count here: the angle comes from the first one,
        // and colour and blur from the common silhouette.
        auto offset = [localAngle](const CDropShadow &s) {
            const qreal a = qDegreesToRadians(localAngle);
            return QPointF(s.distance * qCos(a), s.distance * qSin(a));
        };
        if (_shadows.size() == 1) {
            const qreal opacity = painter->opacity();
            painter->setOpacity(opacity * _shadows.first().alpha);
            painter->drawImage(offset(_shadows.first()) - origin, silhouette);
            painter->setOpacity(opacity);
        } else {
            // Many shadows, such as the pack's, are merged into one image that is rebuilt only for
            // a new angle, picture or shadow list.
            if (_stack.isNull() || _stackAngle != localAngle) {
                _stackAngle = localAngle;
                qreal reach = 0;
                for (const CDropShadow &s : _shadows)
                    reach = std::max(reach, s.distance);
                // Space for the longest offset in any direction: a reach of 5.2 gives 11 / 2 = 5.5
                // units, so the stack is 22 pixels wider and higher than the silhouette.
                const qreal m = qCeil(reach * RATIO) / RATIO;
                _stack = QImage(silhouette.width() + int(2 * m * RATIO),
                    silhouette.height() + int(2 * m * RATIO), QImage::Format_ARGB32_Premultiplied);
                _stack.fill(Qt::transparent);
                _stack.setDevicePixelRatio(RATIO);
                QPainter p(&_stack);
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                for (const CDropShadow &s : _shadows) {
                    p.setOpacity(s.alpha);
                    p.drawImage(offset(s) + QPointF(m, m), silhouette);
                }
                // The card's corner inside the stack; drawing at its negative puts that corner at
                // (0, 0).
                _stackOrigin = origin + QPointF(m, m);
            }
            painter->drawImage(-_stackOrigin, _stack);
        }
    }
    if (highlighted()) {
        // Made at the first highlighted paint and kept until the picture or the multipliers
        // change.
        if (_lit.isNull())
            _lit = CImageFilters::multiplied(_picture, _light[0], _light[1], _light[2]);
        painter->drawImage(QPointF(0, 0), _lit);
    } else {
        painter->drawImage(QPointF(0, 0), _picture);
    }
}
