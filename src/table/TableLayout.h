#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

// Where the table screen puts things, in the 800 x 450 design space; rotations in degrees.
// Areas are half-open: the left and top edges belong to them, the right and bottom do not.
namespace TableLayout {

struct Seat
{
    QPointF hand;
    qreal rotation;
    bool vertical; // the side seats fan their hands along the vertical tables
    QPointF avatar;
    QPointF plate;
    bool plateCentred;
    QPointF miniPlate;
    // The deal flight's end and speed for this seat.
    QPointF dealEnd;
    qreal dealEndRotation;
    qreal dealSpeed;
};

// 0 the viewer at the bottom, 1 left, 2 top, 3 right.
constexpr std::array<Seat, 4> SEATS = { {
    { { 285, 334 }, 0, false, {}, { 285, 370 }, true, { 285, 427 }, { 255, 334 }, -360, 12 },
    { { 126, 225 }, 90, true, { 50, 80 }, { 5, 120 }, false, { 50, 95 }, { 126, 195 }, 90, 15 },
    { { 285, 116 }, 180, false, { 150, 50 }, { 185, 15 }, false, { 150, 65 }, { 315, 116 }, 180, 10 },
    { { 444, 225 }, -90, true, { 525, 80 }, { 460, 120 }, false, { 525, 95 }, { 444, 255 }, 270, 5 },
} };

// The seats the players of a state take, in state order; none for any other count.
struct SeatOrder
{
    int count;
    std::array<int, 4> seats;
};
constexpr SeatOrder SEAT_ORDERS[]
    = { { 2, { 0, 2, -1, -1 } }, { 3, { 0, 1, 2, -1 } }, { 4, { 0, 1, 2, 3 } } };

constexpr QPointF PILE{ 285, 225 };
constexpr QPointF PACK{ 665, 170 };
// A dealt card leaves the pack lying sideways: the pack's place moved half a card height
// left and half a card width down, turned -90.
constexpr QPointF DEAL_START{ 619, 200 };
constexpr qreal DEAL_START_ROTATION = -90;
constexpr qreal PACK_DROP_SPEED = 3;

// A card of the viewer's hand released here is played.
constexpr QRectF DROP_ZONE{ 195, 170, 180, 115 };
// A card dragged off the pack and released here is drawn: 150 either side of the
// viewer's hand place, from 10 above it down 100.
constexpr QRectF PACK_TARGET{ 135, 324, 300, 100 };
// A press here while Pass shows counts as Pass: the middle of the table around the pile.
constexpr QRectF PASS_AREA{ 155, 130, 260, 190 };

// The right-hand column, centred on x 665.
constexpr qreal COLUMN_X = 665;
constexpr qreal STATUS_SCROLL_Y = 225;
constexpr qreal SUIT_Y = 260;
constexpr qreal SUIT_LABEL_Y = 310;
constexpr qreal BUTTONS_Y = 415;

constexpr QPointF STATUS_LINE{ 10, 420 };
constexpr qreal STATUS_WIDTH = 800;
constexpr qreal STATUS_HEIGHT = 40;
constexpr qreal STATUS_SCALE_X = 0.8;
constexpr int STATUS_FONT_SIZE = 16;

constexpr qreal AVATAR_SCALE = 0.7;
constexpr int MINI_PLATE_WIDTH = 52;
constexpr int MINI_PLATE_HEIGHT = 20;
// Seat 0's name plate, pressed once, stands this far to the right of its place.
constexpr qreal PLATE_SHIFT = 200;

constexpr QPointF DIALOG_ORIGIN{ 400, 225 };

// Half-open containment: right and bottom edges are outside.
inline bool contains(const QRectF &area, const QPointF &point)
{
    return point.x() >= area.left() && point.x() < area.right() && point.y() >= area.top()
        && point.y() < area.bottom();
}

} // namespace TableLayout
