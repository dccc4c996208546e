// Choosing an avatar picture: the camera when capture is supported and not denied, the
// file dialog otherwise and whenever the camera gives up.
#include "CAvatarPicker.h"
#include "LANG.h"
#include "support/FakeDevices.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using P = CCameraCapture::Permission;

// Where a pick is expected to lead; each case must open this one and leave the other untouched.
enum class Outcome
{
    Camera,
    FileDialog
};

// Runs all six pairs of support and permission. An unknown permission still goes to the camera,
// while missing support outweighs even a granted one.
TEST(AvatarPicker, CameraOnlyWhenSupportedAndNotDenied)
{
    const struct
    {
        bool supported;
        P permission;
        Outcome outcome;
    } cases[] = {
        { true, P::PERMISSION_GRANTED, Outcome::Camera },
        { true, P::PERMISSION_UNKNOWN, Outcome::Camera },
        { true, P::PERMISSION_DENIED, Outcome::FileDialog },
        { false, P::PERMISSION_GRANTED, Outcome::FileDialog },
        { false, P::PERMISSION_UNKNOWN, Outcome::FileDialog },
        { false, P::PERMISSION_DENIED, Outcome::FileDialog },
    };
    for (const auto &c : cases) {
        // New devices for each case start the counters at zero, and declared before the picker
        // they outlive it.
        FakeDevices devices(c.supported, c.permission);
        CAvatarPicker picker;
        picker.pick();
        const bool camera = c.outcome == Outcome::Camera;
        EXPECT_EQ(devices.captures(), camera ? 1 : 0) << c.supported << " " << c.permission;
        EXPECT_EQ(devices.dialogsOpened(), camera ? 0 : 1) << c.supported << " " << c.permission;
    }
}

// With the default fake devices a pick goes to the file dialog. The patterns are compared as a
// list, so their order counts too.
TEST(AvatarPicker, FileDialogHasTheTitleAndOneImageFilter)
{
    FakeDevices devices;
    CAvatarPicker picker;
    picker.pick();
    ASSERT_TRUE(devices.chooser);
    EXPECT_EQ(devices.chooser->title, LANG::getString(QStringLiteral("L_SELECT_AVATAR_LOAD")));
    EXPECT_EQ(devices.chooser->filterName, LANG::getString(QStringLiteral("L_FILE_IMAGES")));
    EXPECT_EQ(devices.chooser->patterns,
        (QStringList{ QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.gif"),
            QStringLiteral("*.bmp") }));
}

TEST(AvatarPicker, EveryWayTheCameraGivesUpLeadsToTheFileDialog)
{
    // A failure, a cancel and a permission notice each end the camera's turn. The notice does so
    // even when it says granted: once capture has begun, that too leads to the file dialog.
    const std::function<void(FakeCamera &)> endings[] = {
        [](FakeCamera &c) { c.fail(); },
        [](FakeCamera &c) { c.cancelIt(); },
        [](FakeCamera &c) { c.permissionNotice(P::PERMISSION_DENIED); },
        [](FakeCamera &c) { c.permissionNotice(P::PERMISSION_GRANTED); },
    };
    for (const auto &end : endings) {
        FakeDevices devices(true);
        CAvatarPicker picker;
        QSignalSpy picked(&picker, &CAvatarPicker::picked);
        picker.pick();
        ASSERT_TRUE(devices.camera);
        end(*devices.camera);
        EXPECT_EQ(devices.dialogsOpened(), 1);
        // A late word from the camera after it gave up is not a second answer.
        devices.camera->fail();
        // Even a finished picture is ignored by now: the dialog count stays at 1 and no path is
        // reported.
        devices.camera->completeWith(QStringLiteral("/tmp/late.jpg"));
        EXPECT_EQ(devices.dialogsOpened(), 1);
        EXPECT_EQ(picked.count(), 0);
    }
}

TEST(AvatarPicker, ReportsTheCapturedOrChosenFileAndNothingForNoFile)
{
    QTemporaryDir dir;
    // Only the path is passed along and compared; no file is created there.
    const QString shot = dir.filePath(QStringLiteral("shot.jpg"));
    {
        FakeDevices devices(true);
        CAvatarPicker picker;
        QSignalSpy picked(&picker, &CAvatarPicker::picked);
        picker.pick();
        devices.camera->completeWith(shot);
        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(picked.at(0).at(0).toString(), shot);
        EXPECT_EQ(devices.dialogsOpened(), 0);
    }
    {
        FakeDevices devices(true);
        CAvatarPicker picker;
        QSignalSpy picked(&picker, &CAvatarPicker::picked);
        picker.pick();
        // A capture that completes with an empty path is an answer, not a failure: nothing is
        // reported, and unlike after fail() no file dialog opens.
        devices.camera->completeWith(QString());
        EXPECT_EQ(picked.count(), 0);
        EXPECT_EQ(devices.dialogsOpened(), 0);
    }
    {
        FakeDevices devices;
        CAvatarPicker picker;
        QSignalSpy picked(&picker, &CAvatarPicker::picked);
        picker.pick();
        // Cancelling reports nothing and leaves the picker usable. The second pick on the same
        // object then brings the total to exactly one report.
        devices.chooser->cancel();
        EXPECT_EQ(picked.count(), 0);
        picker.pick();
        devices.chooser->choose(shot);
        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(picked.at(0).at(0).toString(), shot);
    }
}

} // namespace
