#pragma once

#include <QByteArray>

// Sound files made on the spot for playback tests.
namespace SoundFiles {
// A 16-bit mono PCM WAV of a sine tone.
QByteArray wavTone(int ms, int sampleRate = 22050, double frequency = 440.0);
// An MPEG-1 Layer III stream of silent frames (128 kbit/s, 44.1 kHz, mono): each frame
// has empty side information, so any decoder plays it as 1152 samples of silence.
QByteArray mp3Silence(int frames);
// The length of one such frame in ms.
constexpr double MP3_FRAME_MS = 1152.0 * 1000.0 / 44100.0;
} // namespace SoundFiles
