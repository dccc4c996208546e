/*
 * Draws random numbers from one generator shared by the process, picks the plural form for a
 * count, and turns pictures into and out of maps and data URLs. random() and irandom() draw
 * through next(), and both seeding calls end in setSeed(), so the generator is used under its
 * lock. The picture functions answer bad input with an empty result.
 */
#include "CUtils.h"

#include "CImage.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <mutex>
#include <random>

namespace {

// One generator for the whole process: the backside worker and the main thread share it,
// hence the lock.
struct RandomSource
{
    std::mutex lock;
    std::mt19937_64 engine{std::random_device{}()};
};

RandomSource &source()
{
    // C++ initialises a function static once even when several threads arrive together, so making
    // the lock needs no lock.
    static RandomSource s;
    return s;
}

} // namespace

std::uint64_t CUtils::next()
{
    RandomSource &s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.engine();
}

double CUtils::random()
{
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid; 1.0 is never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

void CUtils::setSeed(quint64 seed)
{
    RandomSource &s = source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.engine.seed(seed);
}

void CUtils::randomizeSeed()
{
    std::random_device device;
    // One draw fills the high 32 bits and the other the low 32. The cast comes first because a
    // 32-bit value cannot be shifted by 32.
    const quint64 seed = (static_cast<quint64>(device()) << 32) ^ device();
    setSeed(seed);
}

int CUtils::irandom(int n)
{
    // For a positive n the result is 0 to n - 1: with n = 6, a draw of 0.99 gives 5.94 and so 5.
    // Zero gives 0.
    return static_cast<int>(std::floor(random() * n));
}

QString CUtils::nstr(int n, const QString &one, const QString &few, const QString &many)
{
    // Widen before abs: |INT_MIN| does not fit an int.
    const qint64 a = (n < 0 ? -static_cast<qint64>(n) : static_cast<qint64>(n)) % 100;
    // The teens come before the last digit is looked at: 12 and 111 give many, while 22 gives few
    // and 21 gives one.
    if (a >= 11 && a <= 19)
        return many;
    switch (a % 10) {
    case 1: return one;
    case 2:
    case 3:
    case 4: return few;
    default: return many;
    }
}

QImage CUtils::bitmapFromDataURL(const QString &url)
{
    static const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!url.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(url.mid(prefix.size()).trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The size is checked before decoding, so a small text cannot make a huge picture.
    if (!reader.canRead() || !CImage::withinLimits(reader.size()))
        return {};
    const QImage image = reader.read();
    // A failed read gives a null image, so the answer is null then too.
    return CImage::withinLimits(image.size()) ? image : QImage();
}

QVariantMap CUtils::packBitmap(const QImage &image)
{
    if (image.isNull())
        return {};
    return {{QStringLiteral("width"), image.width()},
            {QStringLiteral("height"), image.height()},
            {QStringLiteral("data"), CImage::deflateRaw(CImage::pixelBlock(image))}};
}

QImage CUtils::unpackBitmap(const QVariantMap &packed)
{
    bool okW = false;
    bool okH = false;
    const QSize size(packed.value(QStringLiteral("width")).toInt(&okW), packed.value(QStringLiteral("height")).toInt(&okH));
    if (!okW || !okH || !CImage::withinLimits(size))
        return {};
    bool inflated = false;
    // Four bytes a pixel, multiplied as qsizetype rather than int: 100 x 50 expects 20000 bytes.
    const QByteArray block = CImage::inflateRaw(packed.value(QStringLiteral("data")).toByteArray(),
                                                qsizetype(size.width()) * size.height() * 4, &inflated);
    return inflated ? CImage::fromPixelBlock(size, block) : QImage();
}
