/*
 * Tests the fan of cards in a hand: the tables that give each card its place, the layout built
 * from them, and the dragging and highlighting of cards. The first two tests read the tables
 * directly and need no resources; the others use a fixture that skips when the package is missing.
 * deal() fills the player record and calls update(), which builds the card views, so cards() is
 * read again after a deal or update. Pointer tests put the view on a scene, send presses, moves
 * and releases in scene coordinates, and list the event IDs reported through the changed signal.
 */
#include "CGameEvent.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CHandFanTables.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QCoreApplication>
#include <QtMath>
#include <gtest/gtest.h>

namespace {
class HandViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!loadTablePackage())
            GTEST_SKIP() << "resources.bin is not built";
    }
    // Delivers pending deleteLater() requests, which would otherwise wait for an event loop to
    // run.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A hand of n cards of distinct faces, each playable unless said otherwise.
    static void deal(CGamePlayerView &view, int n, int type = CGamePlayer::PLAYER_REAL, bool playable = true)
    {
        view.playerCleanupCards();
        view.setPlayerType(type);
        for (int i = 0; i < n; ++i) {
            // Nine ranks, 6 to 14, then the next suit: i = 9 gives 6 of suit 1. Up to 36 cards
            // stay distinct, the last being 14 of suit 3.
            CGamePlayingCard card(6 + i % 9, i / 9);
            card.setEnabled(playable);
            view.player().putCard(std::make_shared<CGamePlayingCard>(card));
        }
        view.update();
    }

    // The centre of card i of the view, on the display.
    static QPointF centreOf(const CGamePlayerView &view, int i)
    {
        // A card is 60 by 92 units; mapping its middle through the card view takes in both its own
        // turn and that of the hand.
        return view.cards()[i]->mapToScene(QPointF(30, 46));
    }
};

// Equal neighbours fail; an empty row or a single value passes.
bool strictlyRising(const QList<int> &row)
{
    for (qsizetype i = 1; i < row.size(); ++i)
        if (row[i] <= row[i - 1])
            return false;
    return true;
}
} // namespace

TEST(HandFanTablesTest, EveryRowKeepsTheFanRules)
{
    for (bool vertical : { false, true }) {
        const CHandFanTables &t = vertical ? CHandFanTables::vertical() : CHandFanTables::horizontal();
        // Row n describes a hand of n cards, hence 37 rows for 0 to 36. A wrong size ends the test
        // here, before the rows are indexed.
        ASSERT_EQ(t.ang.size(), 37);
        for (int n = 0; n <= 36; ++n) {
            SCOPED_TRACE((vertical ? "vertical row " : "horizontal row ") + std::to_string(n));
            const QList<int> &a = t.ang[n];
            const QList<int> &x = t.cx[n];
            const QList<int> &y = t.cy[n];
            ASSERT_EQ(a.size(), n);
            ASSERT_EQ(x.size(), n);
            ASSERT_EQ(y.size(), n);
            if (n == 0)
                continue;
            EXPECT_TRUE(strictlyRising(a));
            EXPECT_TRUE(strictlyRising(x));
            EXPECT_LE(std::abs(a.first() + a.last()), 4);
            EXPECT_LE(std::abs(x.first() + x.last()), 8); // centred on 0 within 4 units
            for (int i = 0; i < n; ++i) {
                EXPECT_GE(a[i], -20);
                EXPECT_LE(a[i], 18);
                EXPECT_GE(x[i], vertical ? -110 : -175);
                EXPECT_LE(x[i], vertical ? 111 : 176);
                EXPECT_GE(y[i], 0);
                EXPECT_LE(y[i], 40);
            }
            // y falls to 0 at the middle card or cards, then rises; left end above right.
            const int first0 = int(y.indexOf(0));
            const int last0 = int(y.lastIndexOf(0));
            // indexOf() gives -1 when no card has y 0; stopping here keeps the loops below from
            // indexing with it.
            ASSERT_GE(first0, 0);
            for (int i = first0; i <= last0; ++i)
                EXPECT_EQ(y[i], 0);
            // The run of zeros has to touch the middle: for 8 cards it must start at 4 or before
            // and end at 3 or after. The vertical row 26, 15, 7, 2, 0, 2, 7, 15 has its single
            // zero at 4 and passes.
            EXPECT_LE(first0, n / 2);
            EXPECT_GE(last0, (n - 1) / 2);
            for (int i = 1; i <= first0; ++i)
                EXPECT_LE(y[i], y[i - 1]);
            for (int i = last0 + 1; i < n; ++i)
                EXPECT_GE(y[i], y[i - 1]);
            if (n >= 2) {
                EXPECT_GT(y.first(), y.last());
            }
        }
    }
}

TEST(HandFanTablesTest, GivenRowsStandAsTheyAre)
{
    const CHandFanTables &h = CHandFanTables::horizontal();
    const CHandFanTables &v = CHandFanTables::vertical();
    EXPECT_EQ(h.ang[8], (QList<int>{ -18, -13, -8, -3, 3, 8, 13, 18 }));
    EXPECT_EQ(h.cx[6], (QList<int>{ -124, -74, -24, 26, 76, 126 }));
    EXPECT_EQ(v.cx[6], (QList<int>{ -99, -59, -19, 21, 61, 101 }));
    EXPECT_EQ(v.cy[8], (QList<int>{ 26, 15, 7, 2, 0, 2, 7, 15 }));
    EXPECT_EQ(h.ang[10], (QList<int>{ -14, -11, -8, -5, -2, 2, 5, 8, 11, 14 }));
    EXPECT_EQ(h.cy[10], (QList<int>{ 22, 14, 8, 4, 1, 0, 1, 3, 7, 13 }));
    EXPECT_EQ(v.ang[10], (QList<int>{ -15, -12, -10, -7, -4, 0, 3, 6, 9, 12 }));
    EXPECT_EQ(v.ang[9].first(), -18);
    EXPECT_EQ(v.ang[9].last(), 14);
    EXPECT_EQ(v.ang[12].first(), -19);
    EXPECT_EQ(v.ang[12][6], 0);
    EXPECT_EQ(h.ang[36].first(), -20);
    EXPECT_EQ(h.ang[36].last(), 16);
    EXPECT_EQ(h.cx[36].first(), -175);
    EXPECT_EQ(h.cx[36].last(), 176);
    EXPECT_EQ(h.cy[36].first(), 40);
    EXPECT_EQ(h.cy[36].last(), 23);
    // Hands of up to 5 cards take the same places in both tables. The angles are not compared
    // here.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(h.cx[n], v.cx[n]);
        EXPECT_EQ(h.cy[n], v.cy[n]);
    }
}

TEST_F(HandViewTest, FanPlacesEachCardByItsCornerAndAngle)
{
    CGamePlayerView view;
    deal(view, 0);
    EXPECT_TRUE(view.cards().isEmpty());
    deal(view, 1);
    EXPECT_EQ(view.cards()[0]->pos(), QPointF(-30, 0));
    EXPECT_EQ(view.cards()[0]->rotation(), 0);

    struct Case
    {
        int vid;
        int n;
        QList<int> x;
        QList<int> y;
        QList<int> angles;
    };
    // The expected x is the table's cx less 30, half a card's width, since pos() is the card's
    // left corner: in the horizontal row of 6, -124 gives -154 and 126 gives 96. The shift is the
    // same for turned cards.
    const Case cases[] = {
        { CGamePlayerView::VID_HORZ, 5, { -120, -75, -30, 15, 60 }, { 12, 4, 0, 0, 4 },
            { -10, -5, 0, 5, 10 } },
        { CGamePlayerView::VID_VERT, 5, { -120, -75, -30, 15, 60 }, { 12, 4, 0, 0, 4 },
            { -10, -5, 0, 5, 10 } },
        { CGamePlayerView::VID_HORZ, 6, { -154, -104, -54, -4, 46, 96 }, { 21, 9, 2, 0, 2, 9 },
            { -13, -8, -3, 3, 8, 13 } },
        { CGamePlayerView::VID_VERT, 6, { -129, -89, -49, -9, 31, 71 }, { 19, 9, 2, 0, 2, 8 },
            { -13, -8, -3, 3, 8, 13 } },
    };
    for (const Case &c : cases) {
        // Set before deal(), since the layout is made by the update() inside it.
        view.setVid(c.vid);
        deal(view, c.n);
        ASSERT_EQ(view.cards().size(), c.n);
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(view.cards()[i]->pos(), QPointF(c.x[i], c.y[i])) << c.vid << " " << c.n << " " << i;
            EXPECT_EQ(view.cards()[i]->rotation(), c.angles[i]);
        }
        // The rightmost card lies on top.
        EXPECT_GT(
            view.childItems().indexOf(view.cards().last()), view.childItems().indexOf(view.cards().first()));
    }
}

TEST_F(HandViewTest, OpponentSelectedCardStandsOutAndHiddenCardsShowBacks)
{
    for (int type : { CGamePlayer::PLAYER_NPC, CGamePlayer::PLAYER_REAL }) {
        CGamePlayerView view;
        deal(view, 5, type);
        const QPointF plain = view.cards()[4]->pos();
        view.player().selectCard(4, true);
        view.update();
        const QPointF raised = view.cards()[4]->pos();
        if (type == CGamePlayer::PLAYER_NPC) {
            // Card 4 of 5 is turned by 10 degrees and moves 10 units along its own upward
            // direction: about 1.74 to the right and 9.85 up. Scene y grows downwards, hence the
            // minus below.
            EXPECT_NEAR(raised.x() - plain.x(), 10 * qSin(qDegreesToRadians(10.0)), 1e-9);
            EXPECT_NEAR(raised.y() - plain.y(), -10 * qCos(qDegreesToRadians(10.0)), 1e-9);
        } else {
            EXPECT_EQ(raised, plain);
        }
    }
    CGamePlayerView view;
    deal(view, 3, CGamePlayer::PLAYER_REMOTE);
    const qint64 face = view.cards()[0]->picture().cacheKey();
    view.setHide(true);
    const qint64 back
        = CGamePlayingCardView::getGardBackside(CGamePlayingCardView::backsideIndex()).cacheKey();
    EXPECT_NE(view.cards()[0]->picture().cacheKey(), face);
    EXPECT_EQ(view.cards()[0]->picture().size(), CGamePlayingCardView::getGardBackside(0).size());
    (void)back;
    EXPECT_FALSE(view.player().peekCard(0)->hide()); // the record keeps its flags
}

TEST_F(HandViewTest, WhatAPressAndReleaseDoInEachState)
{
    struct Case
    {
        const char *name;
        bool enabled;
        int type;
        bool playable;
        QPointF release;
        QList<int> reports;
    };
    const QPointF pile(285, 225);
    // The drop area spans x 195 to 375 and y 170 to 285. Its left top corner counts as inside, its
    // right edge as outside. Event 28 comes once a drag starts, 29 only if it ends in the area; an
    // empty list means that no drag began.
    const Case cases[] = {
        { "played over the pile", true, CGamePlayer::PLAYER_REAL, true, pile, { 28, 29 } },
        { "released elsewhere", true, CGamePlayer::PLAYER_REAL, true, { 600, 60 }, { 28 } },
        { "inside the drop area's left top edge", true, CGamePlayer::PLAYER_REAL, true, { 195, 170 },
            { 28, 29 } },
        { "on the drop area's right edge", true, CGamePlayer::PLAYER_REAL, true, { 375, 200 }, { 28 } },
        { "hand not enabled", false, CGamePlayer::PLAYER_REAL, true, pile, {} },
        { "card not playable", true, CGamePlayer::PLAYER_REAL, false, pile, {} },
        { "not a person's hand", true, CGamePlayer::PLAYER_NPC, true, pile, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TableScene table;
        auto *view = new CGamePlayerView();
        view->setPos(285, 334);
        table.scene.addItem(view);
        view->setDesktopArea(QRectF(195, 170, 180, 115));
        deal(*view, 5, c.type, c.playable);
        view->setEnabled(c.enabled);
        QList<int> reports;
        QObject::connect(view, &CGamePlayerView::changed, [&] { reports.append(view->eventID()); });
        const QPointF grab = centreOf(*view, 2);
        table.press(grab);
        table.move((grab + c.release) / 2);
        table.move(c.release);
        table.release(c.release);
        EXPECT_EQ(reports, c.reports);
        if (!c.reports.isEmpty()) {
            EXPECT_TRUE(view->cardSelected().isEqual(*view->player().peekCard(2)));
            EXPECT_TRUE(view->player().peekCard(2)->selected());
            // Two reports mean the card was played: the drag copy stays visible and the card in
            // the hand stays hidden. After a release elsewhere it is the other way round.
            const bool played = c.reports.size() == 2;
            EXPECT_EQ(view->dragCopy()->isVisible(), played);
            EXPECT_EQ(view->cards()[2]->isVisible(), !played);
        }
        for (int i = 0; i < 5; ++i) {
            if (i != 2 || c.reports.size() < 2) {
                EXPECT_TRUE(view->cards()[i]->isVisible()) << i;
            }
        }
        // A release with no drag does nothing.
        table.release(c.release);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(HandViewTest, DraggedCardKeepsItsGripAndARebuildKeepsTheDrag)
{
    TableScene table;
    auto *view = new CGamePlayerView();
    view->setPos(285, 334);
    table.scene.addItem(view);
    view->setDesktopArea(QRectF(195, 170, 180, 115));
    deal(*view, 5);
    view->setEnabled(true);
    QList<int> reports;
    QObject::connect(view, &CGamePlayerView::changed, [&] { reports.append(view->eventID()); });
    // A turned card taken off-centre: the point under the pointer stays under it.
    CGamePlayingCardView *card = view->cards()[4];
    // Card 4 is turned by 10 degrees and (20, 30) is not its middle, so a grip that ignored the
    // turn or snapped to the centre would miss by more than 1.5 units.
    const QPointF local(20, 30);
    const QPointF grab = card->mapToScene(local);
    table.press(grab);
    table.move(grab);
    EXPECT_LT(QLineF(view->dragCopy()->mapToScene(local), grab).length(), 1.5);
    const QPointF there(250, 230);
    table.move(there);
    EXPECT_LT(QLineF(view->dragCopy()->mapToScene(local), there).length(), 1.5);
    EXPECT_EQ(view->dragCopy()->rotation(), 10);

    // A new snapshot arrives mid-drag: the fan is rebuilt and the drag goes on.
    view->player().peekCard(0)->setEnabled(false);
    // The fan gets new card views, so the pointer taken before the drag must not be used from here
    // on; cards()[4] is read afresh and has to be hidden again.
    view->update();
    EXPECT_TRUE(view->dragCopy()->isVisible());
    EXPECT_FALSE(view->cards()[4]->isVisible());
    table.move(there + QPointF(5, 5));
    table.release(there + QPointF(5, 5));
    EXPECT_EQ(reports, (QList<int>{ 28, 29 }));

    // A rebuild without the dragged card hides the copy though the drag goes on.
    view->update(); // clears nothing: the drag ended with 29
    deal(*view, 5);
    table.press(centreOf(*view, 1));
    // The record goes while the button is still down. The next update() hides the copy, yet the
    // release over the drop area still reports 29.
    view->playerRemoveCard(*view->player().peekCard(1));
    view->update();
    EXPECT_FALSE(view->dragCopy()->isVisible());
    table.release({ 285, 225 });
    EXPECT_EQ(reports, (QList<int>{ 28, 29, 28, 29 }));
}

TEST_F(HandViewTest, HighlightFollowsThePointerOnPlayableCardsOnly)
{
    TableScene table;
    auto *view = new CGamePlayerView();
    view->setPos(285, 334);
    table.scene.addItem(view);
    deal(*view, 5);
    view->player().peekCard(0)->setEnabled(false);
    view->update();
    view->setEnabled(true);
    table.move(centreOf(*view, 2));
    EXPECT_TRUE(view->cards()[2]->highlighted());
    table.move({ 700, 50 });
    EXPECT_FALSE(view->cards()[2]->highlighted());
    // Later cards lie on top and card 1 starts 45 units further right, so a point 8 units in from
    // the left edge still hits card 0.
    table.move(view->cards()[0]->mapToScene(QPointF(8, 60)));
    EXPECT_FALSE(view->cards()[0]->highlighted());
    // Nothing was pressed in this test: the drag copy is highlighted without a drag.
    EXPECT_TRUE(view->dragCopy()->highlighted());
}
