#pragma once

#include "CDeviceCache.h"
#include "CPlayingCard.h"

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QVariant>
#include <memory>

class CGameDesktop;
class CGamePlayingCardView;

// The table pile, painted into one 200 x 200 picture centred on the origin. Each card
// lands once at a small random offset and angle drawn in advance (nextPosition); before
// it is painted every earlier card darkens and fades once more (colour x 0.9, alpha
// x 0.85), so older cards stay as ever fainter traces until cleanup.
class CGameDesktopView : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int ORIGIN_X = 100;
    static constexpr int ORIGIN_Y = 100;
    static constexpr int OFFSET_X = 20;
    static constexpr int OFFSET_Y = 20;
    static constexpr int OFFSET_ROTATE = 30;
    static constexpr double DIM_COLOR = 0.9;
    static constexpr double DIM_ALPHA = 0.85;

    struct Position
    {
        double cx = 0;
        double cy = 0;
        double rotation = 0; // radians
        int hash = 0;
    };

    explicit CGameDesktopView(QGraphicsItem *parent = nullptr);
    ~CGameDesktopView() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Brings the picture up to that pile, painting only the cards it has not seen.
    void setDesktop(const CGameDesktop &desktop);
    // Where the next card's centre will be painted, in the parent's coordinates, and its
    // angle in radians.
    Position nextPosition() const;
    // A fresh picture; with forget, the remembered cards go too. The remembered positions
    // are painted again, dimming before each.
    void cleanup(bool forget = false);

    const QList<CPlayingCard> &cards() const { return _cards; }
    const QList<Position> &positions() const { return _positions; }
    const QImage &picture() const { return _picture; }

    QVariant tag;
    int id = 0;

private:
    void drawNextPosition();
    void putCard(const CPlayingCard &card);
    void paintCard(const Position &position);

    QImage _picture;
    QList<CPlayingCard> _cards;
    QList<Position> _positions;
    Position _next;
    std::unique_ptr<CGamePlayingCardView> _brush;
    CDeviceCache _cache;
};
