/*
 * Re-encodes the picture inside an avatar string as Base64 JPEG text of one fixed size.
 * encodeAvatar() cuts out the serialised field, restores it and lays it on avatarCanvas(). If the
 * field, the picture or the JPEG write fails, the input comes back unchanged.
 */
#include "CAvatarEncoder.h"

#include "CAvatarImageFactory.h"
#include "CImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

QImage CAvatarEncoder::avatarCanvas(const QImage &picture)
{
    constexpr int width = CAvatarImageFactory::AVATAR_WIDTH;
    constexpr int height = CAvatarImageFactory::AVATAR_HEIGHT;
    QImage canvas(width, height, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    // A larger picture is cropped around its centre: 40 pixels too wide gives left = 20. A smaller
    // one gives 0 and sits at the top left, with white beside and below it.
    const int left = qMax(0, (picture.width() - width) / 2);
    const int top = qMax(0, (picture.height() - height) / 2);
    const QRect source(left, top, qMin(width, picture.width()), qMin(height, picture.height()));
    // Pixels as they are, with no blending over the white.
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), picture.convertToFormat(QImage::Format_ARGB32), source);
    painter.end();
    return canvas;
}

QString CAvatarEncoder::encodeAvatar(const QString &avatar)
{
    const int first = avatar.indexOf(QLatin1String("||"));
    if (first < 0)
        return avatar;
    const int start = first + 2;
    const int next = avatar.indexOf(QLatin1String("||"), start);
    // In "a||b||c" start is 3 and next is 4, so one character, "b", is taken; without a second
    // separator, -1 takes the rest.
    const QString serialised = avatar.mid(start, next < 0 ? -1 : next - start);
    const QImage picture = CImage::restoreImage(serialised);
    if (picture.isNull())
        return avatar;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(avatarCanvas(picture).convertToFormat(QImage::Format_RGB32)))
        return avatar;
    return QString::fromLatin1(jpeg.toBase64());
}
