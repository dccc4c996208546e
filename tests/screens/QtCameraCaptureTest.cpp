// The QtMultimedia camera behind the camera interface: supported exactly while the system
// lists a video input, and on a machine without one a capture fails at once, so the file
// dialog is offered instead.
#include "CQtCameraCapture.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(QtCameraCapture, WithoutAVideoInputCaptureFailsAtOnce)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    CQtCameraCapture camera;
    EXPECT_FALSE(camera.isSupported());
    EXPECT_EQ(camera.permissionStatus(), CCameraCapture::PERMISSION_GRANTED);
    QSignalSpy error(&camera, &CCameraCapture::error);
    QSignalSpy complete(&camera, &CCameraCapture::complete);
    camera.capture();
    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(complete.count(), 0);
}

} // namespace
