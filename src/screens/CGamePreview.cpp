/*
 * Turns a game record into a still picture of its table. setGame copies the record into _game and
 * calls redraw; there drawGame renders the real views through a scratch scene, and the result is
 * painted over background, cloth and status scroll into the single image that _table shows.
 * seatsFor and placements turn a number of players into positions, and handOf prepares the cards.
 * The picture does not follow the original record: a later change to it shows only after another
 * setGame.
 */
#include "CGamePreview.h"

#include "CAvatarView.h"
#include "CGameDesktopView.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePlayer.h"
#include "CGamePlayerView.h"
#include "CPlayerInfoBox.h"
#include "CScreenPictures.h"
#include "CShownPicture.h"
#include "TableLayout.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>

namespace {

namespace Layout {
    // In units of the 800 x 450 table.
    constexpr QPointF CLOTH(285, 225);
    constexpr QPointF STATUS_SCROLL(TableLayout::COLUMN_X, TableLayout::STATUS_SCROLL_Y);
    constexpr QPointF SUIT(665, 260);
    constexpr QPointF BUTTON(665, 415);
    // In the preview's own units, around its origin.
    constexpr QRectF BACKDROP(-202, -114, 404, 227);
    // At half scale the table measures 400 x 225, so from here it covers x -200 to 200 and y -112
    // to 113. The backdrop reaches 2 units further at the left, the right and the top.
    constexpr QPointF TABLE(-200, -112);
} // namespace Layout

// drawGame picks from this list by suit number 0 to 3, and the last entry stands for no suit, so
// the order matters.
const char *const SUIT_PICTURES[]
    = { "RImageSuitSpade", "RImageSuitClub", "RImageSuitDiamond", "RImageSuitHeart", "RImageNoSuit" };

// Without a parent the caller has to give the item an owner; drawGame does so by adding it to the
// scratch scene.
QGraphicsPixmapItem *pictureAt(QGraphicsItem *parent, const QImage &picture, const QPointF &centre)
{
    auto *item = new QGraphicsPixmapItem(parent);
    CScreenPictures::setCentred(item, picture);
    item->setPos(centre);
    return item;
}

} // namespace

CGamePreview::CGamePreview(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    // The size comes from _suits while the names come from SUIT_PICTURES, so both must keep the
    // same length.
    for (int i = 0; i < int(_suits.size()); ++i)
        _suits[i] = CScreenPictures::image(QString::fromLatin1(SUIT_PICTURES[i]));
    _backdrop = new QGraphicsRectItem(Layout::BACKDROP, this);
    _backdrop->setBrush(Qt::black);
    _backdrop->setPen(Qt::NoPen);
    _inner = new QGraphicsRectItem(this); // an empty rectangle: a container that draws nothing
    _inner->setPen(Qt::NoPen);
    _inner->setScale(TABLE_SCALE);
    _inner->setPos(Layout::TABLE);
    _table = new CShownPicture(_inner);
    // Siblings with equal z values stack in the order they were created: backdrop at the bottom,
    // then the table, and the frame over its edges.
    _frame = new QGraphicsPixmapItem(this);
    CScreenPictures::setCentred(_frame, CScreenPictures::image(QStringLiteral("RImagePreviewFrame")));
    // Draws the empty game, so the preview has a picture before the first setGame. The suit
    // pictures and _table must exist by now, because redraw uses them.
    redraw();
}

CGamePreview::~CGamePreview() = default;

QRectF CGamePreview::boundingRect() const
{
    return Layout::BACKDROP;
}

void CGamePreview::setGame(const CGameModel *game)
{
    // A copy through the text, with no viewer, so the seats keep the record's order.
    CGameModel copy;
    // With a null pointer the copy stays as constructed, which clears a game shown earlier.
    if (game)
        copy.restore(game->serialize());
    _game = copy;
    redraw();
}

QList<int> CGamePreview::seatsFor(int countPlayers)
{
    // The position in this list is the player's index in the record, the value is the seat at the
    // table. A count without a row in SEAT_ORDERS leaves the list empty, which drawGame takes as
    // nothing to draw.
    QList<int> seats;
    for (const TableLayout::SeatOrder &order : TableLayout::SEAT_ORDERS)
        if (order.count == countPlayers)
            for (int i = 0; i < order.count; ++i)
                seats << order.seats.at(i);
    return seats;
}

QList<CGamePreview::SeatPlacement> CGamePreview::placements(int countPlayers)
{
    QList<SeatPlacement> list;
    const QList<int> seats = seatsFor(countPlayers);
    for (int player = 0; player < seats.size(); ++player) {
        const int seat = seats.at(player);
        const TableLayout::Seat &place = TableLayout::SEATS.at(seat);
        SeatPlacement p;
        p.player = player;
        p.seat = seat;
        p.hand = place.hand;
        p.rotation = place.rotation;
        p.vid = place.vertical ? CGamePlayerView::VID_VERT : CGamePlayerView::VID_HORZ;
        // Seat 0 belongs to the viewer, who gets no avatar here; the position is filled in all the
        // same.
        p.avatarDrawn = seat != 0;
        p.avatar = place.avatar;
        p.plate = place.plate;
        p.plateAlign = place.plateCentred ? CPlayerInfoBox::ALIGN_CENTER : CPlayerInfoBox::ALIGN_LEFT;
        list << p;
    }
    return list;
}

CGamePlayer CGamePreview::handOf(const CGameModel &game, int index)
{
    CGamePlayer hand;
    // value() gives a null pointer for an index outside the list, so such an index ends in an
    // empty hand.
    const CGamePlayerPtr player = game.players().value(index);
    if (!player)
        return hand;
    // The cards go into a separate player object, so sorting them below leaves the order in the
    // record untouched.
    hand.restore(player->serialize());
    if (index == 0)
        hand.sortCardsBySuit();
    return hand;
}

void CGamePreview::redraw()
{
    // Drawn first because it is needed further down, where it is painted as the top layer; it is
    // also kept for gamePicture().
    _picture = drawGame();
    // The table's background, cloth, status scroll and the game flattened into one
    // picture of the table's design size: the preview shows it at half that size, so it
    // keeps every detail at twice the display's resolution, and the screen holds one
    // picture instead of the table's full-size ones.
    QImage table(TABLE_WIDTH, TABLE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be filled before anything is blended onto
    // it.
    table.fill(Qt::transparent);
    QPainter painter(&table);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Places a picture by its centre and by its size in table units rather than raw pixels: a 200
    // x 100 picture centred on (285, 225) starts at (185, 175).
    const auto draw = [&painter](const QImage &picture, const QPointF &centre) {
        const QSizeF size = picture.deviceIndependentSize();
        painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), picture);
    };
    const QImage background = CScreenPictures::image(QStringLiteral("RImageBackgroundD"));
    // Half its own size as the centre puts the background's top left corner exactly at (0, 0).
    draw(background,
        QPointF(
            background.deviceIndependentSize().width() / 2, background.deviceIndependentSize().height() / 2));
    draw(CScreenPictures::image(QStringLiteral("RImageDesktop")), Layout::CLOTH);
    draw(CScreenPictures::image(QStringLiteral("RImageGameStatusScroll")), Layout::STATUS_SCROLL);
    painter.drawImage(QPointF(0, 0), _picture);
    // QImage makes a deep copy when it is copied under an active painter, so painting ends before
    // the picture is handed on.
    painter.end();
    _table->setPicture(table);
}

QImage CGamePreview::drawGame() const
{
    QImage picture(TABLE_WIDTH, TABLE_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QList<int> seats = seatsFor(_game.countPlayers());
    // A count that cannot be seated gives a fully transparent picture, and the preview then shows
    // the bare table.
    if (seats.isEmpty())
        return picture;

    // The views live only for this drawing, in a scratch scene of their own.
    QGraphicsScene scratch(0, 0, TABLE_WIDTH, TABLE_HEIGHT);
    for (const SeatPlacement &place : placements(_game.countPlayers())) {
        const CGamePlayerPtr player = _game.players().at(place.player);
        if (!player)
            continue;
        auto *hand = new CGamePlayerView();
        scratch.addItem(hand);
        hand->setPos(place.hand);
        hand->setRotation(place.rotation);
        hand->setVid(place.vid);
        // Takes the prepared copy from handOf, so the viewer's cards appear sorted while the name
        // and score below come straight from the record.
        hand->player() = handOf(_game, place.player);
        hand->update();

        auto *plate = new CPlayerInfoBox(place.plateAlign);
        scratch.addItem(plate);
        plate->setPos(place.plate);
        plate->setPlayerName(player->canonicalName());
        plate->setScore(player->score());
        plate->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(player->score())));

        if (place.avatarDrawn) {
            auto *avatar = new CAvatarView();
            scratch.addItem(avatar);
            avatar->setPos(place.avatar);
            avatar->setScale(TableLayout::AVATAR_SCALE);
            avatar->setImageSrc(player->avatar);
            avatar->setNpc(player->type == CGamePlayer::PLAYER_NPC);
        }
    }
    auto *pile = new CGameDesktopView();
    scratch.addItem(pile);
    pile->setPos(TableLayout::PILE);
    pile->setDesktop(_game.desktop());
    auto *pack = new CGamePackPlayingCardsView();
    scratch.addItem(pack);
    pack->setPos(TableLayout::PACK);
    pack->setPack(_game.packCards());
    const int suit = _game.desktop().suit();
    // Any number outside 0 to 3 selects the last picture: suit 2 gives the diamond, -1 the picture
    // for no suit.
    scratch.addItem(pictureAt(nullptr, _suits.at(suit >= 0 && suit < 4 ? suit : 4), Layout::SUIT));

    const CGamePlayerPtr viewer = _game.players().value(0);
    // The button is a plain picture, drawn only while the first player's action is a call;
    // firstCall() decides between requesting a card and passing.
    if (viewer && viewer->action() == CGamePlayer::ACTION_CALL) {
        const QString stem = _game.firstCall() ? QStringLiteral("RImageButtonRequestCardNormal")
                                               : QStringLiteral("RImageButtonPassNormal");
        scratch.addItem(pictureAt(nullptr, CScreenPictures::localized(stem), Layout::BUTTON));
    }

    QPainter painter(&picture);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.setClipRect(QRect(0, 0, TABLE_WIDTH, TABLE_HEIGHT));
    // Source and target are the same rectangle, so one table unit becomes one pixel, and spots
    // where no item paints stay transparent.
    scratch.render(
        &painter, QRectF(0, 0, TABLE_WIDTH, TABLE_HEIGHT), QRectF(0, 0, TABLE_WIDTH, TABLE_HEIGHT));
    return picture;
}
