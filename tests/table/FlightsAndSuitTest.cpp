/*
 * Tests cards in flight and the suit chooser by driving them step by step instead of by a clock. A
 * flight is set up with init(), then move() is called once per frame until it gives false, while
 * the fixture's fake audio backend gathers the sounds started. Tests note the number of channels
 * beforehand, so that sounds() returns just what came later. The chooser is driven by pointer
 * events on a scene, and its reports are gathered from the changed signal.
 */
#include "CCallingCardModel.h"
#include "CDialogChooseSuit.h"
#include "CDistributionCardModel.h"
#include "CFakeAudioBackend.h"
#include "CGameEvent.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CSimpleButton.h"
#include "CTimer.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <gtest/gtest.h>

namespace {
class FlightsAndSuitTest : public TablePackageTest
{
protected:
    // Frames until move() gives false, and the sounds played meanwhile.
    template <class Flight> static int fly(Flight &flight, int limit = 200)
    {
        // The limit stops a flight that would never land. The call that gives false is not
        // counted.
        int frames = 0;
        while (flight.move() && frames < limit)
            ++frames;
        return frames;
    }

    QStringList sounds(int from) const
    {
        QStringList list;
        // A channel can be null and is then skipped, so the list may be shorter than the range.
        for (int i = from; i < audio.channels.size(); ++i)
            if (audio.channels[i])
                list << audio.channels[i]->sound().source();
        return list;
    }

    CFakeAudioBackend audio;
};
} // namespace

TEST_F(FlightsAndSuitTest, DealtCardsReachEverySeatInTheirFramesAndPoses)
{
    struct Case
    {
        QPointF end;
        double endRotation;
        double speed;
        int sound;
        double rate;
        int frames;
        const char *landing;
    };
    // The frame count is the longer axis of the way divided by the step, rounded up: from (619,
    // 200) to (255, 334) that is 364 / 12, so 31 frames. At 30 frames a second the step doubles to
    // 24 and 16 frames do. Sound 7 is the case that lands in silence.
    const Case cases[] = {
        { { 255, 334 }, -360, 12, 0, 60, 31, "RSoundCallA" },
        { { 126, 195 }, 90, 15, 1, 60, 33, "RSoundCallB" },
        { { 315, 116 }, 180, 10, 2, 60, 31, "RSoundCallC" },
        { { 444, 255 }, 270, 5, 3, 60, 35, "RSoundCallD" },
        { { 255, 334 }, -360, 12, 0, 30, 16, "RSoundCallA" },
        { { 126, 195 }, 90, 15, 7, 60, 33, nullptr },
    };
    QGraphicsRectItem area;
    for (const Case &c : cases) {
        CDistributionCardModel flight(&area);
        EXPECT_FALSE(flight.card->isVisible());
        flight.init({ 619, 200 }, -90, c.end, c.endRotation, c.speed, c.sound, c.rate);
        EXPECT_TRUE(flight.card->isVisible());
        EXPECT_EQ(flight.card->pos(), QPointF(619, 200));
        EXPECT_EQ(flight.card->rotation(), -90);
        // Scaling by 60 / rate keeps the duration about equal: 31 frames at 60 a second and 16 at
        // 30 both take roughly half a second.
        EXPECT_EQ(flight.step(), c.speed * 60 / c.rate);
        const int before = int(audio.channels.size());
        int frames = 0;
        while (flight.moving()) {
            ASSERT_TRUE(flight.move());
            ++frames;
            if (flight.moving()) {
                EXPECT_TRUE(sounds(before).isEmpty());
            }
        }
        EXPECT_EQ(frames, c.frames) << c.end.x();
        EXPECT_EQ(flight.card->pos(), c.end);
        EXPECT_EQ(flight.card->rotation(), c.endRotation);
        EXPECT_EQ(sounds(before), c.landing ? QStringList{ c.landing } : QStringList{});
        EXPECT_TRUE(flight.card->isVisible());
        // Landing still counts as a successful move and leaves the card shown; one more call is
        // needed to give false and hide it.
        EXPECT_FALSE(flight.move());
        EXPECT_FALSE(flight.card->isVisible());
    }
}

TEST_F(FlightsAndSuitTest, MutedAndStandingFlights)
{
    CDistributionCardModel flight;
    flight.mute = true;
    flight.init({ 300, 300 }, 10, { 255, 334 }, -360, 3);
    const int before = int(audio.channels.size());
    EXPECT_GT(fly(flight), 0);
    EXPECT_TRUE(sounds(before).isEmpty());
    flight.mute = false;
    // Start and end are the same, so the first move() already gives false: the card is hidden and
    // no landing sound plays, even with mute off.
    flight.init({ 255, 334 }, 0, { 255, 334 }, 0, 12);
    EXPECT_FALSE(flight.move());
    EXPECT_FALSE(flight.card->isVisible());
    EXPECT_TRUE(sounds(before).isEmpty());
}

TEST_F(FlightsAndSuitTest, PlayedCardCoversItsHandCardTurnsFaceUpAndLandsWhereThePileDrawsIt)
{
    TableScene table;
    auto *area = new QGraphicsRectItem(0, 0, 800, 450);
    area->setPen(Qt::NoPen);
    table.scene.addItem(area);
    auto *hand = new CGamePlayerView();
    hand->setParentItem(area);
    hand->setPos(285, 116);
    hand->setRotation(180);
    for (int i = 0; i < 4; ++i) {
        auto card = std::make_shared<CGamePlayingCard>(7 + i, 2);
        card->setHide(true);
        hand->player().putCard(card);
    }
    hand->update();
    CCallingCardModel flight(area);
    CGamePlayingCardView *source = hand->cards()[1];
    const QPointF sourceCorner = source->mapToScene(0, 0);
    const double angle = 0.25;
    // cornerForCentre() takes the angle in radians, while init() and QTransform take degrees,
    // hence the conversions below.
    const QPointF end = CCallingCardModel::cornerForCentre({ 290, 230 }, angle);
    flight.init(source, hand->rotation(), end, angle * 180 / M_PI, 2, 60);
    EXPECT_FALSE(source->isVisible());
    EXPECT_EQ(flight.card->pos(), sourceCorner);
    EXPECT_EQ(flight.card->rotation(), 180 + source->rotation());
    EXPECT_TRUE(flight.card->card().hide());
    ASSERT_TRUE(flight.move());
    EXPECT_FALSE(flight.card->card().hide());
    EXPECT_EQ(flight.card->card().rank(), 8);
    const int before = int(audio.channels.size());
    // The 1 is the move() made above, which turned the card face up.
    const int frames = 1 + fly(flight);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12); // the step is cut to whole units
    EXPECT_EQ(sounds(before), QStringList{ "RSoundCallC" });
    // The card's centre lies where the pile paints it.
    QTransform pose;
    pose.translate(end.x(), end.y());
    pose.rotate(angle * 180 / M_PI);
    EXPECT_LT(QLineF(pose.map(QPointF(30, 46)), QPointF(290, 230)).length(), 1e-9);

    // A short way moves one unit a frame.
    hand->update();
    CGamePlayingCardView *near = hand->cards()[0];
    const QPointF at = near->mapToScene(0, 0);
    flight.init(near, 180, at + QPointF(6, 0), 180 + near->rotation(), 0, 60);
    EXPECT_EQ(flight.step(), 1);
    // Six units at step 1 take six moves; here the 1 counts the closing call that gives false.
    EXPECT_EQ(1 + fly(flight), 7);
}

TEST_F(FlightsAndSuitTest, SuitChooserHidesBeforeItReportsAndResetsWhenShownAgain)
{
    TableScene table;
    auto *below = new CSimpleButton(true, "below", 40, 120);
    below->setPos(60, 60);
    table.scene.addItem(below);
    QList<int> belowReports;
    QObject::connect(below, &CSimpleButton::changed, [&] { belowReports.append(below->eventID()); });
    auto *dialog = new CDialogChooseSuit();
    dialog->hide();
    dialog->setPos(400, 225);
    table.scene.addItem(dialog);
    QList<std::pair<int, bool>> reports;
    QObject::connect(dialog, &CDialogChooseSuit::changed, [&] {
        // Visibility is recorded inside the handler, so false proves that the dialog was hidden
        // before the signal went out.
        reports.append({ dialog->suit(), dialog->isVisible() });
    });

    struct Case
    {
        QPointF at;
        int suit;
    };
    // The points lie 45 units from the dialog's centre at (400, 225) along both axes, one in each
    // quarter: suit 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    for (const Case c : { Case{ { 445, 270 }, 3 }, Case{ { 355, 180 }, 0 }, Case{ { 445, 180 }, 1 },
             Case{ { 355, 270 }, 2 } }) {
        dialog->show();
        EXPECT_EQ(dialog->suit(), -1);
        EXPECT_EQ(dialog->eventID(), 0);
        table.move(c.at); // hover changes the picture, reports nothing
        EXPECT_TRUE(reports.isEmpty());
        table.press(c.at);
        table.release(c.at);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0], std::make_pair(c.suit, false));
        EXPECT_EQ(dialog->eventID(), CGameEvent::EVENT_PLAYER_SELECTED_SUIT);
        EXPECT_FALSE(dialog->isVisible());
        reports.clear();
        table.move({ 700, 420 });
    }
    // While shown, the backdrop takes presses aimed beneath.
    dialog->show();
    table.press({ 60, 60 });
    table.release({ 60, 60 });
    EXPECT_TRUE(belowReports.isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}
