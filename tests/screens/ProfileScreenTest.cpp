// The profile screen, driven as a person does: the Save rule, the avatar from a file or the
// camera, deleting the avatar and the profile through the confirmation, the balance part.
#include "CAvatarView.h"
#include "CGameDialogConfirm.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CGameScreenProfile.h"
#include "CImage.h"
#include "CMain.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "support/AccountStage.h"
#include "support/FakeDevices.h"
#include "toolkit/support/VirtualTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Works the profile screen by clicks, keys and direct calls, with fake devices in place of the
// file dialog and the camera. The checks turn on linked states: the typed name against a reference
// name, the avatar's source with its changed mark, and the Save and delete buttons that follow
// them. Saving makes the current name the reference and clears the mark, while deletions first
// pass through the confirmation dialog. The balance part depends on the game fees and is settled
// when the screen is shown, so tests that change a fee hide and show the screen again.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

// A picture file the person could pick.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QColor &colour)
{
    QImage image(120, 160, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

class ProfileScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMain::setSoundMute(false);
        // The fees are static in CGameModel and outlive a test, so they are cleared here and again
        // in TearDown.
        for (int players : { 2, 3, 4 })
            CGameModel::setCostGame(players, 0);
        screen = std::make_unique<CGameScreenProfile>();
        // This becomes the reference name for Save. Its four letters are counted on below, by the
        // four backspaces and by the length limit.
        screen->setUserName(QStringLiteral("Ivan"));
        stage.show(screen.get());
        QObject::connect(screen.get(), &CGameScreenObject::changed, [this] { reports << screen->eventID(); });
    }
    void TearDown() override
    {
        for (int players : { 2, 3, 4 })
            CGameModel::setCostGame(players, 0);
    }
    void typeName(const QString &text)
    {
        // The click puts the keyboard focus into the field, so an empty text can be passed just to
        // focus it. Typing goes on after the existing name.
        stage.click(centreOf(screen->nameField()));
        stage.type(text);
    }
    void backspace(int n)
    {
        for (int i = 0; i < n; ++i)
            stage.key(Qt::Key_Backspace);
    }
    bool saveEnabled() const { return screen->saveButton()->enabled(); }

    QTemporaryDir dir;
    // Declared before the screen, so the fake devices are destroyed after the screen that uses
    // them.
    FakeDevices devices;
    AccountStage stage;
    std::unique_ptr<CGameScreenProfile> screen;
    QList<int> reports;
};

TEST_F(ProfileScreen, SaveFollowsTheNameAgainstTheReferenceName)
{
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(screen->deleteAvatarButton()->enabled());
    typeName(QStringLiteral("a"));
    // "Ivana" differs from the reference "Ivan"; the backspace makes them equal again and Save
    // goes off.
    EXPECT_TRUE(saveEnabled());
    backspace(1);
    EXPECT_EQ(screen->userName(), QStringLiteral("Ivan"));
    EXPECT_FALSE(saveEnabled());

    // Setting the name from outside leaves Save as it is.
    typeName(QStringLiteral("x"));
    screen->setUserName(QStringLiteral("Petr"));
    // The typed "x" had enabled Save. The name set from code neither disables it nor counts as an
    // edit.
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ProfileScreen, AnEmptyNameCanBeSavedAndSaveResetsTheRule)
{
    typeName(QString());
    backspace(4);
    EXPECT_EQ(screen->userName(), QString());
    // Goes no further if Save is off, since the rest of the test depends on the press being taken.
    ASSERT_TRUE(saveEnabled());
    stage.click(centreOf(screen->saveButton()));
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PROFILE_SAVE });
    EXPECT_EQ(screen->userName(), QString());
    EXPECT_FALSE(saveEnabled());
    // The saved name is the new reference.
    typeName(QStringLiteral("a"));
    backspace(1);
    // The reference is now the empty name: "a" differs from it, and erasing the letter brings back
    // equality.
    EXPECT_FALSE(saveEnabled());
}

TEST_F(ProfileScreen, NameIsCappedAt64)
{
    typeName(QString(70, QLatin1Char('n')));
    // "Ivan" takes 4 of the 64 places, so 60 of the 70 typed letters fit and the last ten are
    // dropped.
    EXPECT_EQ(screen->userName().size(), 4 + 60);
}

TEST_F(ProfileScreen, AFinishedAvatarLoadMarksTheAvatarChanged)
{
    QImage picture(75, 100, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    // The source text joins an address and the serialized picture with "||". The picture comes
    // along in the text, so the load is finished by the next line, without waiting for any event.
    screen->avatar()->setImageSrc(
        QStringLiteral("https://example.org/me.png||") + CImage::serializeImage(picture));
    EXPECT_TRUE(screen->avatarChanged());
    EXPECT_TRUE(screen->deleteAvatarButton()->enabled());
    // The load alone sets the mark but leaves Save off; it takes a change of the name to turn it
    // on.
    EXPECT_FALSE(saveEnabled());
    // From now on every change of the name enables Save, even back to the reference.
    typeName(QStringLiteral("a"));
    backspace(1);
    // The same two keys leave Save off in the first test. Here the changed mark is set, so a name
    // equal to the reference no longer disables it.
    EXPECT_TRUE(saveEnabled());
    stage.click(centreOf(screen->saveButton()));
    EXPECT_FALSE(screen->avatarChanged());
}

TEST_F(ProfileScreen, ButtonsReportTheirCodesAndLoadAvatarLeavesThePickToTheEngine)
{
    // One fee is enough to bring up the balance button, which is hidden without fees and could not
    // be pressed. Hiding and showing makes the screen look at the fees again.
    CGameModel::setCostGame(3, 10);
    screen->hide();
    screen->show();
    const struct
    {
        CSimpleButton *button;
        int code;
    } cases[] = {
        { screen->okButton(), CGameEvent::EVENT_CLOSED },
        { screen->loadAvatarButton(), CGameEvent::EVENT_AVATAR_LOAD },
        { screen->playerCardButton(), CGameEvent::EVENT_PLAYER_INFO },
        { screen->balanceButton(), CGameEvent::EVENT_BALANCE },
    };
    for (const auto &c : cases) {
        // Cleared for each button, so that the comparison also catches a second report from the
        // same press.
        reports.clear();
        stage.click(centreOf(c.button));
        EXPECT_EQ(reports, QList<int>{ c.code }) << c.code;
    }
    EXPECT_EQ(stage.clicks(), 4);
    // The load button only reports its code. The dialog opens when doLoadAvatar() is called, which
    // the tests below do in the engine's place.
    EXPECT_EQ(devices.dialogsOpened(), 0);
}

TEST_F(ProfileScreen, PickedFileBecomesTheAvatarOnceAndEnablesSave)
{
    const QString face = writePicture(dir, QStringLiteral("face.png"), Qt::red);
    screen->doLoadAvatar();
    // The chooser exists only once a dialog was asked for, and the next lines go through the
    // pointer.
    ASSERT_TRUE(devices.chooser);
    EXPECT_EQ(devices.chooser->patterns.size(), 4);
    devices.chooser->choose(face);
    EXPECT_EQ(screen->avatar()->imageSrc(), face);
    EXPECT_TRUE(screen->avatarChanged());
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(screen->deleteAvatarButton()->enabled());

    stage.click(centreOf(screen->saveButton()));
    EXPECT_FALSE(saveEnabled());
    // The picture already shown changes nothing.
    screen->doLoadAvatar();
    devices.chooser->choose(face);
    // Save had just cleared the mark, so choosing the same path again would show up here if it
    // counted as a change.
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(screen->avatarChanged());
    // A cancelled dialog neither.
    screen->doLoadAvatar();
    devices.chooser->cancel();
    EXPECT_FALSE(saveEnabled());
    // Picking and cancelling send no events; the single code comes from the Save press.
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PROFILE_SAVE });
}

TEST_F(ProfileScreen, AnUnreadableFileStillBecomesTheSourceWithoutAPicture)
{
    const QString notAPicture = dir.filePath(QStringLiteral("notes.png"));
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words, no picture");
    file.close();
    screen->doLoadAvatar();
    devices.chooser->choose(notAPicture);
    EXPECT_EQ(screen->avatar()->imageSrc(), notAPicture);
    EXPECT_TRUE(saveEnabled());
    // With no picture loaded the full source is the bare path, without the "||" and the picture
    // data that follow it after a load.
    EXPECT_EQ(screen->avatar()->imageFullSrc(), notAPicture);
}

TEST_F(ProfileScreen, CameraPictureWhenTheCameraCanBeUsed)
{
    // A second set of devices for this test, with a usable camera whose permission is not settled
    // yet; that does not hold the capture back. Declared before the profile, it also outlives it.
    FakeDevices camera(true, CCameraCapture::PERMISSION_UNKNOWN);
    CGameScreenProfile profile;
    const QString shot = writePicture(dir, QStringLiteral("shot.png"), Qt::blue);
    profile.doLoadAvatar();
    ASSERT_TRUE(camera.camera);
    EXPECT_EQ(camera.captures(), 1);
    // The camera answers with a file path, which becomes the avatar's source just as a picked file
    // does. No file dialog is opened on the way.
    camera.camera->completeWith(shot);
    EXPECT_EQ(profile.avatar()->imageSrc(), shot);
    EXPECT_TRUE(profile.saveButton()->enabled());
    EXPECT_EQ(camera.dialogsOpened(), 0);
}

TEST_F(ProfileScreen, DeletingTheAvatarAsksFirstAndIsNeverReported)
{
    const QString face = writePicture(dir, QStringLiteral("face.png"), Qt::green);
    screen->doLoadAvatar();
    devices.chooser->choose(face);
    // Saving first turns Save off and clears the mark, so Save coming on later can only be the
    // work of the deletion.
    stage.click(centreOf(screen->saveButton()));
    reports.clear();

    CGameDialogConfirm *confirm = screen->confirm();
    stage.click(centreOf(screen->deleteAvatarButton()));
    ASSERT_TRUE(confirm->isVisible());
    EXPECT_EQ(confirm->preset(), CGameDialogConfirm::ID_MESSAGE_AVATAR_DELETE);
    // The left button refuses: the dialog closes, and the avatar and Save stay as they were.
    stage.click(centreOf(confirm->leftButton()));
    EXPECT_FALSE(confirm->isVisible());
    EXPECT_EQ(screen->avatar()->imageSrc(), face);
    EXPECT_FALSE(saveEnabled());

    stage.click(centreOf(screen->deleteAvatarButton()));
    stage.click(centreOf(confirm->rightButton()));
    EXPECT_FALSE(confirm->isVisible());
    EXPECT_EQ(screen->avatar()->imageSrc(), QString());
    // The deletion is a change like a new picture, so it waits for Save and sends no event of its
    // own.
    EXPECT_TRUE(saveEnabled());
    EXPECT_FALSE(screen->deleteAvatarButton()->enabled());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ProfileScreen, DeletingTheProfileIsReportedOnlyAfterYes)
{
    CGameDialogConfirm *confirm = screen->confirm();
    stage.click(centreOf(screen->deleteProfileButton()));
    EXPECT_EQ(confirm->preset(), CGameDialogConfirm::ID_MESSAGE_PROFILE_DELETE);
    stage.click(centreOf(confirm->leftButton()));
    // Refusing leaves the list empty, so the one code at the end belongs to the second round,
    // answered with the right button.
    EXPECT_TRUE(reports.isEmpty());
    stage.click(centreOf(screen->deleteProfileButton()));
    stage.click(centreOf(confirm->rightButton()));
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PROFILE_DELETE });
    EXPECT_FALSE(confirm->isVisible());
}

TEST_F(ProfileScreen, BalancePartOnlyWhenAGameHasAFee)
{
    // The button, the value and the coin have to appear and vanish together; the button's state is
    // returned for all three.
    const auto partShown = [this] {
        const bool shown = screen->balanceButton()->isVisible();
        EXPECT_EQ(screen->balanceValue()->isVisible(), shown);
        EXPECT_EQ(screen->coin()->isVisible(), shown);
        return shown;
    };
    EXPECT_FALSE(partShown());
    for (int players : { 2, 3, 4 }) {
        CGameModel::setCostGame(players, 5);
        screen->hide();
        screen->show();
        EXPECT_TRUE(partShown()) << players;
        // Back to 0 before the next round, so that each number of players is tried as the only
        // game with a fee.
        CGameModel::setCostGame(players, 0);
    }
    screen->hide();
    screen->show();
    EXPECT_FALSE(partShown());

    screen->setUserBalance(0);
    // A balance of zero is written out as "0" and not left blank.
    EXPECT_EQ(screen->balanceValue()->text(), QStringLiteral("0"));
    const QRectF value = screen->balanceValue()->sceneBoundingRect();
    EXPECT_NEAR(screen->coin()->scenePos().x(), value.right() + 8, 1.0);
    screen->setUserBalance(12345);
    // The coin stands 8 to the right of the number. The longer text moves that edge, so it is
    // measured again after the new value.
    EXPECT_NEAR(screen->coin()->scenePos().x(), screen->balanceValue()->sceneBoundingRect().right() + 8, 1.0);
}

} // namespace

namespace {

// A file the person picked is let through to the picture loader, so the avatar shows it
// and the saved avatar text carries the picture itself.
TEST_F(ProfileScreen, APickedFileLoadsAndTravelsWithItsPicture)
{
    const QString face = writePicture(dir, QStringLiteral("picked.png"), Qt::magenta);
    bool arrived = false;
    QObject::connect(screen->avatar(), &CAvatarView::changed, [&arrived] { arrived = true; });
    // Timers run on virtual time, so the loader's delay is stepped through without really waiting.
    VirtualTime time;
    screen->doLoadAvatar();
    devices.chooser->choose(face);
    // The loader tries its disk cache first and the file itself after its retry delay.
    for (int i = 0; i < 20 && !arrived; ++i) {
        // Pending events are handled first, then the clock moves on by 1000, so a timer set by one
        // event can fire in the same round. The limit of 20 rounds ends the loop if no picture
        // comes.
        QCoreApplication::processEvents();
        CTimer::advanceVirtualTime(1000);
    }
    ASSERT_TRUE(arrived);
    // The path is followed by "||" and the picture data, unlike the unreadable file, whose full
    // source stays the bare path.
    EXPECT_TRUE(screen->avatar()->imageFullSrc().startsWith(face + QStringLiteral("||")));
    EXPECT_TRUE(screen->deleteAvatarButton()->enabled());
}

} // namespace
