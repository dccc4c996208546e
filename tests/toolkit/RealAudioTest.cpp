// Playback through QtMultimedia itself. On a machine without an audio output the backend
// plays silently for each sound's length; either way every sound must report its end.
#include "CMusicManager.h"
#include "CQtAudioBackend.h"
#include "CSoundChannel.h"
#include "support/SoundFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class RealAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        IAudioBackend::setInstance(nullptr);
        wav = SoundFiles::wavTone(200);
        mp3 = SoundFiles::mp3Silence(12);
        write("tone.wav", wav);
        QDir(dir.path()).mkpath("music");
        write("music/Silence.MP3", mp3);
        write("music/broken.mp3", "not an mp3 at all");
    }
    void write(const QString &name, const QByteArray &data)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QTemporaryDir dir;
    QByteArray wav, mp3;
};

TEST_F(RealAudioTest, LengthsAreReadFromTheFiles)
{
    EXPECT_EQ(CSound::wavDurationMs(wav), 200);
    EXPECT_EQ(CSound::mp3DurationMs(mp3), qint64(12 * SoundFiles::MP3_FRAME_MS));
    EXPECT_TRUE(CSound::looksLikeMp3(mp3));
    EXPECT_FALSE(CSound::looksLikeMp3(wav));
    EXPECT_EQ(CSound::mp3DurationMs("plain text"), -1);

    // A leading ID3v2 tag (10-byte header, 20 bytes of frames) is skipped.
    QByteArray tagged("ID3\x04\x00\x00\x00\x00\x00\x14", 10);
    tagged.append(QByteArray(20, 'T')).append(mp3);
    EXPECT_TRUE(CSound::looksLikeMp3(tagged));
    EXPECT_EQ(CSound::mp3DurationMs(tagged), CSound::mp3DurationMs(mp3));
}

TEST_F(RealAudioTest, AWavEffectPlaysToItsEnd)
{
    QSignalSpy complete(
        CSoundChannel::create()->play(CSound::fromFile(dir.filePath("tone.wav"), wav, CSound::EFFECT)),
        &CSoundChannel::soundComplete);
    EXPECT_TRUE(complete.wait(15000)) << (CQtAudioBackend::hasAudioOutput() ? "audio output" : "silent path");
}

TEST_F(RealAudioTest, AnMp3FromTheMusicFolderLoadsPlaysAndEnds)
{
    CMusicManager music;
    music.setApplicationDirectory(dir.path());
    music.setEnabledURL(true);
    QList<int> events;
    QObject::connect(&music, &CMusicManager::changed, [&] { events.append(music.eventID()); });
    QSignalSpy changed(&music, &CMusicManager::changed);

    music.doLoadFromDirectory("music");
    ASSERT_TRUE(changed.wait(5000));
    ASSERT_EQ(music.songsURL().size(), 2);
    // Play both files in turn: the broken one fails to load, the real one ends by itself.
    for (int i = 0; i < 2; ++i) {
        changed.clear();
        music.play();
        ASSERT_TRUE(changed.wait(15000)) << i;
    }
    EXPECT_EQ(events.mid(1).size(), 2);
    EXPECT_TRUE(events.contains(CMusicManager::EVENT_ERROR));
    EXPECT_TRUE(events.contains(CMusicManager::EVENT_COMPLETE));
    EXPECT_FALSE(music.played());
}
} // namespace
