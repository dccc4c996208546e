/*
 * Checks which picture a card view shows and when that picture changes. Each test sets card
 * records on views and compares the cache keys of the pictures, so equal keys mean the very same
 * shared image, not one that merely looks alike. The fixture loads the resource package first and
 * skips without it. It also resets the back index, which is static and would otherwise carry over
 * from earlier tests in the same process.
 */
#include "CGameEvent.h"
#include "CGamePlayingCardView.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
class CardViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!loadTablePackage())
            GTEST_SKIP() << "resources.bin is not built";
        CGamePlayingCardView::setBacksideIndex(0);
    }
};

qint64 keyOf(const QImage &image)
{
    return image.cacheKey();
}
qint64 faceKey(int rank, int suit)
{
    return keyOf(CGamePlayingCardView::cardImage(suit * 15 + rank));
}
qint64 backKey()
{
    return keyOf(CGamePlayingCardView::getGardBackside(CGamePlayingCardView::backsideIndex()));
}
} // namespace

TEST_F(CardViewsTest, PictureRuleShowsTheBackForHiddenOrEmptyCardsAndTheFaceOtherwise)
{
    CGamePlayingCardView view;
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.picture().isNull());
    const QImage back = view.picture();

    struct Case
    {
        int rank;
        int suit;
        bool hide;
        bool face;
    };
    // Rank 0 is the empty card. Face images are indexed by suit * 15 + rank, so rank 14 of suit 3
    // is image 59, and 15 slots a suit keep ranks 0 to 14 of different suits apart.
    const Case cases[] = { { 0, 0, false, false }, { 14, 3, false, true }, { 14, 3, true, false },
        { 6, 0, false, true }, { 12, 2, true, false } };
    for (const Case &c : cases) {
        CGamePlayingCard card(c.rank, c.suit);
        card.setHide(c.hide);
        view.setCard(card);
        view.update();
        if (c.face) {
            EXPECT_EQ(
                view.picture().cacheKey(), CGamePlayingCardView::cardImage(c.suit * 15 + c.rank).cacheKey());
        } else {
            EXPECT_EQ(view.picture().cacheKey(), back.cacheKey()) << c.rank << " " << c.suit;
        }
    }
    EXPECT_EQ(view.boundingRect().contains(QRectF(0, 0, 60, 92)), true);
    EXPECT_EQ(view.shape().boundingRect(), QRectF(0, 0, 60, 92));
    (void)faceKey;
    (void)backKey;
}

TEST_F(CardViewsTest, SettersIgnoreOutOfRangeOrEqualValuesAndHideAloneWaitsForUpdate)
{
    CGamePlayingCardView view;
    view.setCard(10, 1);
    const qint64 ten = view.picture().cacheKey();
    // Each pair breaks one limit by a single step: rank 15 or -1, suit 4 or -1. The other half of
    // the pair is valid, but the old card has to stay whole.
    for (auto [rank, suit] : { std::pair{ 15, 1 }, { -1, 1 }, { 10, 4 }, { 10, -1 } }) {
        view.setCard(rank, suit);
        EXPECT_EQ(view.rank(), 10);
        EXPECT_EQ(view.suit(), 1);
    }
    view.setRank(99);
    view.setSuit(7);
    EXPECT_EQ(view.picture().cacheKey(), ten);

    CGamePlayingCard hidden(10, 1);
    hidden.setHide(true);
    hidden.setSelected(true);
    view.setCard(hidden); // rank and suit equal: the picture waits
    EXPECT_EQ(view.picture().cacheKey(), ten);
    EXPECT_TRUE(view.card().selected());
    view.hide();
    view.show(); // showing refreshes
    EXPECT_NE(view.picture().cacheKey(), ten);
    EXPECT_FALSE(view.isEmpty());
    view.setRank(0);
    EXPECT_TRUE(view.isEmpty());
}

TEST_F(CardViewsTest, FlightCardBuiltHiddenAndCardLooksIgnoreSelectionFlags)
{
    CGamePlayingCardView hidden(false);
    EXPECT_FALSE(hidden.isVisible());
    CGamePlayingCardView a;
    CGamePlayingCardView b;
    CGamePlayingCard plain(8, 2);
    // Were either extra flag to hide the card, b would show the back and the two keys would
    // differ.
    CGamePlayingCard flagged(8, 2, true, true);
    a.setCard(plain);
    b.setCard(flagged);
    EXPECT_EQ(a.picture().cacheKey(), b.picture().cacheKey());
}
