// How an avatar travels to a web server: the centre block of its picture, as JPEG.
#include "CAvatarEncoder.h"
#include "CImage.h"

#include <gtest/gtest.h>

TEST(AvatarEncoder, AvatarsAreSentAsTheCentreBlockInJpeg)
{
    QImage picture(200, 300, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x, y % 256, (x + y) % 256, 255));
    const QImage canvas = CAvatarEncoder::avatarCanvas(picture);
    EXPECT_EQ(canvas.size(), QSize(75, 100));
    EXPECT_EQ(canvas, picture.copy(62, 100, 75, 100));

    QImage small(50, 60, QImage::Format_ARGB32);
    small.fill(qRgba(10, 20, 30, 128)); // copied as it is, not blended over the white
    const QImage placed = CAvatarEncoder::avatarCanvas(small);
    EXPECT_EQ(placed.pixel(49, 59), qRgba(10, 20, 30, 128));
    EXPECT_EQ(placed.pixel(50, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(placed.pixel(0, 60), qRgba(255, 255, 255, 255));

    const QString serialised = CImage::serializeImage(picture);
    ASSERT_FALSE(serialised.isEmpty());
    ASSERT_FALSE(CImage::restoreImage(serialised).isNull());
    const QString sent = CAvatarEncoder::encodeAvatar("http://a/b.png||" + serialised + "||tail");
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(sent.toLatin1()), "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(75, 100));
    // Unchanged: no second part, or one that is not a picture.
    EXPECT_EQ(CAvatarEncoder::encodeAvatar("http://a/b.png"), "http://a/b.png");
    EXPECT_EQ(CAvatarEncoder::encodeAvatar("http://a/b.png||nonsense"), "http://a/b.png||nonsense");
}
