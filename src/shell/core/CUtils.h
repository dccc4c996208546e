#pragma once

#include <QString>
#include <QVariantMap>

// The picture conversions below need QImage; the GUI-free core only declares them.
#if __has_include(<QImage>)
#include <QImage>
#else
QT_FORWARD_DECLARE_CLASS(QImage)
#endif

#include <cstdint>
#include <limits>
#include <utility>

// Number utilities over the process's general random source: the display and the music
// draw from it. What decides the game draws from CRandom::game() instead.
class CUtils
{
public:
    CUtils() = delete;

    // A uniform random real in [0, 1).
    static double random();
    // Restarts the random source from a fixed seed (tests, replays).
    static void setSeed(quint64 seed);
    // Restarts the random source from the system's entropy.
    static void randomizeSeed();

    // floor(random() * n): 0 .. n-1 for n >= 1, 0 for n = 0.
    static int irandom(int n);

    // The Russian plural form for n: "one" for 1, 21, 101 ...; "few" for 2-4, 22-24 ...;
    // "many" for 0, 5-20, 25-30, 111 ...
    static QString nstr(int n, const QString &one, const QString &few, const QString &many);

    // Fisher-Yates over irandom: the same seed gives the same order on every platform,
    // which std::shuffle does not promise (its distribution is the library's own).
    template <typename List> static void shuffle(List &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i) {
            const qsizetype j = irandom(static_cast<int>(i + 1));
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }

    // A uniform random bit generator over the same source, for std::shuffle and the
    // <random> distributions.
    class Urbg
    {
    public:
        using result_type = std::uint64_t;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
        result_type operator()() const { return CUtils::next(); }
    };
    static Urbg urbg() { return Urbg(); }

    // The next raw 64 random bits of the source.
    static std::uint64_t next();

    // Picture conversions, built with the shell (they need Qt's GUI module). A PNG picture from a Base64 data
    // address
    // ("data:image/png;base64,..."); a null picture for anything else or a picture
    // beyond CImage's size bounds.
    static QImage bitmapFromDataURL(const QString &url);
    // {width, height, data}: data is the raw-DEFLATE pixel block of CImage (alpha, red,
    // green, blue per pixel). A null picture packs to the empty map.
    static QVariantMap packBitmap(const QImage &image);
    // The reverse of packBitmap; a null picture when the map cannot be read.
    static QImage unpackBitmap(const QVariantMap &packed);
};
