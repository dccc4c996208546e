/*
 * Checks how a sound object drives its platform channels: fading, muting, looping, replacing a
 * playing sound and releasing itself. The fixture supplies fake channels, numbered in the order
 * they are opened, and a clock that advance moves. Playing opens a channel, stop starts a timed
 * fade on it, and finish acts as the platform reporting a natural end. soundComplete is counted to
 * tell natural ends from stopped ones.
 */
#include "CSoundChannel.h"
#include "support/AudioFixture.h"

#include <QPointer>
#include <QSignalSpy>

namespace {
const CSound kClick = CSound::effect(QStringLiteral("RSoundClick"));

class SoundChannelTest : public AudioFixture
{
protected:
    // Plays the click, stops it and lets that many steps of its fade pass.
    void playThenFade(CSoundChannel &sound, int steps)
    {
        // With the default volume of 1, two steps leave the channel at 0.8 and still playing.
        sound.play(kClick);
        sound.stop();
        advance(steps * CSoundChannel::SILENT_INTERVAL);
    }
};

TEST_F(SoundChannelTest, FadeStepsDownAndStopsSilentlyAtTheEleventhTick)
{
    CSoundChannel sound;
    sound.setVolume(0.5);
    QSignalSpy complete(&sound, &CSoundChannel::soundComplete);
    sound.play(kClick);
    ASSERT_TRUE(sound.played());
    EXPECT_DOUBLE_EQ(channel(0)->volume(), 0.5);

    sound.stop();
    for (int tick = 1; tick <= 10; ++tick) {
        advance(CSoundChannel::SILENT_INTERVAL);
        // Each tick takes off a tenth of the starting volume: 0.5, 0.45, 0.4 and so on. The tenth
        // reaches 0 with the channel still open, and the eleventh closes it.
        EXPECT_NEAR(channel(0)->volume(), 0.5 * (1.0 - tick * 0.1), 1e-9) << "tick " << tick;
        EXPECT_FALSE(channel(0)->stopped()) << "tick " << tick;
    }
    advance(CSoundChannel::SILENT_INTERVAL);
    EXPECT_TRUE(channel(0)->stopped());
    EXPECT_FALSE(sound.played());
    EXPECT_FALSE(sound.fading());
    EXPECT_EQ(complete.count(), 0);
}

TEST_F(SoundChannelTest, MuteDuringAFadeSilencesItAndUnmuteResumesAtTheFadeLevel)
{
    CSoundChannel sound;
    playThenFade(sound, 2);
    EXPECT_NEAR(channel(0)->volume(), 0.8, 1e-9);

    sound.setMute(true);
    EXPECT_EQ(channel(0)->volume(), 0);
    // The fade keeps counting while muted. This third tick moves the hidden level from 0.8 to 0.7,
    // which unmuting then reveals.
    advance(CSoundChannel::SILENT_INTERVAL);
    EXPECT_EQ(channel(0)->volume(), 0);

    sound.setMute(false);
    EXPECT_NEAR(channel(0)->volume(), 0.7, 1e-9);
    // Three ticks have passed, so eight more reach the eleventh, which stops the channel.
    advance(8 * CSoundChannel::SILENT_INTERVAL);
    EXPECT_TRUE(channel(0)->stopped());
    EXPECT_FALSE(sound.played());
}

TEST_F(SoundChannelTest, LoopRestartsUntilAFadeThenCompletesOnce)
{
    CSoundChannel sound;
    QSignalSpy complete(&sound, &CSoundChannel::soundComplete);
    sound.setMute(true);
    sound.play(kClick, true);
    // A loop restarts by opening a second platform channel, so the mute has to be applied to the
    // new one as well.
    channel(0)->finish();
    ASSERT_EQ(audio.channels.size(), 2);
    EXPECT_EQ(channel(1)->volume(), 0) << "a restarted loop keeps the mute";
    EXPECT_TRUE(sound.played());
    EXPECT_EQ(complete.count(), 0);

    // A looping sound that ends while it fades is not restarted.
    sound.stop();
    advance(CSoundChannel::SILENT_INTERVAL);
    channel(1)->finish();
    EXPECT_EQ(audio.channels.size(), 2);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(sound.played());
    advance(CSoundChannel::SILENT_INTERVAL);
    EXPECT_FALSE(sound.fading());
}

TEST_F(SoundChannelTest, LoopRestartWithoutAChannelEndsSilently)
{
    CSoundChannel sound;
    QSignalSpy complete(&sound, &CSoundChannel::soundComplete);
    sound.play(kClick, true);
    // Channels run out after the first has started, so it is the restart that fails. The sound
    // then counts as ended, but no completion is reported.
    audio.channelsAvailable = false;
    channel(0)->finish();
    EXPECT_FALSE(sound.played());
    EXPECT_EQ(complete.count(), 0);
}

TEST_F(SoundChannelTest, PlayOverAPlayingSoundStopsItAtOnceAndStartsAtFullVolume)
{
    CSoundChannel sound;
    sound.setVolume(0.6);
    QSignalSpy complete(&sound, &CSoundChannel::soundComplete);
    playThenFade(sound, 3);

    sound.play(CSound::effect(QStringLiteral("RSoundBookSheet")));
    EXPECT_TRUE(channel(0)->stopped());
    // The fade had brought the old channel down to 0.42; the new one starts from the set volume of
    // 0.6.
    EXPECT_DOUBLE_EQ(channel(1)->volume(), 0.6);
    EXPECT_FALSE(sound.fading());
    EXPECT_EQ(complete.count(), 0);
}

TEST_F(SoundChannelTest, StopsDuringAFade)
{
    CSoundChannel sound;
    playThenFade(sound, 2);
    // A second stop neither restarts nor hastens the fade: the next tick still goes from 0.8 to
    // 0.7.
    sound.stop();
    EXPECT_NEAR(channel(0)->volume(), 0.8, 1e-9) << "a second stop() changes nothing";
    advance(CSoundChannel::SILENT_INTERVAL);
    EXPECT_NEAR(channel(0)->volume(), 0.7, 1e-9);

    sound.stop(true);
    EXPECT_TRUE(channel(0)->stopped());
    EXPECT_FALSE(sound.fading());
    EXPECT_FALSE(sound.played());
}

TEST_F(SoundChannelTest, AnEndedOneShotIgnoresStop)
{
    CSoundChannel sound;
    QSignalSpy complete(&sound, &CSoundChannel::soundComplete);
    sound.play(kClick);
    channel(0)->finish();
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(sound.played());
    // With nothing playing, stop starts no fade, and the immediate form does not report completion
    // a second time.
    sound.stop();
    EXPECT_FALSE(sound.fading());
    sound.stop(true);
    EXPECT_EQ(complete.count(), 1);
}

TEST_F(SoundChannelTest, FadingTimeIsClamped)
{
    // Values are held between 25 and 5000, and a value inside that range is kept as given.
    const struct
    {
        int set, read;
    } cases[] = { { 10, 25 }, { 9000, 5000 }, { 400, 400 } };
    for (const auto &c : cases) {
        CSoundChannel sound;
        sound.setFadingTime(c.set);
        EXPECT_EQ(sound.fadingTime(), c.read) << c.set;
    }
}

TEST_F(SoundChannelTest, DroppedChannelsPlayToTheirEndAndThenGo)
{
    QList<QPointer<CSoundChannel>> dropped;
    for (int i = 0; i < 5; ++i)
        dropped.append(CSoundChannel::create()->play(kClick));
    // Running the pending deletions here shows that a sound nobody owns stays alive while it
    // plays.
    flushDeletes();
    ASSERT_EQ(audio.playingCount(), 5);
    for (const auto &sound : dropped)
        EXPECT_TRUE(sound && sound->played());

    for (int i = 0; i < 5; ++i)
        channel(i)->finish();
    flushDeletes();
    for (int i = 0; i < 5; ++i) {
        // The platform channel may already have gone with its sound, so a null one is accepted
        // too.
        EXPECT_TRUE(channel(i) == nullptr || channel(i)->finished()) << i;
        EXPECT_TRUE(dropped[i].isNull()) << i;
    }
}

TEST_F(SoundChannelTest, ADroppedChannelWithoutAPlatformChannelGoesAtOnce)
{
    audio.channelsAvailable = false;
    QPointer<CSoundChannel> sound = CSoundChannel::create()->play(kClick);
    // The object can still be read after a failed play because its deletion waits for
    // flushDeletes.
    EXPECT_FALSE(sound->played());
    flushDeletes();
    EXPECT_TRUE(sound.isNull());
}

TEST_F(SoundChannelTest, AnOwnedChannelOutlivesItsSound)
{
    CSoundChannel sound;
    // This sound lives on the stack, so a self-deletion meant for created ones would be an error
    // here. The guard would turn null if it happened.
    QPointer<CSoundChannel> guard(&sound);
    sound.play(kClick);
    channel(0)->finish();
    flushDeletes();
    EXPECT_FALSE(guard.isNull());
}
} // namespace
