// Sounds and songs made from oscillators, plucked strings and filtered noise. Everything is
// rendered into a circular buffer, so a looped sound or song joins its own start seamlessly.
#include "Audio.h"

#include <QtEndian>
#include <QtMath>

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Buffer = std::vector<float>;

// One-shot effects are rendered at this rate. It also sets buffer lengths, so a 0.09 s click is
// 3969 samples.
constexpr int SFX_RATE = 44100;
// Songs use half the effects rate, so nothing above 11025 Hz can be represented in them. Check
// cutoffs passed to song voices against that limit; the drum noise in song() stops at 10000.
constexpr int SONG_RATE = 22050;

// A seeded generator, so a sound comes out the same on every run. The result depends on the order
// of draws: adding or removing one draw changes everything drawn after it from the same Rng.
struct Rng
{
    std::mt19937 gen;
    explicit Rng(unsigned seed)
        : gen(seed)
    {
    }
    // Uniform in 0 to 1.
    double uni() { return std::uniform_real_distribution<double>(0, 1)(gen); }
    // Maps the unit range onto -1 to 1, the form noise and string excitation need to stay centred
    // on zero.
    double sym() { return uni() * 2 - 1; }
    // Gives 0 to n - 1, so n must be positive. A draw of 0.9 with n = 3 gives 2; the final
    // remainder keeps the result below n even if the product rounds up to n.
    int pick(int n) { return int(uni() * n) % n; }
};

// Equal temperament around note 69 at 440 Hz, with twelve notes doubling the frequency: 81 gives
// 880 Hz and 57 gives 220 Hz.
double midiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds into the buffer at a position, wrapping past the end when circular.
void addAt(Buffer &out, long pos, float v, bool wrap)
{
    // The % operator keeps the sign of a negative position, so the length is added before a second
    // %. With n = 100, position -3 becomes 97 and 205 becomes 5. The buffer must not be empty
    // here, as n is the divisor.
    if (wrap) {
        const long n = long(out.size());
        out[size_t(((pos % n) + n) % n)] += v;
    } else if (pos >= 0 && pos < long(out.size())) {
        // Without wrapping, samples outside the buffer are dropped, so a voice may ring longer
        // than the sound that holds it.
        out[size_t(pos)] += v;
    }
}

// Scales in both directions: a loudest sample of 2.0 with a peak of 0.8 multiplies everything by
// 0.4, and a quiet buffer is raised. Voices can therefore be summed freely without watching the
// total.
void normalize(Buffer &b, float peak)
{
    float m = 0;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is; otherwise this would divide by zero.
    if (m > 0)
        for (float &v : b)
            v *= peak / m;
}

// Ends a one-shot sound softly, so the player never stops on a click.
void fadeTail(Buffer &b, int rate, double seconds)
{
    // Limited to the buffer's length, so the index counted back from the end can't pass the start.
    const size_t n = std::min(b.size(), size_t(seconds * rate));
    // Runs backwards from the last sample, which is multiplied by 0, up to a factor just under 1
    // where the fade begins. If n is 0 the loop doesn't run and nothing is divided.
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= float(i) / float(n);
}

// Builds a 44-byte header followed by the samples. Numbers go through u32 and u16, which write
// little-endian bytes whatever the host's own order is.
QByteArray wav(const Buffer &b, int rate)
{
    QByteArray out;
    const quint32 dataBytes = quint32(b.size() * 2);
    auto u32 = [&](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        out.append(c, 4);
    };
    auto u16 = [&](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        out.append(c, 2);
    };
    out.append("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    out.append("WAVEfmt ", 8);
    // Length of the format fields that follow, from the PCM tag to the bits per sample.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    // Bytes per second: one channel of two bytes, so 44100 gives 88200. It must agree with the
    // block size and sample width written next.
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    out.append("data", 4);
    u32(dataBytes);
    for (float v : b) {
        // The clamp has to come before the conversion, because a float outside the range of qint16
        // has no defined result. Full scale maps to 32767 and -32767.
        const qint16 s = qint16(std::clamp(v, -1.0f, 1.0f) * 32767);
        u16(quint16(s));
    }
    return out;
}

// Encodes mono samples in memory: three header packets first, then audio in chunks, with finished
// Ogg pages appended to the result. An encoder that rejects the rate or quality gives an empty
// array.
QByteArray vorbis(const Buffer &b, int rate, float quality)
{
    QByteArray out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The info structure has been initialised even when this setup fails, so it is still cleared
    // before returning.
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "kestrum_assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number identifies the logical stream inside the Ogg container. It is a constant,
    // so it adds no variation between runs.
    ogg_stream_init(&os, 0x4b455354);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // The page points into memory owned by the stream and is valid only until the stream is used
    // again, so its bytes are copied out at once.
    auto appendPage = [&] {
        out.append(reinterpret_cast<const char *>(og.header), og.header_len);
        out.append(reinterpret_cast<const char *>(og.body), og.body_len);
    };
    // Flushing forces the headers out even though they don't fill a page. Vorbis in Ogg requires
    // the audio to begin on a fresh page.
    while (ogg_stream_flush(&os, &og) != 0)
        appendPage();
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t chunk = std::min<size_t>(4096, b.size() - pos);
        if (chunk == 0) {
            // Writing zero samples tells the encoder that the input has ended. It then marks its
            // last packet, which gives the page flag that finally sets eos and ends the outer
            // loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float **buf = vorbis_analysis_buffer(&vd, int(chunk));
            std::memcpy(buf[0], b.data() + pos, chunk * sizeof(float));
            vorbis_analysis_wrote(&vd, int(chunk));
            pos += chunk;
        }
        // One chunk may complete no block or several, so blocks are drained until the encoder
        // wants more input. Each passes through the bitrate stage, which hands back the packets
        // for the stream.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    appendPage();
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    // Teardown runs from the dependent objects to what they rest on: the block goes before the dsp
    // state, and the info goes last because the dsp state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// ------------------------------------------------------------------ voices

// Adds `seconds` of a voice from `start` on: sample(t) is the voice t seconds after its start,
// asked for in order, so a voice may carry a phase or a filter from one sample to the next.
template <typename Sample>
void render(Buffer &out, int rate, double start, double seconds, bool wrap, Sample sample)
{
    // Start and length are truncated to whole samples. The time passed to the voice counts from
    // its own start, so the same note sounds the same wherever it is placed.
    const long s0 = long(start * rate);
    const long n = long(seconds * rate);
    for (long i = 0; i < n; ++i)
        addAt(out, s0 + i, float(sample(double(i) / rate)), wrap);
}

// Soft e-piano: a sine carrier with a decaying modulator.
void epiano(Buffer &out, int rate, double start, double dur, double note, double amp, bool wrap)
{
    // The modulator runs at twice the note's frequency and fades faster than the note, so a bright
    // strike settles into a nearly pure sine. The extra 1.2 s lets the release at rate 8 fall to
    // about 0.00007 of its level before rendering stops.
    const double f = midiHz(note);
    render(out, rate, start, dur + 1.2, wrap, [&](double t) {
        const double env
            = (1 - std::exp(-t * 300)) * std::exp(-t * 2.2) * (t < dur ? 1.0 : std::exp(-(t - dur) * 8));
        const double mod = std::sin(2 * M_PI * f * 2 * t) * 1.4 * std::exp(-t * 6);
        const double v = std::sin(2 * M_PI * f * t + mod) * 0.8
            + std::sin(2 * M_PI * f * 3 * t) * 0.06 * std::exp(-t * 9);
        return v * env * amp;
    });
}

// Bell: inharmonic partials with long decays.
void bell(Buffer &out, int rate, double start, double note, double amp, bool wrap)
{
    // Each row holds a frequency ratio, a level and a decay rate per second. Higher partials die
    // sooner; the slowest, at 1.6, is down to about one percent after the 2.8 s rendered.
    const double f = midiHz(note);
    const double partials[][3] = { { 1.0, 1.0, 1.6 }, { 2.0, 0.45, 2.4 }, { 2.76, 0.3, 3.2 },
        { 5.4, 0.12, 5.0 }, { 8.93, 0.05, 8.0 } };
    render(out, rate, start, 2.8, wrap, [&](double t) {
        double v = 0;
        for (const auto &p : partials)
            v += std::sin(2 * M_PI * f * p[0] * t) * p[1] * std::exp(-t * p[2]);
        return v * amp * (1 - std::exp(-t * 800));
    });
}

// Plucked string (Karplus–Strong).
void pluck(Buffer &out, int rate, double start, double note, double amp, double decay, Rng &rng, bool wrap)
{
    const double f = midiHz(note);
    // The delay line's length sets the pitch, so it must be whole: note 69 at 22050 Hz gives 50.1,
    // cut to 50. The averaging below adds another half sample of delay. Here decay is the full
    // length in seconds, unlike the time constant of the same name in tone().
    const int period = std::max(2, int(rate / f));
    // The line starts full of noise, one draw for each sample of the period. A change of pitch
    // thus alters how many numbers are drawn, and with them every later draw from a shared Rng.
    std::vector<float> line(static_cast<size_t>(period));
    for (float &v : line)
        v = float(rng.sym());
    const long s0 = long(start * rate);
    const long n = long(decay * rate);
    size_t idx = 0;
    float prev = 0;
    for (long i = 0; i < n; ++i) {
        const float cur = line[idx];
        // Averaging with the previous sample is a gentle low-pass, so high partials fade first on
        // each trip round the line. The 0.996 makes the low ones fade too. The old value must be
        // kept in prev before the cell is overwritten.
        const float next = 0.5f * (cur + prev) * 0.996f;
        prev = cur;
        line[idx] = next;
        idx = (idx + 1) % line.size();
        // The last twentieth of a second falls linearly towards zero, since the string may still
        // be sounding when its time is up and a sudden stop would click.
        const double fade = i > n - rate / 20 ? double(n - i) / (rate / 20) : 1.0;
        addAt(out, s0 + i, float(cur * amp * fade), wrap);
    }
}

// Warm pad: detuned sines with slow attack and release.
void pad(Buffer &out, int rate, double start, double dur, double note, double amp, bool wrap)
{
    // The second sine is 0.3 percent sharp, so it beats slowly against the first: about 0.66 times
    // a second at 220 Hz. The 0.8 s added to the length matches the release, which reaches zero
    // just as rendering ends.
    const double f = midiHz(note);
    render(out, rate, start, dur + 0.8, wrap, [&](double t) {
        const double env = std::min(1.0, t / 0.5) * (t < dur ? 1.0 : std::max(0.0, 1 - (t - dur) / 0.8));
        const double v = std::sin(2 * M_PI * f * t) + 0.5 * std::sin(2 * M_PI * f * 1.003 * t + 1)
            + 0.3 * std::sin(2 * M_PI * f * 2.001 * t) + 0.12 * std::sin(2 * M_PI * f * 3 * t);
        return v * env * amp;
    });
}

// A fundamental with a quarter of the second harmonic and a tenth of the third. The release at
// rate 30 is much quicker than the e-piano's, which keeps consecutive bass notes apart.
void bass(Buffer &out, int rate, double start, double dur, double note, double amp, bool wrap)
{
    const double f = midiHz(note);
    render(out, rate, start, dur + 0.1, wrap, [&](double t) {
        const double env
            = (1 - std::exp(-t * 200)) * std::exp(-t * 1.6) * (t < dur ? 1.0 : std::exp(-(t - dur) * 30));
        const double v = std::sin(2 * M_PI * f * t) + 0.25 * std::sin(4 * M_PI * f * t)
            + 0.1 * std::sin(6 * M_PI * f * t);
        return v * env * amp;
    });
}

void kick(Buffer &out, int rate, double start, double amp, bool wrap)
{
    // The pitch falls from 140 Hz towards 50 Hz, so the phase is summed sample by sample.
    // Multiplying the current frequency by t would bend the sweep wrongly. This relies on render()
    // asking for samples in order.
    double phase = 0;
    render(out, rate, start, 0.25, wrap, [&](double t) {
        const double f = 50 + 90 * std::exp(-t * 30);
        phase += 2 * M_PI * f / rate;
        return std::sin(phase) * std::exp(-t * 14) * amp;
    });
}

// Filtered noise burst: the body of card, click and page sounds.
void noiseBurst(Buffer &out, int rate, double start, double dur, double attack, double decay, double lowCut,
    double highCut, double amp, Rng &rng, bool wrap)
{
    double lp = 0, lp2 = 0;
    // One-pole coefficients from the cutoffs in Hz: at 44100, a cutoff of 9000 gives about 0.72
    // and 1500 gives about 0.19. The second filter is fed by the first, and their difference keeps
    // the band between the cutoffs.
    const double aHigh = 1 - std::exp(-2 * M_PI * highCut / rate);
    const double aLow = 1 - std::exp(-2 * M_PI * lowCut / rate);
    render(out, rate, start, dur, wrap, [&](double t) {
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        const double x = rng.sym();
        lp += aHigh * (x - lp);
        lp2 += aLow * (lp - lp2);
        return (lp - lp2) * env * amp;
    });
}

// Here decay is the time in seconds for the level to fall to about 37 percent. The short
// exponential rise at the front takes the click off the start.
void tone(Buffer &out, int rate, double start, double dur, double hz, double decay, double amp, bool wrap)
{
    render(out, rate, start, dur, wrap, [&](double t) {
        return std::sin(2 * M_PI * hz * t) * std::exp(-t / decay) * (1 - std::exp(-t * 2000)) * amp;
    });
}

// Small room: four combs and two all-passes (Schroeder), run twice round a circular buffer
// so the tail of the end carries into the start.
Buffer reverb(const Buffer &dry, int rate, double wet, bool circular)
{
    // Delay lengths are given for 44100 Hz and scaled to keep the same times in seconds. At 22050
    // the combs become 778, 808, 745 and 711 samples long.
    const double scale = rate / 44100.0;
    const int combLen[4] = { int(1557 * scale), int(1617 * scale), int(1491 * scale), int(1422 * scale) };
    const int apLen[2] = { int(225 * scale), int(556 * scale) };
    std::vector<std::vector<float>> comb(4), ap(2);
    for (int i = 0; i < 4; ++i)
        comb[size_t(i)].assign(size_t(combLen[i]), 0);
    for (int i = 0; i < 2; ++i)
        ap[size_t(i)].assign(size_t(apLen[i]), 0);
    size_t ci[4] = { 0, 0, 0, 0 }, ai[2] = { 0, 0 };
    float damp[4] = { 0, 0, 0, 0 };
    Buffer out(dry.size(), 0);
    // On a circular buffer the first pass only fills the delay lines. The second starts with the
    // end's tail already in them, and only that one is written out.
    const int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t n = 0; n < dry.size(); ++n) {
            const float x = dry[n] * 0.25f;
            float acc = 0;
            for (int c = 0; c < 4; ++c) {
                float &cell = comb[size_t(c)][ci[c]];
                // The damping filter sits inside the feedback loop, so highs die faster than lows.
                // Its own gain at low frequencies is 1, which leaves 0.82 as the loop gain; at 1
                // or above the tail would never fade.
                damp[c] = cell * 0.6f + damp[c] * 0.4f;
                // cell is a reference, so the delayed value is copied before the next line
                // overwrites it.
                const float y = cell;
                cell = x + damp[c] * 0.82f;
                ci[c] = (ci[c] + 1) % comb[size_t(c)].size();
                acc += y;
            }
            for (int a = 0; a < 2; ++a) {
                float &cell = ap[size_t(a)][ai[a]];
                const float y = -acc + cell;
                cell = acc + cell * 0.5f;
                ai[a] = (ai[a] + 1) % ap[size_t(a)].size();
                acc = y;
            }
            if (pass == passes - 1)
                out[n] = float(dry[n] + acc * wet);
        }
    }
    return out;
}

// ------------------------------------------------------------------ short sounds

// A one-shot sound in the small room, brought to its peak and faded out at its end.
Buffer inRoom(const Buffer &dry, double wet, float peak, double fadeSeconds)
{
    // The order matters: the room changes the loudest level, so the peak is set after it, and the
    // fade comes last because it only lowers samples. The output is as long as the input, so the
    // dry buffer must leave time for the tail.
    Buffer out = reverb(dry, SFX_RATE, wet, false);
    normalize(out, peak);
    fadeTail(out, SFX_RATE, fadeSeconds);
    return out;
}

// Stays dry and needs no fade: by the end of its 0.08 s the slower tone is down to about half a
// percent of its starting level.
Buffer click()
{
    Rng rng(7);
    Buffer b(size_t(SFX_RATE * 0.09), 0);
    noiseBurst(b, SFX_RATE, 0, 0.03, 0.0004, 0.004, 1500, 9000, 0.8, rng, false);
    tone(b, SFX_RATE, 0, 0.06, 1850, 0.008, 0.5, false);
    tone(b, SFX_RATE, 0, 0.08, 420, 0.015, 0.35, false);
    normalize(b, 0.8f);
    return b;
}

// The variant, 0 to 3, indexes both tables and seeds the noise, so the caller must keep it in
// range. It also lengthens the slap's decay, from 0.018 s to 0.030 s.
Buffer cardLand(int variant)
{
    Rng rng(101 + unsigned(variant));
    Buffer b(size_t(SFX_RATE * 0.22), 0);
    const double body[4] = { 150, 185, 125, 210 };
    const double bright[4] = { 5200, 6500, 4300, 7600 };
    // The slap of card on felt, then the soft thud of the table.
    noiseBurst(b, SFX_RATE, 0, 0.12, 0.0015, 0.018 + variant * 0.004, 400, bright[variant], 1.0, rng, false);
    noiseBurst(b, SFX_RATE, 0.004, 0.06, 0.001, 0.008, 2000, 11000, 0.35, rng, false);
    tone(b, SFX_RATE, 0, 0.15, body[variant], 0.03, 0.55, false);
    return inRoom(b, 0.12, 0.85f, 0.06);
}

// Meant to loop, so it gets neither the room nor a fade. The last tap ends at 1.92 s, leaving a
// short silence before the first flick comes round again at 0.02 s.
Buffer shuffleLoop()
{
    Rng rng(303);
    const double len = 2.0;
    Buffer b(size_t(SFX_RATE * len), 0);
    // A riffle: card edges flick off the thumbs, faster then slower, then the bridge.
    double t = 0.02;
    while (t < 1.35) {
        // Flicks per second: 26 at the start, 48 halfway and back to 26 at 1.35 s.
        const double density = 26 + 22 * std::sin(M_PI * t / 1.35);
        noiseBurst(b, SFX_RATE, t, 0.02, 0.0003, 0.0035 + rng.uni() * 0.002, 1200, 9000 + rng.uni() * 3000,
            0.5 + 0.5 * rng.uni(), rng, true);
        // The average gap is the inverse of the density, varied from 0.7 to 1.3 times. At 48 a
        // second that is roughly 15 to 27 ms, which avoids a mechanical rhythm.
        t += 1.0 / density * (0.7 + 0.6 * rng.uni());
    }
    // The bridge: a soft whoosh as the halves fall together, and a final tap.
    noiseBurst(b, SFX_RATE, 1.42, 0.4, 0.12, 0.09, 300, 3500, 0.9, rng, true);
    noiseBurst(b, SFX_RATE, 1.82, 0.08, 0.001, 0.012, 250, 4000, 0.9, rng, true);
    tone(b, SFX_RATE, 1.82, 0.1, 140, 0.025, 0.4, true);
    normalize(b, 0.75f);
    return b;
}

// Winning is four rising bells and then a held chord at 0.52 s; losing is four falling e-piano
// notes with a pad under the last. Voices running past 2.6 s are cut by the buffer, and the 0.4 s
// fade in inRoom() hides the cut.
Buffer jingle(bool win)
{
    Buffer b(size_t(SFX_RATE * 2.6), 0);
    if (win) {
        const double notes[] = { 72, 76, 79, 84 };
        for (int i = 0; i < 4; ++i)
            bell(b, SFX_RATE, 0.12 * i, notes[i], 0.5, false);
        for (double n : { 72.0, 76.0, 79.0, 84.0, 88.0 })
            epiano(b, SFX_RATE, 0.52, 1.2, n, 0.22, false);
        bass(b, SFX_RATE, 0.52, 1.2, 48, 0.5, false);
    } else {
        const double notes[] = { 67, 63, 60, 55 };
        for (int i = 0; i < 4; ++i)
            epiano(b, SFX_RATE, 0.22 * i, i == 3 ? 1.3 : 0.3, notes[i], 0.45, false);
        for (double n : { 55.0, 58.0, 63.0 })
            pad(b, SFX_RATE, 0.66, 1.2, n, 0.1, false);
        bass(b, SFX_RATE, 0.66, 1.3, 43, 0.45, false);
    }
    return inRoom(b, 0.3, 0.8f, 0.4);
}

Buffer pageTurn()
{
    Rng rng(505);
    Buffer b(size_t(SFX_RATE * 0.55), 0);
    // Paper sliding: a rising then falling band of noise, and the flap at the end.
    double lp = 0, lp2 = 0;
    // The upper cutoff moves here, from 2500 up to 7500 and back, so its coefficient is worked out
    // afresh for each sample. noiseBurst() can't do this, as its cutoffs are fixed for the whole
    // burst.
    render(b, SFX_RATE, 0, 0.42, false, [&](double t) {
        const double k = t / 0.42;
        const double hi = 2500 + 5000 * std::sin(M_PI * k);
        const double aHigh = 1 - std::exp(-2 * M_PI * hi / SFX_RATE);
        const double aLow = 1 - std::exp(-2 * M_PI * 700.0 / SFX_RATE);
        lp += aHigh * (rng.sym() - lp);
        lp2 += aLow * (lp - lp2);
        // k stays between 0 and 1, which keeps the sine from going negative; a negative base with
        // a power of 1.5 would give no number. The second factor flutters the level about 14 times
        // a second.
        const double env = std::pow(std::sin(M_PI * k), 1.5) * (0.7 + 0.3 * std::sin(t * 90));
        return (lp - lp2) * env * 0.8;
    });
    noiseBurst(b, SFX_RATE, 0.4, 0.12, 0.002, 0.025, 200, 2500, 0.9, rng, false);
    normalize(b, 0.7f);
    return b;
}

// ------------------------------------------------------------------ songs

struct SongStyle
{
    int root; // midi note of the key's tonic, octave 4
    bool minor;
    double bpm;
    int beatsPerBar;
    // Degrees count from 0 at the tonic. The rows use 4 or 8 entries, which lets song() end on a
    // complete progression.
    std::vector<int> progression; // scale degrees, one chord a bar
    int lead; // 0 e-piano, 1 bell, 2 pluck
    bool arpeggio;
    bool drums;
    // The delay of off-beat notes as a fraction of a beat: 0.18 at 112 beats a minute is about 96
    // ms.
    double swing;
};

// One row a song. song() clamps its index to 0 to 8, so a change in the number of rows must be
// made there too.
const SongStyle SONGS[9] = {
    { 60, false, 96, 4, { 0, 4, 5, 3 }, 0, true, false, 0.0 },
    { 57, true, 84, 4, { 0, 5, 2, 6 }, 1, true, false, 0.0 },
    { 65, false, 132, 3, { 0, 3, 4, 0, 5, 1, 4, 0 }, 2, false, false, 0.0 },
    { 62, true, 100, 4, { 0, 3, 0, 6 }, 0, true, true, 0.12 },
    { 67, false, 112, 4, { 0, 5, 1, 4 }, 2, true, true, 0.18 },
    { 64, true, 76, 4, { 0, 3, 5, 4 }, 0, false, false, 0.0 },
    { 58, false, 126, 3, { 0, 2, 3, 4 }, 1, false, false, 0.0 },
    { 62, false, 104, 4, { 0, 3, 5, 4 }, 1, true, true, 0.0 },
    { 60, true, 90, 4, { 0, 5, 3, 4 }, 0, true, false, 0.08 },
};

Buffer song(int number)
{
    const SongStyle &s = SONGS[std::clamp(number, 0, 8)];
    Rng rng(9001 + unsigned(number) * 31);
    const int major[7] = { 0, 2, 4, 5, 7, 9, 11 };
    const int minorScale[7] = { 0, 2, 3, 5, 7, 8, 10 };
    const int *scale = s.minor ? minorScale : major;
    auto degreeNote = [&](int degree, int octave) {
        // Splits any degree, negative ones included, into a scale step and an octave. Degree -2
        // gives step 5 in octave -1, which in C major is 60 + 9 - 12 = 57.
        const int d = ((degree % 7) + 7) % 7;
        const int o = (degree - d) / 7;
        // Natural minor throughout: chords and tune share one scale, so strong beats never clash.
        return s.root + scale[d] + 12 * (o + octave);
    };
    const double beat = 60.0 / s.bpm;
    const double bar = beat * s.beatsPerBar;
    const int progLen = int(s.progression.size());
    // At least 62 seconds, rounded up to whole progressions and then to a multiple of 8 bars, so
    // chords and the four two-bar phrase slots both finish at the loop point. Song 0 has 2.5 s
    // bars: 25 becomes 28, then 32, or 80 s.
    int bars = int(std::ceil(62.0 / bar));
    bars = ((bars + progLen - 1) / progLen) * progLen;
    if (bars % 8)
        bars += progLen * ((8 - bars % 8 + progLen - 1) / progLen);
    const double total = bars * bar;
    Buffer b(size_t(total * SONG_RATE), 0);

    // The melody: two-bar phrases over the chords, chord tones on strong beats, steps between.
    // Phrases repeat in an A A' B A pattern so the tune is recognisable.
    std::vector<std::vector<std::pair<double, int>>> phrases(3);
    // Degrees in a phrase are relative to the chord sounding at the time, not to the key, so one
    // phrase fits any chord of the progression.
    for (auto &phrase : phrases) {
        int cur = 2 + rng.pick(3);
        double pos = 0;
        const double len = 2 * s.beatsPerBar;
        // Stops a beat before the end, because the closing note is added there separately.
        while (pos < len - 1) {
            // Roughly 35 percent half beats, 49 percent whole beats and 16 percent double beats.
            const double step = (rng.uni() < 0.35) ? 0.5 : (rng.uni() < 0.75 ? 1.0 : 2.0);
            phrase.push_back({ pos, cur });
            const int move = rng.uni() < 0.7 ? (rng.uni() < 0.5 ? 1 : -1) : (rng.uni() < 0.5 ? 2 : -2);
            cur = std::clamp(cur + move, -2, 9);
            pos += step;
        }
        phrase.push_back({ len - 1, 0 }); // land on the chord root at the end of the phrase
    }

    for (int barIndex = 0; barIndex < bars; ++barIndex) {
        const int degree = s.progression[size_t(barIndex % progLen)];
        const double t0 = barIndex * bar;
        // Stacked thirds in scale degrees. A degree past 6 is carried into the next octave by
        // degreeNote(), so chord 4 is 4, 6 and 8.
        const int chord[3] = { degree, degree + 2, degree + 4 };
        // Pad holds the chord for the bar.
        for (int c : chord)
            pad(b, SONG_RATE, t0, bar * 0.98, degreeNote(c, -1), 0.045, true);
        // Bass on the root and the fifth.
        bass(b, SONG_RATE, t0, beat * (s.beatsPerBar == 3 ? 1 : 2) * 0.9, degreeNote(degree, -2), 0.32, true);
        // Bars of four get the fifth on the third beat. Bars of three play the chord's upper two
        // notes on beats two and three instead, as in a waltz.
        if (s.beatsPerBar == 4)
            bass(b, SONG_RATE, t0 + 2 * beat, beat * 1.8, degreeNote(degree + 4, -2), 0.24, true);
        else
            for (int k = 1; k < 3; ++k)
                for (int c = 1; c < 3; ++c)
                    pluck(b, SONG_RATE, t0 + k * beat, degreeNote(chord[c], 0), 0.12, 0.6, rng, true);
        // Arpeggio in eighths.
        if (s.arpeggio) {
            // Indexes into the chord, one for each eighth. Every fourth eighth is raised an
            // octave, and odd eighths are pushed late by the swing.
            const int pattern[8] = { 0, 1, 2, 1, 0, 2, 1, 2 };
            for (int k = 0; k < s.beatsPerBar * 2; ++k) {
                const double sw = (k % 2) ? s.swing * beat : 0;
                pluck(b, SONG_RATE, t0 + k * beat / 2 + sw,
                    degreeNote(chord[pattern[k % 8]], 0) + (k % 4 == 3 ? 12 : 0), 0.11, 0.9, rng, true);
            }
        }
        if (s.drums) {
            for (int k = 0; k < s.beatsPerBar; ++k) {
                if (k % 2 == 0)
                    kick(b, SONG_RATE, t0 + k * beat, 0.3, true);
                // The noise falls between the beats with the same swing delay as the arpeggio, so
                // the two stay together.
                noiseBurst(b, SONG_RATE, t0 + k * beat + beat / 2 + s.swing * beat, 0.06, 0.002, 0.018, 4000,
                    10000, 0.12, rng, true);
            }
        }
        // Melody: phrase pattern A A' B A, lead silent in the first pass of every 16 bars' intro.
        const int phraseSlot = (barIndex / 2) % 4;
        // Slots 0 to 3 use phrases 0, 1, 2 and 0, so the tune returns to its opening every eight
        // bars.
        const int which = phraseSlot == 2 ? 2 : (phraseSlot == 1 ? 1 : 0);
        // A phrase fills two bars, so it starts only on even ones. The second test is true only
        // once in the song, leaving the first two bars without a lead.
        if (barIndex % 2 == 0 && !(barIndex < 2)) {
            for (const auto &[pos, deg] : phrases[size_t(which)]) {
                const double at = t0 + pos * beat;
                // A note in the phrase's second bar follows that bar's chord: position 5 in
                // four-beat time belongs to barIndex + 1.
                const int barOfNote = barIndex + int(pos / s.beatsPerBar);
                const int chordDeg = s.progression[size_t(barOfNote % progLen)];
                // Keep strong-beat notes on chord tones.
                int d = deg + chordDeg;
                if (std::fmod(pos, 1.0) == 0.0 && int(pos) % 2 == 0) {
                    const int rel = ((d - chordDeg) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4)
                        d -= 1;
                }
                const int note = degreeNote(d, 1);
                switch (s.lead) {
                case 0:
                    epiano(b, SONG_RATE, at, beat * 0.9, note, 0.16, true);
                    break;
                case 1:
                    bell(b, SONG_RATE, at, note, 0.1, true);
                    break;
                default:
                    pluck(b, SONG_RATE, at, note, 0.2, 1.2, rng, true);
                    break;
                }
            }
        }
    }
    // The circular room and a single gain keep the loop's seam intact. A fade at the end would
    // leave a gap in it.
    Buffer wet = reverb(b, SONG_RATE, 0.35, true);
    normalize(wet, 0.7f);
    return wet;
}

} // namespace

// Picks a generator by recipe name and returns an empty array for an unknown one. The letter for
// cardland counts from A, so B gives variant 1, and letters past D are held at 3. A jingle whose
// tone isn't win gets the losing tune.
QByteArray synthesizeSound(const CResourceNames::Entry &e)
{
    Buffer b;
    if (e.recipe == QLatin1String("click"))
        b = click();
    else if (e.recipe == QLatin1String("cardland"))
        b = cardLand(std::clamp(int(e.parts.value(0).at(0).unicode() - 'A'), 0, 3));
    else if (e.recipe == QLatin1String("shuffle"))
        b = shuffleLoop();
    else if (e.recipe == QLatin1String("jingle"))
        b = jingle(e.arg(QStringLiteral("tone")) == QLatin1String("win"));
    else if (e.recipe == QLatin1String("pageturn"))
        b = pageTurn();
    else
        return {};
    return wav(b, SFX_RATE);
}

// Renders the whole song in memory before encoding it. The result is empty if the encoder can't be
// set up.
QByteArray synthesizeSong(int number)
{
    return vorbis(song(number), SONG_RATE, 0.3f);
}
