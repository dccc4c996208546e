// What making the application's services sets up beyond the services themselves.
#include "CApplicationServices.h"
#include "CEngineServerModelWebProxy.h"
#include "CImage.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(ApplicationServices, TheWebRoadSendsAnAvatarAsItsPictureInJpeg)
{
    // The encoder is cleared first, so the JPEG can only come from the one that create() installs.
    CEngineServerModelWebProxy::setAvatarEncoder(nullptr);
    CApplicationServices::create();

    QImage picture(80, 120, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 40, 40, 255));
    // The avatar text is an address, "||" and the serialized picture; the 80x120 input must come
    // out as 75x100.
    const QString sent
        = CEngineServerModelWebProxy::encodeAvatar("http://a/b.png||" + CImage::serializeImage(picture));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(sent.toLatin1()), "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(75, 100));
}
