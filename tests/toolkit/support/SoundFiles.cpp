/*
 * Builds sound files in memory: a tone as samples behind a 44-byte WAV header, and silence as one
 * MP3 frame repeated.
 */
#include "SoundFiles.h"

#include <QtEndian>
#include <cmath>

namespace SoundFiles {
QByteArray wavTone(int ms, int sampleRate, double frequency)
{
    const int samples = sampleRate * ms / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        // A peak of 8000 out of 32767 is about a quarter of full scale, so the cast cannot
        // overflow.
        const auto value = qint16(8000 * std::sin(2 * M_PI * frequency * i / sampleRate));
        qToLittleEndian<qint16>(value, pcm.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts what follows this field: 36 header bytes and the samples. At 22050 Hz,
    // 100 ms give 2205 samples, 4410 bytes and a size of 4446.
    u32(36 + quint32(pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(sampleRate));
    u32(quint32(sampleRate) * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    return wav + pcm;
}

QByteArray mp3Silence(int frames)
{
    // 144 * 128000 / 44100 = 417 bytes per frame without padding.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB); // MPEG-1, layer III, no CRC
    frame[2] = char(0x90); // 128 kbit/s, 44.1 kHz, no padding
    frame[3] = char(0xC0); // mono
    QByteArray stream;
    for (int i = 0; i < frames; ++i)
        stream.append(frame);
    return stream;
}
} // namespace SoundFiles
