#pragma once

#include "CDeviceCache.h"
#include "CGamePlayingCard.h"
#include "CImageFilters.h"

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>

// One card, face or back, 60 x 92 design units, its origin and turning point at the
// top-left corner. The class holds the process-wide faces (slot suit * 15 + rank) and
// backs and the chosen back. A view shows the chosen back when its card is hidden or has
// no rank, else the face of its slot; it never draws a selected or disabled look.
//
// Every view carries a drop shadow that falls the same way on the display whatever the
// card's rotation. Faces, backs and their blurred silhouettes are made once and shared;
// a frame only paints cached pictures.
class CGamePlayingCardView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int CARD_WIDTH = 60;
    static constexpr int CARD_HEIGHT = 92;

    // The shadow every card view carries.
    static CDropShadow cardShadow();

    explicit CGamePlayingCardView(bool visible = true, QGraphicsItem *parent = nullptr);

    // ---- Process-wide pictures --------------------------------------------------------------
    // Draws the picture, scaled to fill 60 x 92 and smoothed, into the face slot, over what
    // the slot holds. Only for 0 < rank < 15, 0 <= suit < 4 and a picture.
    static void setCardImage(int rank, int suit, const QImage &picture);
    // Appends a 60 x 92 copy of the picture to the backs.
    static void addCardBackside(const QImage &picture);
    // A copy of back index; a null picture without backs or out of range.
    static QImage getGardBackside(int index);
    static int backsideCount();
    // The chosen back in effect (0 without backs). A value set before any back exists
    // takes effect, clamped, once backs are added.
    static int backsideIndex();
    static void setBacksideIndex(int index);
    // The picture of a face slot (transparent until drawn), or null outside 0..59.
    static QImage cardImage(int slot);

    // ---- The card shown -----------------------------------------------------------------------
    // Live: change fields, then call update().
    CGamePlayingCard &card() { return _card; }
    const CGamePlayingCard &card() const { return _card; }
    // Copies hide, then rank and suit, then selected and enabled. The picture follows at
    // once only when rank or suit changed.
    void setCard(const CGamePlayingCard &card);
    void setCard(int rank, int suit);
    int rank() const { return _card.rank(); }
    void setRank(int rank);
    int suit() const { return _card.suit(); }
    void setSuit(int suit);
    bool isEmpty() const
    {
        return _card.rank() == CPlayingCard::RANK_NONE || _card.suit() == CPlayingCard::SUIT_UNKNOWN;
    }
    // Re-evaluates the picture rule.
    void update();

    // The picture in use (face or back), for owners that paint it elsewhere.
    QImage picture() const { return _picture; }

    // The shadows under the card, lowest first; the card's own shadow by default.
    void setShadows(const QList<CDropShadow> &shadows);
    const QList<CDropShadow> &shadows() const { return _shadows; }
    // Colour multipliers of the picture (the highlight); 1, 1, 1 is neutral.
    void setColorMultipliers(qreal red, qreal green, qreal blue);
    bool highlighted() const { return _light[0] != 1 || _light[1] != 1 || _light[2] != 1; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QVariant tag = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void refresh();
    void updateBounds();
    void paintCard(QPainter *painter);

    CGamePlayingCard _card;
    QImage _picture;
    QImage _lit;
    qreal _light[3] = { 1, 1, 1 };
    QList<CDropShadow> _shadows;
    QRectF _bounds;
    // The stacked shadows for one direction on the display.
    QImage _stack;
    QPointF _stackOrigin;
    qreal _stackAngle = 1e9;
    // The whole look in device pixels for the rotation and scale last drawn.
    CDeviceCache _cache;
};
