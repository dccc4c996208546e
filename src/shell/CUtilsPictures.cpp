// The picture conversions of CUtils. They need Qt's GUI module, so they are built with the
// shell, not with the GUI-free core that holds the rest of CUtils.
#include "CUtils.h"

#include "CImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

QImage CUtils::bitmapFromDataURL(const QString &url)
{
    static const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!url.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(
        url.mid(prefix.size()).trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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
    return CImage::withinLimits(image.size()) ? image : QImage();
}

QVariantMap CUtils::packBitmap(const QImage &image)
{
    if (image.isNull())
        return {};
    return { { QStringLiteral("width"), image.width() }, { QStringLiteral("height"), image.height() },
        { QStringLiteral("data"), CImage::deflateRaw(CImage::pixelBlock(image)) } };
}

QImage CUtils::unpackBitmap(const QVariantMap &packed)
{
    bool okW = false;
    bool okH = false;
    const QSize size(packed.value(QStringLiteral("width")).toInt(&okW),
        packed.value(QStringLiteral("height")).toInt(&okH));
    if (!okW || !okH || !CImage::withinLimits(size))
        return {};
    bool inflated = false;
    const QByteArray block = CImage::inflateRaw(packed.value(QStringLiteral("data")).toByteArray(),
        qsizetype(size.width()) * size.height() * 4, &inflated);
    return inflated ? CImage::fromPixelBlock(size, block) : QImage();
}
