/*
 * Drives a button by mouse, touch and doClick() and compares its state and the order of its
 * notices. In the logs 1 is down, 2 up, 3 hover and 4 out. The fixture runs on virtual time,
 * because doClick() releases by a timer that fires only when a test advances the clock. The tests
 * after the fixture's check the drawn pictures and how a button's notices climb through the
 * containers above it.
 */
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "CTimer.h"
#include "CWidgetKit.h"
#include "support/ListeningContainer.h"
#include "support/WidgetScene.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {
QImage picture(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// One button with an 80 by 40 picture for each of its four states, centred on (200, 200). The log
// starts empty, after the button has joined the scene.
class SimpleButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTimer::useVirtualTime(true);
        button = new CSimpleButton();
        for (int s = 0; s < 4; ++s)
            button->setFrameImage(s, picture(80, 40, QColor::fromHsv(s * 60, 200, 200)));
        button->setPos(200, 200);
        w.scene.addItem(button);
        log = listen(button);
    }
    // Virtual time is a global switch, so it has to be turned off again or later tests would wait
    // on timers that never run.
    void TearDown() override { CTimer::useVirtualTime(false); }

    WidgetScene w;
    CSimpleButton *button = nullptr;
    std::shared_ptr<QList<int>> log;
};
} // namespace

TEST_F(SimpleButtonTest, PressReleaseThenLeaveReportsDownUpOut)
{
    w.move({ 200, 200 });
    w.press({ 200, 200 });
    EXPECT_EQ(button->state(), CSimpleButton::STATE_PRESSED);
    w.release({ 200, 200 });
    EXPECT_EQ(button->state(), CSimpleButton::STATE_HOVER);
    w.move({ 400, 400 });
    EXPECT_EQ(button->state(), CSimpleButton::STATE_NORMAL);
    EXPECT_EQ(*log,
        (QList<int>{ CSimpleButton::EVENT_MOUSE_HOVER, CSimpleButton::EVENT_BUTTON_DOWN,
            CSimpleButton::EVENT_BUTTON_UP, CSimpleButton::EVENT_MOUSE_OUT }));
}

TEST_F(SimpleButtonTest, HoverReportsOncePerEntry)
{
    w.move({ 190, 200 });
    w.move({ 210, 205 });
    w.move({ 220, 210 });
    EXPECT_EQ(*log, (QList<int>{ CSimpleButton::EVENT_MOUSE_HOVER }));
    w.move({ 500, 100 });
    w.move({ 200, 200 });
    // Moves within the button added nothing; leaving adds 4 and coming back adds a second 3.
    EXPECT_EQ(*log, (QList<int>{ 3, 4, 3 }));
}

TEST_F(SimpleButtonTest, ReleaseOutsideReportsNoUpButOut)
{
    w.move({ 200, 200 });
    w.press({ 200, 200 });
    w.move({ 500, 300 });
    w.release({ 500, 300 });
    // The press began inside, but the release came outside: no 2 is logged, just the 4 for
    // leaving.
    EXPECT_EQ(*log, (QList<int>{ 3, 1, 4 }));
    EXPECT_EQ(button->state(), CSimpleButton::STATE_NORMAL);
}

TEST_F(SimpleButtonTest, TouchEndLeavesNoHoverPicture)
{
    w.move({ 200, 200 });
    // Drops the hover notice of the mouse move, so the log holds the tap alone.
    log->clear();
    w.touchTap({ 200, 200 });
    // The out notice follows the up without a move, as no pointer stays over the button once the
    // finger lifts.
    EXPECT_EQ(*log, (QList<int>{ 1, 2, 4 }));
    EXPECT_EQ(button->state(), CSimpleButton::STATE_NORMAL);
    EXPECT_FALSE(button->hovered());
}

TEST_F(SimpleButtonTest, DisabledButtonReportsNothingAndShowsItsPicture)
{
    button->setEnabled(false);
    EXPECT_EQ(button->state(), CSimpleButton::STATE_DISABLED);
    w.move({ 200, 200 });
    w.click({ 200, 200 });
    w.touchTap({ 200, 200 });
    button->doClick();
    // Longer than the 100 ms of a doClick(), so a release still pending would show up in the log.
    CTimer::advanceVirtualTime(200);
    EXPECT_TRUE(log->isEmpty());
    EXPECT_EQ(button->eventID(), CSimpleButton::EVENT_NONE);
    button->setEnabled(true);
    // The pointer last went to the button, yet enabling brings the normal picture and not the
    // hover one.
    EXPECT_EQ(button->state(), CSimpleButton::STATE_NORMAL);
}

TEST_F(SimpleButtonTest, DoClickPressesThenReleasesAfter100ms)
{
    button->doClick();
    EXPECT_EQ(button->state(), CSimpleButton::STATE_PRESSED);
    CTimer::advanceVirtualTime(50);
    button->doClick(); // under way: ignored
    EXPECT_EQ(*log, (QList<int>{ 1 }));
    // Completes 100 ms since the first call. Had the second call restarted the timer, the release
    // would come at 150 ms and the state would still be pressed here.
    CTimer::advanceVirtualTime(50);
    EXPECT_EQ(button->state(), CSimpleButton::STATE_NORMAL);
    button->doClick();
    CTimer::advanceVirtualTime(100);
    EXPECT_EQ(*log, (QList<int>{ 1, 2, 1, 2 }));
}

TEST_F(SimpleButtonTest, FramesAndWidthFollowTheShownState)
{
    // The states run from 0 to 3; a picture for index 7 is ignored and the width stays 80.
    button->setFrameImage(7, picture(10, 10, Qt::red));
    EXPECT_EQ(button->width(), 80);
    button->setFrameImage(CSimpleButton::STATE_HOVER, QImage());
    w.move({ 200, 200 });
    EXPECT_EQ(button->state(), CSimpleButton::STATE_HOVER);
    // width() follows the picture of the state now shown, and an empty picture counts as 0 wide.
    EXPECT_EQ(button->width(), 0);
    button->setFrameImage(CSimpleButton::STATE_NORMAL, picture(30, 20, Qt::blue));
    w.move({ 600, 400 });
    EXPECT_EQ(button->width(), 30);
}

TEST_F(SimpleButtonTest, EmptyButtonTakesNoPressButDoClickStillReports)
{
    auto *empty = new CSimpleButton();
    empty->setPos(600, 100);
    w.scene.addItem(empty);
    auto beneath = new QGraphicsRectItem(550, 50, 100, 100);
    w.scene.addItem(beneath);
    beneath->setZValue(-1);
    auto emptyLog = listen(empty);
    w.click({ 600, 100 });
    EXPECT_TRUE(emptyLog->isEmpty());
    EXPECT_EQ(empty->width(), 0);
    empty->doClick();
    // Only the press is logged, because virtual time is not advanced to the release.
    EXPECT_EQ(*emptyLog, (QList<int>{ 1 }));
}

TEST(SimpleButtonDrawn, DefaultsToHeight24AndCaptionWidthPlus80)
{
    CSimpleButton drawn(true, QStringLiteral("OK"));
    EXPECT_EQ(drawn.caption(), "OK");
    const QImage normal = drawn.frameImage(CSimpleButton::STATE_NORMAL);
    EXPECT_EQ(normal.height(), 24);
    // The caption is bold at half the height, 12: the button is its text width plus 80.
    const QFontMetricsF metrics(CWidgetKit::font(QStringLiteral("Verdana"), 12, true));
    // The text width is rounded up before 80 is added: 20.4 would give 21 + 80 = 101.
    EXPECT_EQ(normal.width(), int(std::ceil(metrics.horizontalAdvance(QStringLiteral("OK")))) + 80);
    // Hover is the normal picture brightened, pressed the gradient reversed.
    const QColor top = normal.pixelColor(normal.width() / 2, 3);
    const QColor hoverTop = drawn.frameImage(CSimpleButton::STATE_HOVER).pixelColor(normal.width() / 2, 3);
    // Brightening multiplies by 1.3 and stops at 255: 150 becomes 195, while 200 would be 260 and
    // becomes 255.
    EXPECT_EQ(hoverTop.red(), qMin(255, qRound(top.red() * 1.3)));
    const QColor pressedTop
        = drawn.frameImage(CSimpleButton::STATE_PRESSED).pixelColor(normal.width() / 2, 3);
    EXPECT_LT(pressedTop.blue(), top.blue());
    EXPECT_EQ(CSimpleButton().caption(), "");
}

TEST(SimpleButtonBubbling, ButtonNoticeTravelsToEveryListeningContainer)
{
    ListeningContainer screen;
    // Declared after screen so that it is destroyed first and leaves its parent. In the other
    // order screen would delete an object that lives on the stack.
    QGraphicsRectItem panel(&screen); // a plain container in between is passed over
    ListeningContainer *inner = new ListeningContainer();
    inner->setParentItem(&panel);
    auto *button = new CSimpleButton(true, QStringLiteral("Go"));
    button->setParentItem(inner);
    QSignalSpy outerSpy(&screen, &ListeningContainer::childChanged);
    QSignalSpy innerSpy(inner, &ListeningContainer::childChanged);
    CTimer::useVirtualTime(true);
    button->doClick();
    CTimer::advanceVirtualTime(100);
    CTimer::useVirtualTime(false);
    // Two notices, down and up, reach the outer container as well as the inner one.
    ASSERT_EQ(outerSpy.count(), 2);
    EXPECT_EQ(innerSpy.count(), 2);
    // The notice names the button it started from, not the inner container that passed it on.
    EXPECT_EQ(outerSpy.at(0).at(0).value<QObject *>(), button);

    // The other widgets keep their notices to their own listeners.
    auto *box = new CSimpleCheckBox();
    box->setParentItem(inner);
    auto *edit = new CSimpleEdit();
    edit->setParentItem(inner);
    auto *combo = new CSimpleComboBox();
    combo->setParentItem(inner);
    box->setChecked(true);
    combo->open();
    combo->addItem(QVariantMap{ { "label", "a" }, { "data", 1 } });
    combo->selectItem(0);
    // Still the two notices of the button: checking the box, opening the list and selecting an
    // item added none.
    EXPECT_EQ(outerSpy.count(), 2);
}
