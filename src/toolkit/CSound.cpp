/*
 * Describes a sound by its source and works out its length from the encoded bytes. Package sounds
 * store only a name and fetch their bytes at each data call, while file sounds hold them. The
 * length comes from a walk over WAV chunks or, when that fails, from adding up MP3 frames; the MP3
 * recognition test uses the same frame reader and tag skip.
 */
#include "CSound.h"

#include "CResourcePackage.h"

#include <QtEndian>

CSound CSound::effect(const QString &resourceName)
{
    CSound sound;
    sound._kind = EFFECT;
    sound._resource = true;
    sound._source = resourceName;
    return sound;
}

CSound CSound::song(const QString &resourceName)
{
    CSound sound = effect(resourceName);
    sound._kind = SONG;
    return sound;
}

CSound CSound::fromFile(const QString &path, const QByteArray &data, Kind kind)
{
    CSound sound;
    sound._kind = kind;
    sound._source = path;
    sound._data = data;
    return sound;
}

QByteArray CSound::data() const
{
    if (_resource)
        return CResourcePackage::data(_source);
    return _data;
}

qint64 CSound::durationMs() const
{
    const QByteArray bytes = data();
    const qint64 wav = wavDurationMs(bytes);
    // A WAV length of 0 is a valid answer and is kept; only -1 hands the bytes to the MP3 scan.
    return wav >= 0 ? wav : mp3DurationMs(bytes);
}

qint64 CSound::wavDurationMs(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    quint32 byteRate = 0;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte little-endian
    // size.
    qint64 pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(p + pos + 4);
        // The byte rate sits 8 bytes into the chunk body. This chunk has to come before the data
        // chunk, or the result is -1.
        if (id == "fmt " && size >= 16 && pos + 8 + 16 <= bytes.size())
            byteRate = qFromLittleEndian<quint32>(p + pos + 8 + 8);
        if (id == "data") {
            if (byteRate == 0)
                return -1;
            // A size larger than what the file holds is cut to the bytes present. 352800 bytes at
            // 176400 bytes per second give 2000 ms.
            const qint64 available = std::min<qint64>(size, bytes.size() - pos - 8);
            return available * 1000 / byteRate;
        }
        // Chunk bodies are padded to an even length: size 5 advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return -1;
}

namespace {
// Bit rates (kbit/s) by version group and layer, and sample rates by version.
const int kBitrates[2][3][16]
    = { { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0 },
            { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0 },
            { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 } },
          { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0 },
              { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 },
              { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 } } };
const int kSampleRates[3] = { 44100, 48000, 32000 };

// The length is in bytes and includes the 4-byte header; samples are counted per channel.
struct FrameHeader
{
    int length = 0;
    int samples = 0;
    int sampleRate = 0;
};

// The caller makes sure the header bytes lie inside the data. The fields of out count only when
// the result is true.
bool readFrameHeader(const uchar *h, FrameHeader &out)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    const int version = (h[1] >> 3) & 3; // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    const int layer = (h[1] >> 1) & 3; // 3 = layer I, 2 = II, 1 = III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Reserved values are refused, and so is bit rate index 0 (free format), because no frame
    // length can be computed from it.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    int sampleRate = kSampleRates[rateIndex];
    if (version == 2)
        sampleRate /= 2;
    else if (version == 0)
        sampleRate /= 4;
    const int padding = (h[2] >> 1) & 1;
    if (layerIndex == 0) {
        out.samples = 384;
        out.length = (12 * bitrate / sampleRate + padding) * 4;
    } else {
        out.samples = (layerIndex == 2 && !mpeg1) ? 576 : 1152;
        // MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 = 417 bytes, or 418
        // with padding.
        out.length = out.samples / 8 * bitrate / sampleRate + padding;
    }
    out.sampleRate = sampleRate;
    // A frame must be longer than its own header, which also keeps the scan moving forward.
    return out.length > 4;
}

qint64 skipId3(const QByteArray &bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    // The size holds 7 bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. It leaves out the
    // 10-byte tag header and the optional 10-byte footer, which are added below.
    const qint64 size
        = (qint64(p[6] & 0x7F) << 21) | (p[7] & 0x7F) << 14 | (p[8] & 0x7F) << 7 | (p[9] & 0x7F);
    return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}
} // namespace

// Adds up the duration of each frame, so a variable bit rate needs no special case. A frame of
// 1152 samples at 44100 Hz adds about 26.1 ms.
qint64 CSound::mp3DurationMs(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 pos = skipId3(bytes);
    double seconds = 0;
    int frames = 0;
    FrameHeader header;
    while (pos + 4 <= bytes.size()) {
        if (!readFrameHeader(p + pos, header)) {
            // Junk between frames (a stray tag): resynchronise on the next frame sync.
            ++pos;
            continue;
        }
        ++frames;
        seconds += double(header.samples) / header.sampleRate;
        pos += header.length;
    }
    return frames > 0 ? qint64(seconds * 1000) : -1;
}

bool CSound::looksLikeMp3(const QByteArray &bytes)
{
    // A frame whose successor (or the end of the file) sits where its length says: a
    // lone sync pattern inside other data is not enough.
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 start = skipId3(bytes);
    // Limits where a first frame may start to 64 KiB after the tag; its successor may lie beyond
    // that.
    const qint64 end = std::min<qint64>(bytes.size(), start + 64 * 1024);
    FrameHeader header, next;
    for (qint64 pos = start; pos + 4 <= end; ++pos) {
        if (!readFrameHeader(p + pos, header))
            continue;
        const qint64 after = pos + header.length;
        if (after == bytes.size() || (after + 4 <= bytes.size() && readFrameHeader(p + after, next)))
            return true;
    }
    return false;
}
