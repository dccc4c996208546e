/*
 * Slides a pull menu in and out by stepping the frame clock by hand and checks where it rests, how
 * long it travels and which item presses it reports. The fixture puts a three-item top menu into a
 * scene and logs eventTagID() at its notices. Tests click the tab, step until the menu rests and
 * then press items, since presses during a slide are not reported. The last two tests build their
 * own scenes for other edges and for a menu under a parent.
 */
#include "CDisplayRate.h"
#include "CFrameClock.h"
#include "CPullMenu.h"
#include "CSimpleButton.h"
#include "CWidgetKit.h"
#include "support/WidgetScene.h"

#include <QGraphicsRectItem>
#include <gtest/gtest.h>

namespace {
QImage picture(QColor color)
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

class PullMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is one shared instance. It is stopped so that only step() moves a menu, which
        // makes the frame counts exact.
        CFrameClock::instance()->stop();
        menu = new CPullMenu();
        for (int id = 1; id <= 3; ++id)
            menu->addMenuItem(id, picture(Qt::red), picture(Qt::green), picture(Qt::blue), picture(Qt::gray));
        w.scene.addItem(menu);
        log = listen(menu, &CPullMenu::eventTagID);
    }

    // Treats states 1 and 2 as moving and counts the steps until neither holds. The cap of 1000
    // turns a slide that never ends into a wrong count instead of a hang.
    int framesUntilResting()
    {
        int frames = 0;
        while ((menu->animationState() == 1 || menu->animationState() == 2) && frames < 1000) {
            CFrameClock::instance()->step();
            ++frames;
        }
        return frames;
    }
    // The tab's middle moves with the menu: scene y is 30 while hidden (-60 + 90) and 90 when
    // fully shown.
    void pullTab() { w.click({ 400, menu->y() + 90 }); }
    QPointF item(int n) const { return { 30.0 + 60 * (n - 1), menu->y() + 30 }; }

    WidgetScene w;
    CPullMenu *menu = nullptr;
    std::shared_ptr<QList<int>> log;
};
} // namespace

TEST_F(PullMenuTest, AttachingHidesItAboveTheTopEdge)
{
    EXPECT_EQ(menu->pos(), QPointF(0, -60));
    EXPECT_EQ(menu->animationState(), 0);
    EXPECT_EQ(menu->animationSpeed(), 5);
    EXPECT_EQ(menu->eventTagID(), -1);
}

TEST_F(PullMenuTest, SlidesInOverTwelveFramesThenReportsPresses)
{
    pullTab();
    CFrameClock::instance()->step();
    CFrameClock::instance()->step();
    EXPECT_EQ(menu->y(), -50);
    w.press(item(2)); // still sliding: not reported
    w.release(item(2));
    EXPECT_TRUE(log->isEmpty());
    // At 5 units a frame, 60 units take 12 frames; the two steps above brought y from -60 to -50,
    // so 10 are left.
    EXPECT_EQ(framesUntilResting() + 2, 12);
    EXPECT_EQ(menu->y(), 0);
    w.press(item(2));
    EXPECT_EQ(*log, (QList<int>{ 2 }));
    EXPECT_EQ(menu->eventTagID(), 2);
    w.release(item(2));
    EXPECT_EQ(log->size(), 1); // only the press counts

    menu->doHide();
    EXPECT_EQ(framesUntilResting(), 12);
    EXPECT_EQ(menu->y(), -60);
    // Hiding keeps the last tag; only clearEvents() brings back -1.
    EXPECT_EQ(menu->eventTagID(), 2);
    menu->clearEvents();
    EXPECT_EQ(menu->eventTagID(), -1);
}

TEST_F(PullMenuTest, TabReversesASlideOutButNotASlideIn)
{
    pullTab();
    for (int i = 0; i < 6; ++i)
        CFrameClock::instance()->step();
    pullTab(); // sliding in: stays sliding in
    // From y = -30 both directions need 6 frames, so the count alone proves little; the y of 0
    // below shows which way the menu went.
    EXPECT_EQ(framesUntilResting(), 6);
    EXPECT_EQ(menu->y(), 0);
    pullTab();
    for (int i = 0; i < 6; ++i)
        CFrameClock::instance()->step();
    EXPECT_EQ(menu->y(), -30);
    pullTab(); // sliding out: turns back
    EXPECT_EQ(framesUntilResting(), 6);
    EXPECT_EQ(menu->y(), 0);
}

TEST_F(PullMenuTest, SpeedFollowsTheFrameRate)
{
    struct Case
    {
        int fps;
        int speed;
        int frames;
    };
    // The expected speeds equal 300 / fps rounded down, so 24 gives 12 (from 12.5) and 60 / 12 = 5
    // frames. A rate of 0 falls back to speed 5.
    for (const Case c : { Case{ 30, 10, 6 }, Case{ 24, 12, 5 }, Case{ 25, 12, 5 }, Case{ 0, 5, 12 } }) {
        // Set before the new menu joins the scene, so that the rate is there when the menu is
        // attached.
        w.scene.setProperty(CDisplayRate::PROPERTY, c.fps);
        auto *other = new CPullMenu();
        w.scene.addItem(other);
        EXPECT_EQ(other->animationSpeed(), c.speed) << c.fps;
        // The fixture's menu has its tab at the same spot. The newer sibling lies on top and takes
        // the click.
        w.click({ 400, 30 });
        int frames = 0;
        while (other->y() < 0 && frames < 100) {
            CFrameClock::instance()->step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.fps;
        delete other;
    }
}

TEST_F(PullMenuTest, DisabledItemReportsNothing)
{
    menu->getMenuItem(3)->setEnabled(false);
    pullTab();
    framesUntilResting();
    w.press(item(3));
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(menu->getMenuItem(9), nullptr);
}

TEST_F(PullMenuTest, BackgroundLetsPressesThroughToWhatLiesBeneath)
{
    auto *beneath = new CSimpleButton();
    QImage big(800, 100, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::yellow);
    beneath->setFrameImage(CSimpleButton::STATE_NORMAL, big);
    beneath->setFrameImage(CSimpleButton::STATE_PRESSED, big);
    // The picture is centred on the position, so it spans y -10 to 90, and z -1 keeps it under the
    // menu.
    beneath->setPos(400, 40);
    beneath->setZValue(-1);
    w.scene.addItem(beneath);
    menu->setBackground(big);
    pullTab();
    framesUntilResting();
    auto beneathLog = listen(beneath);
    // Right of the items and the tab, so only the background lies between this press and the
    // button.
    w.press({ 700, 30 });
    EXPECT_EQ(*beneathLog, (QList<int>{ CSimpleButton::EVENT_BUTTON_DOWN }));
}

TEST_F(PullMenuTest, PositionAndCleanupRelayTheItems)
{
    menu->setPosition(4);
    EXPECT_EQ(menu->position(), CPullMenu::POSITION_TOP);
    EXPECT_EQ(menu->getMenuItem(2)->pos(), QPointF(90, 30));
    menu->setPosition(CPullMenu::POSITION_LEFT);
    EXPECT_EQ(menu->getMenuItem(1)->pos(), QPointF(30, 30));
    EXPECT_EQ(menu->getMenuItem(2)->pos(), QPointF(30, 90));
    menu->cleanup();
    EXPECT_EQ(menu->getMenuItem(1), nullptr);
    EXPECT_TRUE(menu->items().isEmpty());
    // After cleanup() placing starts over, so the new item gets the first place.
    CSimpleButton *first = menu->addMenuItem(5, picture(Qt::red), {}, {}, {});
    EXPECT_EQ(first->pos(), QPointF(30, 30));
}

TEST_F(PullMenuTest, DoHideRestsAHiddenMenuAndHidesAtOnceOnRequest)
{
    menu->doHide();
    // Even an already hidden menu enters the sliding-out state; the next frame finds it at its
    // edge and rests it.
    EXPECT_EQ(menu->animationState(), 2);
    CFrameClock::instance()->step();
    EXPECT_EQ(menu->animationState(), 0);
    EXPECT_EQ(menu->y(), -60);
    pullTab();
    framesUntilResting();
    menu->doHide(true);
    EXPECT_EQ(menu->animationState(), 0);
    EXPECT_EQ(menu->y(), -60);
}

TEST(PullMenuEdges, RightAndBottomMenusRestBeyondTheirEdge)
{
    CFrameClock::instance()->stop();
    WidgetScene w;
    auto *right = new CPullMenu(CPullMenu::POSITION_RIGHT, 60);
    auto *bottom = new CPullMenu(CPullMenu::POSITION_BOTTOM, 50);
    w.scene.addItem(right);
    w.scene.addItem(bottom);
    EXPECT_EQ(right->pos(), QPointF(800, 0));
    EXPECT_EQ(bottom->pos(), QPointF(0, 450));
    // The tab stays at (370, 60) of the menu whatever the edge: a bottom menu's tab hangs below the screen.
    EXPECT_EQ(bottom->mapToScene(QPointF(370, 60)), QPointF(370, 510));
}

TEST(PullMenuUnderAParent, BuiltUnderAParentInASceneItStartsOutOfViewAndSlides)
{
    CFrameClock::instance()->stop();
    WidgetScene w;
    auto *container = new QGraphicsRectItem();
    w.scene.addItem(container);
    auto *menu = new CPullMenu(CPullMenu::POSITION_TOP, CPullMenu::ITEM_SIZE_DEFAULT, container);
    EXPECT_EQ(menu->pos(), QPointF(0, -60));
    EXPECT_EQ(menu->animationState(), 0);
    w.click({ 400, menu->y() + 90 });
    // More than the 12 frames needed, so this also shows that the menu stops at 0.
    for (int frame = 0; frame < 20; ++frame)
        CFrameClock::instance()->step();
    EXPECT_TRUE(menu->isFullyShown());
    EXPECT_EQ(menu->y(), 0);
}
