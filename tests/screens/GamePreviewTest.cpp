// The saved-game preview: seats by player count in the table screen's layout, the viewer
// without an avatar, the viewer's hand sorted by suit, and a picture that shows a hand
// exactly at each seat in use.
#include "CGamePlayerView.h"
#include "CGamePreview.h"
#include "CPlayerInfoBox.h"
#include "TableLayout.h"
#include "support/GameBuilder.h"
#include "support/ScreenStage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The table screen's seats as its layout states them: hand place, rotation, orientation,
// avatar, plate and plate alignment.
struct SeatRow
{
    // Positions are in the table's coordinates and rotation is in degrees. avatarAt means nothing
    // when avatar is false.
    QPointF hand;
    qreal rotation;
    int vid;
    bool avatar;
    QPointF avatarAt;
    QPointF plate;
    int align;
};
// The index is the seat number: 0 is the viewer at the bottom, 1 the left, 2 the top and 3 the
// right side. The values are written out here, not taken from TableLayout, so that a change in the
// layout shows up as a failure.
const SeatRow TABLE_SEATS[] = {
    { { 285, 334 }, 0, CGamePlayerView::VID_HORZ, false, {}, { 285, 370 }, CPlayerInfoBox::ALIGN_CENTER },
    { { 126, 225 }, 90, CGamePlayerView::VID_VERT, true, { 50, 80 }, { 5, 120 }, CPlayerInfoBox::ALIGN_LEFT },
    { { 285, 116 }, 180, CGamePlayerView::VID_HORZ, true, { 150, 50 }, { 185, 15 },
        CPlayerInfoBox::ALIGN_LEFT },
    { { 444, 225 }, -90, CGamePlayerView::VID_VERT, true, { 525, 80 }, { 460, 120 },
        CPlayerInfoBox::ALIGN_LEFT },
};

// Builds a game with the owner, id 1, as the first player and NPCs with ids 11, 12 and so on after
// it. All get the same five cards in the same order.
CGameModel record(int players)
{
    GameBuilder game(5);
    game.owner(1, "Olga");
    for (int i = 1; i < players; ++i)
        game.seat(10 + i, QStringLiteral("N%1").arg(i), CGamePlayer::STATUS_PLAYING, GameBuilder::NPC);
    CGameModel model = game.build();
    for (const CGamePlayerPtr &player : model.players()) {
        // The suits come as 3, 0, 2, 0, 1, so an unsorted hand cannot pass for a sorted one, and
        // rank 14 put first marks the record order.
        for (const auto &[rank, suit] : { std::pair{ 14, 3 }, { 6, 0 }, { 12, 2 }, { 9, 0 }, { 7, 1 } })
            player->putCard(CPlayingCard(rank, suit));
        // Everyone but the owner holds their cards face down, as the viewer would see them.
        if (player->id != 1)
            for (int i = 0; i < player->countCards(); ++i)
                player->hideCard(i, true);
    }
    return model;
}

// True if any sampled pixel of the area is not fully transparent. It looks at every second pixel
// both ways, which is enough for something the size of a card but could miss a line one pixel
// wide.
bool drawnIn(const QImage &picture, const QRectF &area)
{
    const QImage part = picture.copy(area.toRect());
    for (int y = 0; y < part.height(); y += 2)
        for (int x = 0; x < part.width(); x += 2)
            if (qAlpha(part.pixel(x, y)) > 0)
                return true;
    return false;
}

class GamePreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScreenPackage::boot();
        ScreenPackage::useLanguage(QStringLiteral("en"));
    }
    ScreenStage stage;
};

TEST_F(GamePreviewTest, SeatsFollowTheTableScreensLayoutForEachPlayerCount)
{
    // Indexed by the number of players. Two sit opposite each other at 0 and 2, a third takes the
    // left seat, a fourth the right. Counts of 0, 1 and 5 must give no places at all.
    const QList<QList<int>> seatsByCount = { {}, {}, { 0, 2 }, { 0, 1, 2 }, { 0, 1, 2, 3 }, {} };
    for (int count = 0; count < seatsByCount.size(); ++count) {
        const QList<CGamePreview::SeatPlacement> places = CGamePreview::placements(count);
        // Must stop the test on a mismatch, because the loop below indexes the expected seats by
        // the same i.
        ASSERT_EQ(places.size(), seatsByCount.at(count).size()) << count;
        for (int i = 0; i < places.size(); ++i) {
            const CGamePreview::SeatPlacement &p = places.at(i);
            const int seat = seatsByCount.at(count).at(i);
            const SeatRow &row = TABLE_SEATS[seat];
            // Positions and rotations are compared both with the table above and with the layout
            // the game screen uses, so the preview cannot drift away from either.
            const TableLayout::Seat &table = TableLayout::SEATS.at(seat);
            // Players are placed in record order; it is the seat numbers that skip, so with two
            // players the second has index 1 but seat 2.
            EXPECT_EQ(p.player, i);
            EXPECT_EQ(p.seat, seat);
            EXPECT_EQ(p.hand, row.hand) << count << "/" << i;
            EXPECT_EQ(p.hand, table.hand);
            EXPECT_EQ(p.rotation, row.rotation);
            EXPECT_EQ(p.rotation, table.rotation);
            EXPECT_EQ(p.vid, row.vid);
            EXPECT_EQ(p.avatarDrawn, row.avatar) << "no avatar for the viewer";
            // A place without an avatar makes no promise about its avatar position, so that is
            // left unchecked for the viewer.
            if (row.avatar) {
                EXPECT_EQ(p.avatar, row.avatarAt);
                EXPECT_EQ(p.avatar, table.avatar);
            }
            EXPECT_EQ(p.plate, row.plate);
            EXPECT_EQ(p.plate, table.plate);
            EXPECT_EQ(p.plateAlign, row.align);
        }
    }
}

TEST_F(GamePreviewTest, APictureShowsHandsExactlyAtTheSeatsInUse)
{
    // Around each seat's hand place, clear of the plates, avatars, pile and pack.
    const QRectF handAreas[]
        = { { 245, 330, 80, 50 }, { 90, 190, 40, 70 }, { 245, 70, 80, 40 }, { 445, 190, 40, 70 } };
    // One row for each player count starting at two, hence the index players - 2: with three
    // players row 1 leaves seat 3 empty.
    const QList<QList<bool>> expected
        = { { true, false, true, false }, { true, true, true, false }, { true, true, true, true } };
    for (int players = 2; players <= 4; ++players) {
        CGamePreview preview;
        const CGameModel game = record(players);
        preview.setGame(&game);
        // All four seats are checked each time, so a hand drawn at an unused seat fails as surely
        // as a missing one.
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(drawnIn(preview.gamePicture(), handAreas[seat]), expected.at(players - 2).at(seat))
                << players << " players, seat " << seat;
    }
}

TEST_F(GamePreviewTest, TheViewersHandIsSortedBySuitAndOthersKeepTheirOrder)
{
    // The viewer's suits 3, 0, 2, 0, 1 must come back as 0, 0, 1, 2, 3. is_sorted accepts equal
    // neighbours, so the order within a suit is not checked here.
    const CGameModel game = record(2);
    const CGamePlayer viewer = CGamePreview::handOf(game, 0);
    QList<int> suits;
    for (const CGamePlayingCardPtr &card : viewer.cards())
        suits << card->suit();
    EXPECT_TRUE(std::is_sorted(suits.begin(), suits.end())) << "by suit";
    // The other hand must still begin with the 14 that was put first, and the card must stay face
    // down.
    const CGamePlayer other = CGamePreview::handOf(game, 1);
    EXPECT_EQ(other.peekCard(0)->rank(), 14) << "record order";
    EXPECT_TRUE(other.peekCard(0)->hide());
}

TEST_F(GamePreviewTest, ThePreviewKeepsItsOwnCopyInRecordOrder)
{
    CGameModel game = record(3);
    CGamePreview preview;
    preview.setGame(&game);
    // Changed after setGame, so the preview would show the new name if it shared its player
    // objects with the caller's model.
    game.players().first()->name = "Changed";
    EXPECT_EQ(preview.game().players().first()->name, "Olga");
    EXPECT_EQ(preview.game().players().at(1)->id, 11);
}

} // namespace
