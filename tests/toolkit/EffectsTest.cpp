/*
 * Drives the frame-rate meter, the spinner and the twinkling light without waiting for real time.
 * The fixture puts CTimer on virtual time and stops the shared frame clock, so frames pass only
 * when frames() steps the clock, and meter windows close only when a test advances the timer.
 * Items placed in a scene take their display tempo from it, and a rate that a test wants is set as
 * a scene property before the item is added. A light outside a scene is stepped directly, which
 * leaves the frame tempo out of the picture.
 */
#include "CDisplayRate.h"
#include "CFPSCounter.h"
#include "CFlashLight.h"
#include "CFrameClock.h"
#include "CPreloader.h"
#include "CTimer.h"
#include "CUtils.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
void frames(int n)
{
    for (int i = 0; i < n; ++i)
        CFrameClock::instance()->step();
}

class EffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Virtual time is a static switch that outlives the fixture, so TearDown turns it off
        // again for the tests that follow.
        CTimer::useVirtualTime(true);
        // With the shared clock stopped, the exact frame counts below do not depend on how fast
        // the test runs.
        CFrameClock::instance()->stop();
        scene.setSceneRect(0, 0, 800, 450);
    }
    void TearDown() override { CTimer::useVirtualTime(false); }

    // Counts the given frames in each 500 ms window.
    static void windows(CFPSCounter &, std::initializer_list<int> counts)
    {
        // The meter argument is not used: frames and time reach the meter through the shared clock
        // and timer.
        for (int count : counts) {
            // The frames come before the time advance so that they fall into the window which the
            // advance then closes.
            frames(count);
            CTimer::advanceVirtualTime(CFPSCounter::WINDOW_MS);
        }
    }
    // Items still in the scene are deleted with it, so tests need no delete for what they add.
    QGraphicsScene scene;
};

TEST_F(EffectsTest, FrameRateAveragesTheNewestFourWindows)
{
    CFPSCounter meter;
    EXPECT_EQ(meter.frameRate(), 1) << "before the first window";
    windows(meter, { 0 });
    EXPECT_EQ(meter.frameRate(), 1) << "no frame counted";
    // Four windows of 30 frames make 120 frames in 2 s, hence 60. The empty window before them no
    // longer counts.
    windows(meter, { 30, 30, 30, 30 });
    EXPECT_EQ(meter.frameRate(), 60);
    // The oldest 30 gives way to 10: 30 + 30 + 30 + 10 = 100 frames in 2 s, hence 50.
    windows(meter, { 10 });
    EXPECT_EQ(meter.frameRate(), 50);
    windows(meter, { 10, 10, 10 });
    EXPECT_EQ(meter.frameRate(), 20);
    EXPECT_LE(meter.samples().size(), CFPSCounter::MAX_SAMPLES);
}

TEST_F(EffectsTest, FrameRateIsCappedOnlyOnTheDisplay)
{
    scene.setProperty(CDisplayRate::PROPERTY, 24);
    CFPSCounter offDisplay;
    auto *onDisplay = new CFPSCounter;
    scene.addItem(onDisplay);
    // 15 frames in each half second are 30 a second for both meters. The scene's 24 limits only
    // the meter placed in it.
    for (int i = 0; i < 4; ++i) {
        frames(15);
        CTimer::advanceVirtualTime(CFPSCounter::WINDOW_MS);
    }
    EXPECT_EQ(onDisplay->frameRate(), 24);
    EXPECT_EQ(offDisplay.frameRate(), 30);
}

TEST_F(EffectsTest, SpinnerRowsRunClockwiseAtTheDisplayTempo)
{
    // A row holds the alpha of the twelve dots. The full dot has the row's index, the next two
    // clockwise are 0, and the rest rise by 0.1 back to it. The arrays compare exactly, so a
    // computed 0.1 * 3 would not match 0.3.
    const std::array<double, 12> row1 = { 0.9, 1, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8 };
    const std::array<double, 12> row11 = { 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1 };
    EXPECT_EQ(CPreloader::alphas()[1], row1);
    EXPECT_EQ(CPreloader::alphas()[11], row11);
    for (int r = 0; r < CPreloader::FRAMES; ++r) {
        EXPECT_EQ(CPreloader::alphas()[r][r], 1.0) << r;
        // The remainder wraps row 11 round to dot 0.
        EXPECT_EQ(CPreloader::alphas()[r][(r + 1) % 12], 0.0) << r;
    }

    // Speed is the number of frames a row lasts. 60 and 30 fit 120 / rate, a rate of 0 gives the
    // same 2 as 60, and 200 still gives one whole frame.
    const struct
    {
        QVariant rate;
        int speed;
    } cases[] = { { 60, 2 }, { 30, 4 }, { 0, 2 }, { 200, 1 } };
    for (const auto &c : cases) {
        QGraphicsScene display;
        display.setProperty(CDisplayRate::PROPERTY, c.rate);
        auto *spinner = new CPreloader;
        EXPECT_FALSE(spinner->isVisible());
        display.addItem(spinner);
        EXPECT_EQ(spinner->speed(), c.speed) << c.rate.toInt();
        // One frame short of a turn. At speed 1 this is frames(0), which does nothing, and the
        // next frame turns the row.
        frames(c.speed - 1);
        EXPECT_EQ(spinner->frameIndex(), 0);
        frames(1);
        EXPECT_EQ(spinner->frameIndex(), 1) << "the rows turn while hidden";
        for (int i = 0; i < 12; ++i)
            EXPECT_DOUBLE_EQ(spinner->dotAlpha(i), row1[i]);
        // Ten more turns lead from row 1 to row 11, and one further turn wraps to 0.
        frames(10 * c.speed);
        EXPECT_EQ(spinner->frameIndex(), 11);
        frames(c.speed);
        EXPECT_EQ(spinner->frameIndex(), 0);
    }
}

TEST_F(EffectsTest, SpinnerRadiusFollowsTheDotPicture)
{
    CPreloader spinner;
    EXPECT_EQ(spinner.radius(), 25);
    EXPECT_NEAR(spinner.dotCenter(3).x(), 0, 1e-9);
    EXPECT_NEAR(spinner.dotCenter(3).y(), 25, 1e-9) << "dot 3 is a quarter turn clockwise, below the centre";

    QImage dot(20, 20, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::white);
    spinner.setBitmapData(dot);
    EXPECT_EQ(spinner.radius(), 55);
    EXPECT_NEAR(spinner.dotCenter(0).x(), 55, 1e-9);
    EXPECT_NEAR(spinner.dotCenter(6).x(), -55, 1e-9);

    // A package picture: 40 x 40 pixels at ratio 2 is a 20 x 20 dot.
    QImage packaged(40, 40, QImage::Format_ARGB32_Premultiplied);
    packaged.fill(Qt::white);
    packaged.setDevicePixelRatio(2);
    spinner.setBitmapData(packaged);
    // The size counts in design units, so the radius must equal that of the plain 20 x 20 dot.
    EXPECT_EQ(spinner.radius(), 55);
}

// A click on the scene, as the view would deliver it (the release ends the mouse grab).
void press(QGraphicsScene &scene, QPointF at)
{
    QGraphicsSceneMouseEvent down(QEvent::GraphicsSceneMousePress);
    down.setScenePos(at);
    down.setButton(Qt::LeftButton);
    down.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &down);
    QGraphicsSceneMouseEvent up(QEvent::GraphicsSceneMouseRelease);
    up.setScenePos(at);
    up.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(&scene, &up);
}

struct PressTarget : QGraphicsRectItem
{
    using QGraphicsRectItem::QGraphicsRectItem;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        // Accepting keeps the press here and makes this item the mouse grabber until the release.
        event->accept();
    }
    int presses = 0;
};

TEST_F(EffectsTest, SpinnerBackdropDimsAndLetsPointerInputThrough)
{
    // Added first, so the spinner, a later sibling, is stacked above it and meets the pointer
    // first.
    auto *below = new PressTarget(0, 0, 800, 450);
    scene.addItem(below);
    auto *spinner = new CPreloader(false);
    scene.addItem(spinner);
    spinner->setPos(400, 225);
    spinner->setVisible(true);

    QImage image(800, 450, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With the target hidden, only the spinner paints, and the pixel at (50, 50), far from the
    // dots, shows the backdrop alone.
    below->setVisible(false);
    {
        QPainter painter(&image);
        scene.render(&painter);
    }
    below->setVisible(true);
    EXPECT_NEAR(qAlpha(image.pixel(50, 50)), 0.1 * 255, 2) << "backdrop of alpha 0.1";

    press(scene, spinner->mapToScene(spinner->dotCenter(0)));
    press(scene, QPointF(50, 50));
    EXPECT_EQ(below->presses, 2) << "pointer input passes through the dimmed backdrop";

    spinner->setTransparent(true);
    press(scene, spinner->mapToScene(spinner->dotCenter(0)));
    // The count stays at 2 because the dot took the press. The next press misses the dots and
    // reaches the target.
    EXPECT_EQ(below->presses, 2) << "without the backdrop the dots hold the press";
    press(scene, QPointF(50, 50));
    EXPECT_EQ(below->presses, 3);
}

TEST_F(EffectsTest, LightTwinklesBetweenItsBounds)
{
    CFlashLight light(QImage(30, 10, QImage::Format_ARGB32));
    EXPECT_FALSE(light.brightening()) << "a new light starts fading";

    light.setState(1, true);
    light.step();
    EXPECT_EQ(light.alpha(), 1) << "one step at 1 before it fades";
    EXPECT_FALSE(light.brightening());
    light.step();
    EXPECT_LE(light.alpha(), 0.9);
    EXPECT_GE(light.alpha(), 0.7);

    // A fading step takes at least 0.1, so 0.15 drops to 0.05 or less and is set to 0.
    light.setState(0.15, false);
    light.step();
    EXPECT_EQ(light.alpha(), 0) << "below 0.1 becomes 0";
    light.step();
    EXPECT_TRUE(light.brightening());
    EXPECT_EQ(light.alpha(), 0);
    light.step();
    EXPECT_GE(light.alpha(), 0.1);
}

TEST_F(EffectsTest, LightLeavesTheSeededSourceAlone)
{
    CUtils::setSeed(7);
    const double first = CUtils::random();
    // The same seed gives the same next number, unless the light draws from this source in
    // between.
    CUtils::setSeed(7);
    CFlashLight light(QImage(8, 8, QImage::Format_ARGB32));
    for (int i = 0; i < 10; ++i)
        light.step();
    EXPECT_EQ(CUtils::random(), first) << "a lit screen does not shift a seeded deal";
}

TEST_F(EffectsTest, LightTurnsAboutItsCentre)
{
    CFlashLight light(QImage(30, 10, QImage::Format_ARGB32));
    EXPECT_EQ(light.picturePos(), QPointF(-15, -5));
    for (int i = 1; i <= 360; ++i) {
        light.step();
        EXPECT_DOUBLE_EQ(light.angle(), i % 360);
        EXPECT_NEAR(light.pictureCenter().x(), 0, 1e-9);
        EXPECT_NEAR(light.pictureCenter().y(), 0, 1e-9);
    }

    // A package picture at ratio 2 turns about its centre in design units.
    QImage packaged(60, 20, QImage::Format_ARGB32);
    packaged.setDevicePixelRatio(2);
    CFlashLight twice(packaged);
    EXPECT_EQ(twice.picturePos(), QPointF(-15, -5));
    for (int i = 1; i <= 90; ++i)
        twice.step();
    EXPECT_NEAR(twice.pictureCenter().x(), 0, 1e-9);
    EXPECT_NEAR(twice.pictureCenter().y(), 0, 1e-9);
}

TEST_F(EffectsTest, LightStepsEveryTempoPlusOneFramesAndTakesTheDisplayTempo)
{
    auto *light = new CFlashLight(QImage(8, 8, QImage::Format_ARGB32));
    light->setSpeedAnimation(3);
    scene.addItem(light);
    EXPECT_EQ(light->speed(), 2) << "the display's tempo replaces an earlier one";
    // Speed 2 means a step on each third frame: two frames do nothing, the third turns the light
    // by one degree.
    frames(2);
    EXPECT_EQ(light->angle(), 0);
    frames(1);
    EXPECT_EQ(light->angle(), 1);
    frames(3);
    EXPECT_EQ(light->angle(), 2);

    light->setSpeedAnimation(5);
    // removeItem() hands ownership back to the test. Placing the light again shows that only its
    // first placement takes over the display's tempo.
    scene.removeItem(light);
    scene.addItem(light);
    EXPECT_EQ(light->speed(), 5) << "a tempo set after the first placement stays";
    delete light;
}
} // namespace
