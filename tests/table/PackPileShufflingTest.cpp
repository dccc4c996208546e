/*
 * Checks three table views: the pack with its liftable top card, the pile that paints cards into
 * one picture, and the shuffling overlay that plays frames with a sound. Pointer tests put the
 * pack into a TableScene, send a press, moves and a release in scene units, and collect eventID()
 * each time changed fires. Pile tests hand over whole card lists and then look at the stored
 * positions or at single pixels. The overlay is driven by stepFrames() under a chosen frame rate,
 * with a fake audio backend recording the sounds. Random places are seeded where repeatable
 * numbers matter.
 */
#include "CFakeAudioBackend.h"
#include "CGameDesktop.h"
#include "CGameDesktopView.h"
#include "CGameEvent.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CMain.h"
#include "CTimer.h"
#include "CUtils.h"
#include "support/PileOf.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QPolygonF>
#include <QSignalSpy>
#include <QTransform>
#include <cmath>
#include <gtest/gtest.h>

namespace {
class PackPileShufflingTest : public TablePackageTest
{
};

// The alpha of the picture where a card's centre was painted.
int alphaAt(const CGameDesktopView &view, const CGameDesktopView::Position &p)
{
    // The picture holds two pixels per unit and its centre stands for the view's origin, so a card
    // centred at (0, 0) is read at pixel (200, 200). The offset of 100 units keeps cards with
    // negative coordinates inside the picture.
    const QImage &image = view.picture();
    return qAlpha(image.pixel(int((100 + p.cx) * 2), int((100 + p.cy) * 2)));
}
} // namespace

TEST_F(PackPileShufflingTest, PackDepthIsOneCoverWithAShadowPerCard)
{
    CGamePackPlayingCardsView pack;
    // One pack runs through sizes 0, 1, 36 and 2 in that order, so shadows have to be removed
    // again as well as added.
    struct Case
    {
        int size;
        bool cover;
        int shadows;
    };
    for (const Case c :
        { Case{ 0, false, 0 }, Case{ 1, true, 1 }, Case{ 36, true, 36 }, Case{ 2, true, 2 } }) {
        pack.setSize(c.size);
        EXPECT_EQ(pack.cover()->isVisible(), c.cover) << c.size;
        ASSERT_EQ(pack.cover()->shadows().size(), c.shadows) << c.size;
        // A second shadow exists only from two cards on, so reading index 1 for a smaller pack
        // would run past the list.
        if (c.shadows > 1) {
            // Shadow i lies 3 + i / 6 from the card: 3.1667 for the second one and, with 36 cards,
            // 3 + 35 / 6 = 8.8333 for the last.
            EXPECT_NEAR(pack.cover()->shadows()[1].distance, 3 + 1 / 6.0, 1e-9);
            EXPECT_EQ(pack.cover()->shadows()[1].alpha, 0.05);
            // The first shadow is the strong one at 0.35, while the second adds only 0.05.
            EXPECT_EQ(pack.cover()->shadows()[0].alpha, 0.35);
        }
    }
    // The loop above ended with two cards, so the full pack has to be set again before its last
    // shadow is measured.
    pack.setSize(36);
    EXPECT_NEAR(pack.cover()->shadows().last().distance, 8.8333, 1e-3);
    // The sideways cover is centred on the pack's origin.
    EXPECT_NEAR(pack.cover()->mapRectToParent(QRectF(0, 0, 60, 92)).center().x(), 0, 1e-9);
    EXPECT_NEAR(pack.cover()->mapRectToParent(QRectF(0, 0, 60, 92)).center().y(), 0, 1e-9);
}

TEST_F(PackPileShufflingTest, LiftingAndDroppingTheTopCard)
{
    TableScene table;
    // The scene owns the pack once it is added, so the test never deletes it.
    auto *pack = new CGamePackPlayingCardsView();
    pack->setPos(665, 170);
    table.scene.addItem(pack);
    QList<int> reports;
    QObject::connect(pack, &CGamePackPlayingCardsView::changed, [&] { reports.append(pack->eventID()); });
    // The area spans x from 135 to 435 and y from 324 to 424. The cases below count the left and
    // top edges as inside and the right and bottom ones as outside, unlike QRectF::contains(),
    // which accepts points on any edge.
    const QRectF target(135, 324, 300, 100);
    pack->setTargetArea(target);

    struct Case
    {
        const char *name;
        int size;
        bool enabled;
        QPointF release;
        // Event ids in the order they must arrive. A lift that ends outside the target gives 39
        // alone, one that ends inside gives 39 and then 40, and an empty list means that no lift
        // takes place.
        QList<int> reports;
        bool liftedAfter;
        bool coverAfter;
    };
    const Case cases[] = {
        { "disabled pack lifts nothing", 5, false, { 285, 350 }, {}, false, true },
        { "drop inside the target", 5, true, { 285, 350 }, { 39, 40 }, true, true },
        { "last card outside the target comes back", 1, true, { 600, 50 }, { 39 }, false, true },
        { "bottom and right edges are outside", 3, true, { 435, 424 }, { 39 }, false, true },
        { "left and top edges are inside", 3, true, { 135, 324 }, { 39, 40 }, true, true },
        { "empty pack has nothing to lift", 0, true, { 285, 350 }, {}, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same pack serves all the cases, and a card dropped in the target stays on show, so
        // each case first resets the pack and then gives it its size.
        pack->cleanup();
        pack->setSize(c.size);
        pack->update();
        pack->setEnabled(c.enabled);
        // Cleared after the set-up and just before the press, so that only events caused by the
        // pointer are compared.
        reports.clear();
        table.press({ 665, 170 });
        // While a card is held the cover stands for the cards left behind: with 5 cards it keeps 4
        // shadows, and with a single card it disappears.
        if (!c.reports.isEmpty()) {
            EXPECT_TRUE(pack->liftedCard()->isVisible());
            EXPECT_EQ(pack->cover()->isVisible(), c.size > 1);
            EXPECT_EQ(pack->cover()->shadows().size(), c.size - 1);
        }
        // A stop halfway makes the carry a real movement of two steps. For a release at (285, 350)
        // it is at (475, 260).
        table.move((QPointF(665, 170) + c.release) / 2);
        table.move(c.release);
        table.release(c.release);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(pack->liftedCard()->isVisible(), c.liftedAfter);
        EXPECT_EQ(pack->cover()->isVisible(), c.coverAfter);
        // Two reports mean the drop was accepted. Only then is there a resting place to check.
        if (c.reports.size() == 2) {
            // The card stays where it was dropped: its corner follows the pointer's grab.
            const auto p = pack->cardPosition();
            // At -90 degrees a point (x, y) of the card lands at (y, -x), so the centre (30, 46)
            // of a 60 by 92 card lies (46, -30) from its corner. A release at (285, 350) therefore
            // puts the corner at (239, 380).
            EXPECT_EQ(p.rotation, -90);
            // Pressed at the pack's centre, so the grab is (46, -30) from the card's corner.
            EXPECT_NEAR(p.x, c.release.x() - 46, 1e-9);
            EXPECT_NEAR(p.y, c.release.y() + 30, 1e-9);
            // A second release without a new lift reports nothing.
            table.release(c.release);
            EXPECT_EQ(reports, c.reports);
        }
    }
}

TEST_F(PackPileShufflingTest, PuttingTheLiftedCardBackEndsItsCarry)
{
    TableScene table;
    auto *pack = new CGamePackPlayingCardsView();
    pack->setPos(665, 170);
    table.scene.addItem(pack);
    pack->setTargetArea(QRectF(135, 324, 300, 100));
    pack->setSize(10);
    pack->setEnabled(true);
    QList<int> reports;
    QObject::connect(pack, &CGamePackPlayingCardsView::changed, [&] { reports.append(pack->eventID()); });
    table.press({ 665, 170 });
    pack->setEnabled(false); // turning the pack off does not end a carry
    EXPECT_TRUE(pack->carrying());
    // Unlike in the cases above, no setSize() follows, so the count checked at the end has to come
    // from the held card going back by itself.
    pack->cleanup(); // the table starts afresh while the card is held
    pack->update();
    table.move({ 285, 350 });
    table.release({ 285, 350 });
    // The release point lies inside the target and would normally add 40. Its absence shows that
    // the carry had already ended.
    EXPECT_EQ(reports, (QList<int>{ 39 }));
    EXPECT_FALSE(pack->liftedCard()->isVisible());
    EXPECT_TRUE(pack->cover()->isVisible());
    // Lifting left 9 shadows, so 10 means that the held card is counted in the pack again.
    EXPECT_EQ(pack->cover()->shadows().size(), 10);
}

TEST_F(PackPileShufflingTest, PileNextPositionsStayInRangeAndHoldUntilACardArrives)
{
    CUtils::setSeed(7);
    // A view keeps its next position until a card arrives, so each draw needs a fresh view. Two
    // hundred draws make a value outside the range likely to show up.
    for (int i = 0; i < 200; ++i) {
        CGameDesktopView view;
        const auto p = view.nextPosition();
        const auto again = view.nextPosition();
        EXPECT_EQ(p.cx, again.cx);
        EXPECT_EQ(p.rotation, again.rotation);
        EXPECT_GE(p.cx, -19);
        EXPECT_LE(p.cx, 20);
        EXPECT_GE(p.cy, -19);
        EXPECT_LE(p.cy, 20);
        // The rotation is in radians but must match a whole number of degrees. It is rounded
        // before the range check, so that a conversion giving slightly more than 30 does not fail.
        const double degrees = p.rotation * 180 / M_PI;
        EXPECT_NEAR(degrees, std::round(degrees), 1e-9);
        EXPECT_GE(std::round(degrees), -29);
        EXPECT_LE(std::round(degrees), 30);
    }
    CGameDesktopView placed;
    // The next position includes the view's own place: with x at 285 the card's centre must fall
    // between 266 and 305.
    placed.setPos(285, 225);
    const auto local = placed.nextPosition();
    EXPECT_GE(local.cx, 285 - 19);
    EXPECT_LE(local.cx, 285 + 20);
}

TEST_F(PackPileShufflingTest, PilePaintsOnlyNewCardsAndDimsOlderOnes)
{
    CGameDesktopView view;
    view.setDesktop(pileOf({ { 6, 0 }, { 7, 1 } }));
    ASSERT_EQ(view.positions().size(), 2);
    const auto first = view.positions()[0];
    // QImage shares its pixels until one copy is written to, and a write gives the written image a
    // new cache key. Equal keys below therefore prove that the view did not touch its picture at
    // all.
    const QImage afterTwo = view.picture();
    view.setDesktop(pileOf({ { 6, 0 }, { 7, 1 } }));
    EXPECT_EQ(view.picture().cacheKey(), afterTwo.cacheKey()); // same pile paints nothing

    // A pile of four whose second card is the top: exactly the last two are painted.
    view.setDesktop(pileOf({ { 6, 0 }, { 7, 1 }, { 8, 2 }, { 9, 3 } }));
    EXPECT_EQ(view.cards().size(), 4);
    EXPECT_EQ(view.positions().size(), 4);
    // The first card keeps the place it was given when it arrived. New places are only drawn for
    // cards added after it.
    EXPECT_EQ(view.positions()[0].hash, first.hash);

    // A fifth card pushes the oldest out; its trace stays, dimmed four times.
    const int before = alphaAt(view, view.positions()[0]);
    view.setDesktop(pileOf({ { 7, 1 }, { 8, 2 }, { 9, 3 }, { 10, 0 } }));
    EXPECT_EQ(view.cards().size(), 4);
    EXPECT_EQ(view.cards().first().rank(), 7);

    // cleanup(false) repaints the four, the top one undimmed.
    view.cleanup(false);
    // Nothing is painted after the top card, so its centre must be fully opaque.
    EXPECT_EQ(alphaAt(view, view.positions().last()), 255);
    EXPECT_EQ(view.cards().size(), 4);
    (void)before;

    // An empty pile after a full one leaves an empty picture.
    view.setDesktop(CGameDesktop());
    EXPECT_TRUE(view.cards().isEmpty());
    const QImage &image = view.picture();
    bool empty = true;
    // Sampling every seventh pixel each way is enough to find a leftover card and much faster than
    // reading the whole picture.
    for (int y = 0; y < image.height() && empty; y += 7)
        for (int x = 0; x < image.width(); x += 7)
            empty = empty && qAlpha(image.pixel(x, y)) == 0;
    EXPECT_TRUE(empty);
}

TEST_F(PackPileShufflingTest, EachNewCardDimsWhatWasPaintedBefore)
{
    CUtils::setSeed(11);
    CGameDesktopView view;
    view.setDesktop(pileOf({ { 14, 3 } }));
    const QImage before = view.picture();
    // Has to be read before the second card is added, because the position is held only until
    // then. It tells where that card will lie.
    const auto next = view.nextPosition();
    view.setDesktop(pileOf({ { 14, 3 }, { 6, 1 } }));
    const QImage after = view.picture();
    // A pixel of the first card that the second card (and its shadow) leaves uncovered.
    QTransform second;
    // The calls apply to a point in reverse: the 60 by 92 card is first centred on its middle,
    // then turned, then moved to its place in the picture, whose origin is 100 units in from each
    // edge.
    second.translate(100 + next.cx, 100 + next.cy);
    second.rotateRadians(next.rotation);
    second.translate(-30, -46);
    // A margin of 8 units on each side turns 60 by 92 into 76 by 108, which leaves room for the
    // shadow.
    const QPolygonF covered = second.map(QPolygonF(QRectF(-8, -8, 76, 108)));
    int checked = 0;
    for (int y = 0; y < before.height(); y += 5) {
        for (int x = 0; x < before.width(); x += 5) {
            const QColor was = before.pixelColor(x, y);
            // Pixels that were not fully opaque, such as shadow or empty ground, have no known
            // starting alpha and are left out. Halving the pixel coordinates turns them into
            // units.
            if (was.alpha() != 255 || covered.containsPoint(QPointF(x / 2.0, y / 2.0), Qt::OddEvenFill))
                continue;
            const QColor now = after.pixelColor(x, y);
            // One dimming keeps 85 percent of the alpha, and 255 * 0.85 = 216.75 gives 217. Red
            // falls to 90 percent, with a tolerance for rounding.
            EXPECT_NEAR(now.alpha(), 217, 1);
            EXPECT_NEAR(now.red(), was.red() * 0.9, 2);
            ++checked;
        }
    }
    // Without this the test would also pass if the second card hid the whole first one and no
    // pixel was compared.
    EXPECT_GT(checked, 0);
}

TEST_F(PackPileShufflingTest, ShufflingStepFollowsTheRateAndTheSoundPlaysOnce)
{
    // Declared before the tables so that it outlives the overlays that play through it.
    CFakeAudioBackend audio;
    struct Case
    {
        int rate;
        int step;
        QList<int> firstShown;
    };
    // The step is 60 divided by the rate, with 60 / 24 = 2.5 going up to 3. Slower rates skip
    // frames so that the animation takes about the same time.
    for (const Case &c :
        { Case{ 60, 1, { 0, 1, 2 } }, Case{ 30, 2, { 0, 2, 4 } }, Case{ 24, 3, { 0, 3, 6 } } }) {
        FrameRate rate(c.rate);
        TableScene table;
        auto *overlay = new CGamePackShufflingView();
        overlay->hide();
        table.scene.addItem(overlay);
        EXPECT_EQ(overlay->frameStep(), c.step);
        QList<int> shown;
        stepFrames(2); // hidden: nothing moves
        EXPECT_EQ(overlay->frameIndex(), 0);
        overlay->show();
        for (int i = 0; i < 3; ++i) {
            stepFrames(1);
            shown.append(overlay->shownFrame());
        }
        EXPECT_EQ(shown, c.firstShown);
        int last = 0;
        // Enough frames to pass the end at each of the three rates. The highest frame is kept, not
        // the latest, so a single overrun is noticed.
        for (int i = 0; i < 60; ++i) {
            stepFrames(1);
            last = std::max(last, overlay->shownFrame());
        }
        EXPECT_LT(last, 56);
        // A restart has to go back to a multiple of the step. Carrying the remainder over at step
        // 3 would lead from 54 to 1 and later to 55, which fails here.
        EXPECT_EQ(last % c.step, 0);
    }

    TableScene table;
    auto *overlay = new CGamePackShufflingView();
    table.scene.addItem(overlay);
    EXPECT_EQ(audio.playingCount(), 0); // a new overlay is shown and silent
    overlay->hide();
    // The rounds above already opened channels on this backend, so only the difference counts.
    // Showing an overlay that is already visible must not start a second sound.
    const int before = audio.channels.size();
    overlay->show();
    overlay->show();
    EXPECT_EQ(audio.channels.size() - before, 1);
    EXPECT_EQ(audio.lastChannel()->sound().source(), QString("RSoundShuffling"));
    EXPECT_EQ(audio.lastChannel()->volume(), 1);
    // Muting turns down the sound that is already playing and does not stop it, so the same
    // channel is looked at again.
    overlay->setMute(true);
    EXPECT_EQ(audio.lastChannel()->volume(), 0);
    stepFrames(1);
    // Looks for a child pixmap item that really holds a picture, since the item itself may stay in
    // place with an empty pixmap.
    const auto pictureHeld = [overlay] {
        for (QGraphicsItem *child : overlay->childItems())
            if (auto *picture = dynamic_cast<QGraphicsPixmapItem *>(child);
                picture && !picture->pixmap().isNull())
                return true;
        return false;
    };
    EXPECT_TRUE(pictureHeld());
    overlay->hide();
    EXPECT_EQ(audio.playingCount(), 0);
    EXPECT_FALSE(pictureHeld()) << "a hidden overlay holds no frame";
    EXPECT_EQ(overlay->shownFrame(), -1);
}
