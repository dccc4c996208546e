#pragma once

#include "IAudioBackend.h"

// Sound output through QtMultimedia: QSoundEffect for short effects, QMediaPlayer with a
// QAudioOutput for songs. On a machine without an audio output every sound plays
// silently for its length (read from its WAV or MP3 frames) and still reports its end,
// so music and effects keep their rhythm.
class CQtAudioBackend : public IAudioBackend
{
public:
    CAudioChannelPtr play(const CSound &sound) override;
    void load(const QString &path, QObject *receiver, LoadDone done) override;

    static bool hasAudioOutput();

    // How long a sound of a format we cannot measure plays silently.
    static constexpr qint64 UNKNOWN_EFFECT_MS = 500;
    static constexpr qint64 UNKNOWN_SONG_MS = 60000;
    // Songs bigger than this are refused: a music folder may hold anything.
    static constexpr qint64 MAX_SONG_BYTES = 64LL * 1024 * 1024;
};
