/*
 * Tests the background music manager: the order of songs, the fade from one to the next, mute and
 * volume, and playing files from a folder. The manager reports through one changed signal whose
 * meaning is read from eventID(), and Owner answers song requests by calling play() from inside
 * that signal. Fake channels stand for the sound output, and fades move on only when a test
 * advances the time. Folder tests add a temporary directory, whose listing arrives from the
 * background, and finish each file load by hand with finishLoad().
 */
#include "CMusicManager.h"
#include "CUtils.h"
#include "support/AudioFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
CSound songOf(int number)
{
    return CSound::song(QStringLiteral("RMusicBg_%1").arg(number));
}

// The owner's side: records every notice and answers song requests as the client engine does.
struct Owner
{
    explicit Owner(CMusicManager &manager)
        : manager(manager)
    {
        QObject::connect(&manager, &CMusicManager::changed, [this] {
            // Noted before the answer, because play() below may raise further notices while this
            // one is still being handled.
            events.append(this->manager.eventID());
            if (this->manager.eventID() == CMusicManager::EVENT_REQUEST_SONG && answerSongs) {
                requested.append(this->manager.songID());
                this->manager.play(songOf(this->manager.songID()));
            }
        });
    }
    CMusicManager &manager;
    // When false, a request is still noted in events but is neither answered nor added to
    // requested.
    bool answerSongs = true;
    QList<int> events;
    QList<int> requested;
};

class MusicManagerTest : public AudioFixture
{
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        // A fixed seed makes anything drawn from CUtils, such as the shuffle of a folder list, the
        // same on each run.
        CUtils::setSeed(7);
    }
    // Runs the fade to its end and returns the number of 50 ms ticks it took.
    int fadeTicks(CMusicManager &manager)
    {
        int ticks = 0;
        // The limit of 1000 ticks ends the loop if a fade never finishes, so the test fails
        // instead of hanging.
        while (manager.fading() && ticks < 1000) {
            advance(CMusicManager::SILENT_INTERVAL);
            ++ticks;
        }
        return ticks;
    }
    CMusicManager manager;
};

TEST_F(MusicManagerTest, SongNumbersPlayInListOrderWithAFadeBetweenAndWrap)
{
    Owner owner(manager);
    for (int n = 1; n <= 9; ++n)
        manager.songs().append(n);

    manager.play();
    ASSERT_TRUE(manager.played());
    EXPECT_DOUBLE_EQ(audio.lastChannel()->volume(), 0.3);
    for (int i = 0; i < 9; ++i) {
        CFakeAudioChannel *current = audio.lastChannel();
        // A song is already playing, so this call starts its fade, and the next song gets its
        // channel once the fade is over.
        manager.play();
        const double before = current->volume();
        advance(CMusicManager::SILENT_INTERVAL);
        EXPECT_NEAR(current->volume(), before - 0.01, 1e-9);
        // Adds the tick already spent above. From 0.3 in steps of 0.01 a fade takes 30 ticks, or
        // 31 when rounding leaves a tiny rest above zero.
        const int ticks = 1 + fadeTicks(manager);
        EXPECT_GE(ticks, 30);
        EXPECT_LE(ticks, 31);
        EXPECT_TRUE(current->stopped());
    }
    // One start and nine changes make ten requests, the last of them wrapping from 9 to 1.
    EXPECT_EQ(owner.requested, (QList<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 1 }));
    EXPECT_EQ(audio.lastChannel()->sound(), songOf(1));
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_FALSE(owner.events.contains(CMusicManager::EVENT_COMPLETE));
}

TEST_F(MusicManagerTest, OnlyTheLaterOfTwoSoundsGivenDuringAFadePlays)
{
    manager.play(songOf(1));
    manager.play(songOf(2));
    // Takes the place of the second song, which is still waiting for the fade and so never gets a
    // channel.
    manager.play(songOf(3));
    fadeTicks(manager);
    ASSERT_EQ(audio.channels.size(), 2);
    EXPECT_EQ(audio.lastChannel()->sound(), songOf(3));
    EXPECT_TRUE(manager.played());
}

TEST_F(MusicManagerTest, StopFadesOutToCompleteAndStopAtOnceIsSilent)
{
    Owner owner(manager);
    manager.play(songOf(1));
    manager.stop();
    fadeTicks(manager);
    EXPECT_TRUE(channel(0)->stopped());
    EXPECT_FALSE(manager.played());
    EXPECT_EQ(owner.events, QList<int>{ CMusicManager::EVENT_COMPLETE });

    manager.play(songOf(2));
    // With true the song ends inside the call, with no fade and no notice, so the event count
    // stays at 1.
    manager.stop(true);
    EXPECT_TRUE(channel(1)->stopped());
    EXPECT_FALSE(manager.played());
    EXPECT_FALSE(manager.fading());
    EXPECT_EQ(owner.events.size(), 1);
}

TEST_F(MusicManagerTest, MuteSilencesWithoutStoppingAndVolumeWaitsForTheNextSongDuringAFade)
{
    manager.play(songOf(1));
    manager.setMute(true);
    EXPECT_EQ(channel(0)->volume(), 0);
    EXPECT_FALSE(channel(0)->stopped());
    manager.setMute(false);
    EXPECT_DOUBLE_EQ(channel(0)->volume(), 0.3);

    manager.play(songOf(2));
    // Five ticks of 0.01 bring 0.3 down to 0.25.
    advance(5 * CMusicManager::SILENT_INTERVAL);
    EXPECT_NEAR(channel(0)->volume(), 0.25, 1e-9);
    // During a fade the new volume is only stored. It takes effect on unmuting or with the next
    // song.
    manager.setVolume(0.8);
    EXPECT_NEAR(channel(0)->volume(), 0.25, 1e-9) << "the fade is not disturbed";
    manager.setMute(true);
    manager.setMute(false);
    EXPECT_DOUBLE_EQ(channel(0)->volume(), 0.8) << "unmuting jumps back to the volume";
    advance(CMusicManager::SILENT_INTERVAL);
    EXPECT_NEAR(channel(0)->volume(), 0.79, 1e-9) << "and the fade goes on from there";

    fadeTicks(manager);
    EXPECT_DOUBLE_EQ(channel(1)->volume(), 0.8);
}

TEST_F(MusicManagerTest, AMutedSongEndsAtTheFirstFadeTick)
{
    Owner owner(manager);
    manager.setMute(true);
    manager.play(songOf(1));
    manager.stop();
    // The volume is already 0, so a single tick ends the fade instead of some thirty.
    advance(CMusicManager::SILENT_INTERVAL);
    EXPECT_TRUE(channel(0)->stopped());
    EXPECT_EQ(owner.events, QList<int>{ CMusicManager::EVENT_COMPLETE });
}

TEST_F(MusicManagerTest, AnOwnEndGoesOnWithThePlayRequestOrCompletes)
{
    Owner owner(manager);
    manager.songs() = { 4, 5 };
    manager.play();
    // The song ends by itself with no play request waiting, so the manager reports completion
    // instead of going on.
    channel(0)->finish();
    EXPECT_EQ(owner.events.last(), CMusicManager::EVENT_COMPLETE);
    EXPECT_FALSE(manager.played());

    // Ending by itself during a fade: the next song starts and the fade does not carry over to it.
    manager.play();
    ASSERT_EQ(audio.channels.size(), 2);
    // Asks for the next song while one is playing, which starts a fade that the channel's own end
    // then cuts short.
    manager.play();
    advance(3 * CMusicManager::SILENT_INTERVAL);
    channel(1)->finish();
    ASSERT_EQ(audio.channels.size(), 3);
    EXPECT_FALSE(manager.fading());
    // Ten ticks of a leftover fade would have lowered the new song to 0.2.
    advance(10 * CMusicManager::SILENT_INTERVAL);
    EXPECT_DOUBLE_EQ(channel(2)->volume(), 0.3);
    EXPECT_EQ(owner.requested, (QList<int>{ 4, 5, 4 }));
}

TEST_F(MusicManagerTest, ASoundWithoutAChannelIsPassedOverForTheNextNumber)
{
    Owner owner(manager);
    // An answer would be another sound without a channel and so lead to another request, without
    // end.
    owner.answerSongs = false;
    manager.songs() = { 1, 2 };
    audio.channelsAvailable = false;
    manager.play(songOf(1));
    EXPECT_FALSE(manager.played());
    EXPECT_EQ(owner.events, QList<int>{ CMusicManager::EVENT_REQUEST_SONG });
    // The request names the first number of the list: a sound given directly does not use up a
    // list entry.
    EXPECT_EQ(manager.songID(), 1);
}

class MusicFolderTest : public MusicManagerTest
{
protected:
    void SetUp() override
    {
        MusicManagerTest::SetUp();
        ASSERT_TRUE(appDir.isValid());
        // mkpath() creates both music and its subfolder.
        QDir(appDir.path()).mkpath(QStringLiteral("music/sub"));
        // Only the first two belong in the list. The others have a different extension or lie in
        // the subfolder, which is not searched.
        for (const char *name :
            { "music/A.MP3", "music/b.mp3", "music/c.txt", "music/d.Mp3x", "music/sub/e.mp3" }) {
            // Opening for writing creates an empty file, which is enough because only names are
            // listed and the audio is fake.
            QFile file(appDir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        manager.setApplicationDirectory(appDir.path());
    }
    // Lists the folder and waits for the background listing to arrive.
    void listFolder()
    {
        // The spy exists before the listing starts, so the signal cannot be missed.
        QSignalSpy changed(&manager, &CMusicManager::changed);
        manager.doLoadFromDirectory(QStringLiteral("music"));
        // Waits in real time, running the event loop for at most five seconds. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(changed.wait(5000));
        ASSERT_EQ(manager.eventID(), CMusicManager::EVENT_MUSICLIST_LOADED);
    }
    QString path(const char *name) const
    {
        return QDir::toNativeSeparators(QDir(appDir.path()).absoluteFilePath(QString::fromLatin1(name)));
    }
    QTemporaryDir appDir;
};

TEST_F(MusicFolderTest, ListsTheFolderOwnMp3FilesInAnyCaseShuffled)
{
    CUtils::setSeed(11);
    listFolder();
    QStringList expected = { path("music/A.MP3"), path("music/b.mp3") };
    // Seeding again repeats the random numbers the manager used, so the same shuffle from name
    // order gives the expected list.
    CUtils::setSeed(11);
    CUtils::shuffle(expected);
    EXPECT_EQ(manager.songsURL(), expected);
    EXPECT_EQ(manager.folder(), QStringLiteral("music"));
}

TEST_F(MusicFolderTest, AMissingFolderFailsAtOnceAndKeepsTheList)
{
    listFolder();
    const QStringList before = manager.songsURL();
    // Connected after the successful listing, so that events holds nothing but the failure, which
    // arrives within the call.
    Owner owner(manager);
    manager.doLoadFromDirectory(QStringLiteral("no-such-folder"));
    EXPECT_EQ(owner.events, QList<int>{ CMusicManager::EVENT_ERROR_MUSICLIST_LOADING });
    EXPECT_EQ(manager.songsURL(), before);
}

TEST_F(MusicFolderTest, FolderFilesPlayInListOrderThenAskForANewList)
{
    listFolder();
    const QStringList files = manager.songsURL();
    Owner owner(manager);
    // The built-in song that fills in once the folder's files are used up.
    manager.songs() = { 3 };
    manager.setEnabledURL(true);

    manager.play();
    EXPECT_FALSE(manager.played()) << "not playing while the file loads";
    ASSERT_EQ(audio.pendingLoads(), QStringList{ files[0] });
    ASSERT_TRUE(audio.finishLoad(files[0], true));
    EXPECT_TRUE(manager.played());
    EXPECT_EQ(audio.lastChannel()->sound().source(), files[0]);

    // The second file fails to load: an error, and the next play takes the file after it.
    channel(0)->finish();
    manager.play();
    // The load fails, yet the file counts as used, so the list is now at its end.
    ASSERT_TRUE(audio.finishLoad(files[1], false));
    EXPECT_EQ(owner.events.last(), CMusicManager::EVENT_ERROR);
    EXPECT_FALSE(manager.played());

    // Used up: a new list is asked for and a built-in song plays meanwhile.
    owner.events.clear();
    manager.play();
    EXPECT_EQ(
        owner.events, (QList<int>{ CMusicManager::EVENT_REQUEST_URLS, CMusicManager::EVENT_REQUEST_SONG }));
    EXPECT_EQ(audio.lastChannel()->sound(), songOf(3));

    // Without a new list the old one starts again from its first file.
    audio.lastChannel()->finish();
    // Owner ignored the request for a new list, so the manager wraps to the first file.
    manager.play();
    EXPECT_EQ(audio.pendingLoads(), QStringList{ files[0] });
}

TEST_F(MusicFolderTest, AnEmptyFolderAsksForTheListAndASongOnEveryPlay)
{
    QFile::remove(appDir.filePath(QStringLiteral("music/A.MP3")));
    QFile::remove(appDir.filePath(QStringLiteral("music/b.mp3")));
    listFolder();
    EXPECT_TRUE(manager.songsURL().isEmpty());
    Owner owner(manager);
    // With no answer nothing plays, so the second play() asks again instead of starting a fade.
    owner.answerSongs = false;
    manager.songs() = { 1 };
    manager.setEnabledURL(true);
    manager.play();
    manager.play();
    EXPECT_EQ(owner.events,
        (QList<int>{ CMusicManager::EVENT_REQUEST_URLS, CMusicManager::EVENT_REQUEST_SONG,
            CMusicManager::EVENT_REQUEST_URLS, CMusicManager::EVENT_REQUEST_SONG }));
}

TEST_F(MusicFolderTest, FolderFilesAreUnusedWhileDisabled)
{
    // The list is loaded but setEnabledURL() is not called, so play() keeps to the song numbers.
    listFolder();
    Owner owner(manager);
    manager.songs() = { 2 };
    manager.play();
    EXPECT_TRUE(audio.pendingLoads().isEmpty());
    EXPECT_EQ(owner.requested, QList<int>{ 2 });
}

TEST_F(MusicFolderTest, AStopWhileAFileLoadsKeepsTheMusicSilent)
{
    listFolder();
    const QStringList files = manager.songsURL();
    manager.setEnabledURL(true);
    manager.play();
    // No channel exists yet. The stop has to cancel the start that would follow when the load
    // finishes.
    manager.stop(true);
    ASSERT_TRUE(audio.finishLoad(files[0], true));
    EXPECT_TRUE(audio.channels.isEmpty());
    EXPECT_FALSE(manager.played());

    // A given sound started during a load wins over the file: one song at a time.
    manager.play();
    // The given sound starts at once, and files[1], which is still loading, must not start a
    // second song when it arrives.
    manager.play(songOf(5));
    ASSERT_TRUE(audio.finishLoad(files[1], true));
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_EQ(audio.lastChannel()->sound(), songOf(5));
}
} // namespace
