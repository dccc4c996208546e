#pragma once

#include "CGameModel.h"
#include "CGamePlayer.h"

#include <QGraphicsObject>
#include <QImage>
#include <array>

class CShownPicture;
class QGraphicsPixmapItem;
class QGraphicsRectItem;

// A half-size still picture of a saved game's table inside a frame, centred on the
// preview's origin: the table's background, cloth and status scroll, and over them one
// picture of the game drawn once from the real hand, plate, avatar, pile and pack views,
// which are then dropped. Seats follow the table screen's layout; unlike the table the
// preview draws no avatar for the viewer, always the full name plates, and no status
// line, suit label, shuffling or working button.
class CGamePreview : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int TABLE_WIDTH = 800;
    static constexpr int TABLE_HEIGHT = 450;
    static constexpr qreal TABLE_SCALE = 0.5;

    CGamePreview(QGraphicsItem *parent = nullptr);
    ~CGamePreview() override;

    QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }

    // Keeps a copy of the record taken through its text, in the record's seat order, and
    // redraws. Null gives an empty game.
    void setGame(const CGameModel *game);
    const CGameModel &game() const { return _game; }

    // The picture of the game, 800 x 450 table units (transparent where nothing lies).
    const QImage &gamePicture() const { return _picture; }
    // The seats of the table the record's players take, in record order; none unless
    // the record has two, three or four players.
    static QList<int> seatsFor(int countPlayers);

    // Where the views of one seated player go, in units of the 800 x 450 table: the
    // table screen's seat layout.
    struct SeatPlacement
    {
        int player = 0; // index in the record
        int seat = 0;
        QPointF hand;
        qreal rotation = 0;
        int vid = 0;
        bool avatarDrawn = false; // never for the viewer
        QPointF avatar;
        QPointF plate;
        int plateAlign = 0;
    };
    static QList<SeatPlacement> placements(int countPlayers);
    // The hand as the preview draws it for player index of the record: the viewer's
    // (index 0) sorted by suit, every other one in record order.
    static CGamePlayer handOf(const CGameModel &game, int index);

private:
    void redraw();
    QImage drawGame() const;

    CGameModel _game;
    QImage _picture;
    std::array<QImage, 5> _suits; // spades, clubs, diamonds, hearts, no suit
    QGraphicsRectItem *_backdrop = nullptr;
    QGraphicsRectItem *_inner = nullptr;
    CShownPicture *_table = nullptr; // the flattened table, in _inner's units
    QGraphicsPixmapItem *_frame = nullptr;
};
