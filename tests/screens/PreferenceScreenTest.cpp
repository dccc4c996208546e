// The options screen, driven as a person does: the five backs and their radio buttons,
// the sound and music boxes that follow the engine's answer, and the values it writes.
#include "CCardShirtView.h"
#include "CGameEvent.h"
#include "CGameScreenPreference.h"
#include "CMain.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleRadioButton.h"
#include "support/AccountStage.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Presses the options screen at the centres of its items and checks the chosen back, the reported
// event codes and the mute switches held in CMain. Presses go through the stage while values are
// written straight to the setters, which keeps the two ways apart: a press that changes something
// may sound a click, a written value stays silent. The fixture turns the sound on before and after
// each test and collects the reported codes in a list. In the sound and music test a connected
// lambda plays the engine and writes the answer back.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

class PreferenceScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMain::setSoundMute(false);
        screen = std::make_unique<CGameScreenPreference>();
        stage.show(screen.get());
        // Connected after the screen is shown, so the list holds only what the test itself brings
        // about.
        QObject::connect(screen.get(), &CGameScreenObject::changed, [this] { reports << screen->eventID(); });
    }
    void TearDown() override { CMain::setSoundMute(false); }

    // Counts the ticked buttons over all choices. A result of 1 together with a ticked radio(k)
    // proves that no other button stayed ticked.
    int checkedRadios() const
    {
        int n = 0;
        for (int k = 0; k < CGameScreenPreference::BACK_CHOICES; ++k)
            n += screen->radio(k)->checked() ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the screen goes first and the stage that shows it
    // is still alive then.
    AccountStage stage;
    std::unique_ptr<CGameScreenPreference> screen;
    QList<int> reports;
};

TEST_F(PreferenceScreen, OffersTheFirstFiveBacksWithTheFirstChosen)
{
    for (int k = 0; k < CGameScreenPreference::BACK_CHOICES; ++k)
        EXPECT_EQ(screen->back(k)->index(), k);
    EXPECT_EQ(screen->backsideIndex(), 0);
    EXPECT_TRUE(screen->radio(0)->checked());
    EXPECT_EQ(checkedRadios(), 1);
    EXPECT_FALSE(screen->soundMute());
    EXPECT_FALSE(screen->musicMute());
    EXPECT_TRUE(screen->soundBox()->checked());
}

TEST_F(PreferenceScreen, WrittenBackIsClampedAndSilent)
{
    const struct
    {
        int written;
        int chosen;
    } cases[] = { { 3, 3 }, { 6, 4 }, { 5, 4 }, { -1, 0 }, { 2, 2 }, { 2, 2 } };
    // The valid range is 0 to 4: 5 and 6 end at 4, and -1 ends at 0. The second 2 repeats the
    // current choice, which must stay ticked.
    for (const auto &c : cases) {
        screen->setBacksideIndex(c.written);
        EXPECT_EQ(screen->backsideIndex(), c.chosen) << c.written;
        EXPECT_TRUE(screen->radio(c.chosen)->checked()) << c.written;
        EXPECT_EQ(checkedRadios(), 1) << c.written;
    }
    EXPECT_EQ(stage.clicks(), 0);
    EXPECT_TRUE(reports.isEmpty());

    // Written while hidden, shown checked when the screen comes back.
    screen->hide();
    screen->setBacksideIndex(1);
    screen->show();
    EXPECT_TRUE(screen->radio(1)->checked());
    EXPECT_EQ(checkedRadios(), 1);
}

TEST_F(PreferenceScreen, PressOnABackOrItsRadioChoosesItWithOneClick)
{
    stage.click(centreOf(screen->back(3)));
    EXPECT_EQ(screen->backsideIndex(), 3);
    EXPECT_EQ(stage.clicks(), 1);

    stage.click(centreOf(screen->radio(1)));
    EXPECT_EQ(screen->backsideIndex(), 1);
    EXPECT_EQ(checkedRadios(), 1);
    EXPECT_EQ(stage.clicks(), 2);

    // The chosen back, by picture or by radio: nothing, not even a click.
    stage.click(centreOf(screen->back(1)));
    // The count stays at 2, one click for back 3 and one for radio 1.
    stage.click(centreOf(screen->radio(1)));
    EXPECT_EQ(screen->backsideIndex(), 1);
    EXPECT_EQ(stage.clicks(), 2);

    CMain::setSoundMute(true);
    // Muting silences the press but does not block it: the choice moves to 4 while the click count
    // stands still.
    stage.click(centreOf(screen->back(4)));
    EXPECT_EQ(screen->backsideIndex(), 4);
    EXPECT_EQ(stage.clicks(), 2);
    // Choosing a back sends no event; the choice is read from backsideIndex(), and only the OK
    // press below reports.
    EXPECT_TRUE(reports.isEmpty());

    CMain::setSoundMute(false);
    stage.click(centreOf(screen->okButton()));
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PREFERENCE });
}

TEST_F(PreferenceScreen, SoundAndMusicBoxesReportAndFollowTheAnswer)
{
    // The engine's part: turn the switch over and write it back.
    QObject::connect(screen.get(), &CGameScreenObject::changed, [this] {
        // The fixture's own connection was made earlier and Qt calls slots in connection order, so
        // the code is already in the list when this answer is written.
        if (screen->eventID() == CGameEvent::EVENT_SOUND) {
            CMain::setSoundMute(!screen->soundMute());
            screen->setSoundMute(CMain::soundMute());
        } else if (screen->eventID() == CGameEvent::EVENT_MUSIC) {
            CMain::setMusicMute(!screen->musicMute());
            screen->setMusicMute(CMain::musicMute());
        }
    });
    // The fixture resets the sound switch only, so this test keeps the music switch and puts it
    // back at the end.
    const bool music = CMain::musicMute();
    CMain::setMusicMute(false);

    stage.click(centreOf(screen->soundBox()));
    EXPECT_TRUE(CMain::soundMute());
    EXPECT_FALSE(screen->soundBox()->checked());
    // The click sounds although this very press ends in silence, so it is played before the report
    // reaches the lambda that mutes.
    EXPECT_EQ(stage.clicks(), 1);
    // With sound off the press plays nothing.
    stage.click(centreOf(screen->soundBox()));
    EXPECT_FALSE(CMain::soundMute());
    EXPECT_TRUE(screen->soundBox()->checked());
    EXPECT_EQ(stage.clicks(), 1);

    stage.click(centreOf(screen->musicBox()));
    EXPECT_TRUE(screen->musicMute());
    EXPECT_FALSE(screen->musicBox()->checked());
    EXPECT_EQ(
        reports, (QList<int>{ CGameEvent::EVENT_SOUND, CGameEvent::EVENT_SOUND, CGameEvent::EVENT_MUSIC }));
    CMain::setMusicMute(music);
}

TEST_F(PreferenceScreen, ABoxIsNeverTickedByThePressItself)
{
    stage.click(centreOf(screen->musicBox()));
    // No engine is connected here, so no answer comes and the box keeps its tick. A ticked box
    // means not muted, the reverse of the flag.
    EXPECT_TRUE(screen->musicBox()->checked());
    EXPECT_FALSE(screen->musicMute());
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_MUSIC });
    screen->setMusicMute(false);
    EXPECT_TRUE(screen->musicBox()->checked());
}

} // namespace
