// The message box and the confirm dialog, pressed at their buttons in both languages.
#include "CEngineError.h"
#include "CGameDialogConfirm.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CMain.h"
#include "CSimpleButton.h"
#include "support/PackageStage.h"

#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <gtest/gtest.h>

namespace {

const QPointF OK_BUTTON(400, 370);
// The tests put the dialog's origin at (400, 225), the middle of the 800 by 450 scene, and its
// buttons lie 90 to each side, at x 310 and 490.
const QPointF CONFIRM_LEFT(400 - 90, 225 + CGameDialogConfirm::BUTTON_Y);
const QPointF CONFIRM_RIGHT(400 + 90, 225 + CGameDialogConfirm::BUTTON_Y);
const QString CLICK = QStringLiteral("RSoundClick");

// The parameter is the language, so each test runs once for every value given at the end of the
// file.
class MessageDialogsTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test meets the stage while
        // it is still null.
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>(GetParam());
    }
    // Picture names end in the language: with "ru", RImageMessageServerError becomes
    // RImageMessageServerErrorRUS. Every other value gives ENG.
    QString suffix() const { return GetParam() == "ru" ? "RUS" : "ENG"; }

    std::unique_ptr<PackageStage> stage;
};

// The picture and the reported code are kept apart because they vary separately: code 12 shows the
// server error picture but reports 12, while code 0 shows the same picture and reports 19.
struct MessageCase
{
    int code;
    const char *picture;
    int reported;
};

const MessageCase MESSAGE_CASES[] = {
    { CGameEvent::EVENT_SERVER_ERROR, "RImageMessageServerError", 19 },
    { CGameEvent::EVENT_SERVER_UNAVAILABLE, "RImageMessageServerUnavailable", 20 },
    // Damaged sign-in data and a failed registration show the server error, yet keep their codes.
    { CGameEvent::EVENT_AUTH_DATA_CORRUPT, "RImageMessageServerError", 12 },
    { CGameEvent::EVENT_ERROR_USER_REGISTRATION, "RImageMessageServerError", 13 },
    { CGameEvent::EVENT_USER_ALREADY_REGISTERED, "RImageMessageAlreadyRegistered", 14 },
    { CGameEvent::EVENT_ERROR_USER_SIGNUP, "RImageMessageAuthError", 15 },
    { CEngineError::ERROR_EMPTY_LOCAL_ADDRESS, "RImageMessageEmptyLocalAddress", 413 },
    { CEngineError::ERROR_LOCAL_ADDRESS, "RImageMessageErrorLocalAddress", 414 },
    { CEngineError::ERROR_LOCAL_PORT, "RImageMessageErrorLocalPort", 415 },
    { CEngineError::ERROR_EMPTY_REMOTE_ADDRESS, "RImageMessageEmptyRemoteAddress", 416 },
    { CEngineError::ERROR_REMOTE_PORT, "RImageMessageErrorRemotePort", 417 },
    { CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, "RImageMessageEmptyURLAPIRemoteWeb", 418 },
    // Codes without a message of their own: the server error, reported as 19.
    { CEngineError::ERROR_NETWORK_ID, "RImageMessageServerError", 19 },
    { 0, "RImageMessageServerError", 19 },
    { -7, "RImageMessageServerError", 19 },
    { 100000, "RImageMessageServerError", 19 },
};

} // namespace

// One box serves all the rows, so each message must fully replace the one before it. The text
// passed along is never shown, which the look through the box's child items at the end confirms.
TEST_P(MessageDialogsTest, MessageBoxShowsThePictureOfTheCodeAndOkReportsItsPreset)
{
    auto *box = stage->add(new CGameMessageBox());
    auto reports = listen(box);
    EXPECT_FALSE(box->isVisible());
    for (const MessageCase &c : MESSAGE_CASES) {
        SCOPED_TRACE(c.code);
        // Earlier rows have clicked too; forgetting their sounds makes the count of 1 below belong
        // to this press.
        stage->forgetSounds();
        box->showMessage(c.code, QStringLiteral("<b>free text</b> that never shows"));
        ASSERT_TRUE(box->isVisible());
        EXPECT_TRUE(samePicture(box->message(), PackageStage::packaged(c.picture + suffix())));
        stage->click(OK_BUTTON);
        // Calling takeLast on an empty list is not allowed, so the test must stop here if nothing
        // was reported. The check after it then proves that there was just one report.
        ASSERT_FALSE(reports->isEmpty());
        EXPECT_EQ(reports->takeLast(), c.reported);
        EXPECT_TRUE(reports->isEmpty());
        EXPECT_EQ(stage->soundCount(CLICK), 1);
        // The box stays up until its owner hides it.
        EXPECT_TRUE(box->isVisible());
    }
    // It carries no text of its own at all: every message is a picture.
    for (QGraphicsItem *item : box->childItems()) {
        // The cast gives null for an item of another type, so a null result means that this child
        // is not a text item.
        EXPECT_EQ(qgraphicsitem_cast<QGraphicsTextItem *>(item), nullptr);
        EXPECT_EQ(qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item), nullptr);
    }
}

TEST_P(MessageDialogsTest, MessageBoxReportsTheLastOfTwoMessagesOnceAndClicksOnlyWithSound)
{
    auto *box = stage->add(new CGameMessageBox());
    auto reports = listen(box);
    box->showMessage(CGameEvent::EVENT_ERROR_USER_SIGNUP);
    // The second message replaces the first without queuing it: one press reports only 415, and 15
    // never appears.
    box->showMessage(CEngineError::ERROR_LOCAL_PORT);
    // Mute is a setting of the whole program, so it is switched back at the end for the tests that
    // follow. It silences the click but does not hold back the report.
    CMain::setSoundMute(true);
    stage->click(OK_BUTTON);
    EXPECT_EQ(*reports, QList<int>{ 415 });
    EXPECT_EQ(stage->soundCount(CLICK), 0);
    CMain::setSoundMute(false);
}

TEST_P(MessageDialogsTest, MessageBoxCoversADialogShownBeforeIt)
{
    auto *container = stage->add(new CGameMessageBox()); // any parent will do; the box raises itself
    container->setVisible(true);
    auto *layer = new QGraphicsRectItem(0, 0, 800, 450);
    layer->setPen(Qt::NoPen);
    stage->scene.addItem(layer);
    delete container;

    // Box and dialog share one parent, and the box is made first. Qt draws later siblings on top,
    // so the box covers the dialog only because it raises itself.
    auto *box = new CGameMessageBox(layer);
    auto *confirm = new CGameDialogConfirm(layer);
    confirm->setPos(400, 225);
    auto confirmReports = listen(confirm);
    auto boxReports = listen(box);
    confirm->showMessage(CGameDialogConfirm::ID_MESSAGE_CONFIRM_EXIT);
    box->showMessage(CGameEvent::EVENT_SERVER_UNAVAILABLE);

    // The confirm dialog's buttons lie under the box's backdrop now.
    stage->click(CONFIRM_LEFT);
    stage->click(CONFIRM_RIGHT);
    // Both presses landed where the dialog's buttons are, so a report here would mean that the box
    // let them through.
    EXPECT_TRUE(confirmReports->isEmpty());
    stage->click(OK_BUTTON);
    EXPECT_EQ(*boxReports, QList<int>{ 20 });
}

// The dialog is reused from row to row, so whatever a preset fails to replace would show up in the
// next one. In the two delete presets the left button is No and reports 49, and the right one
// reports the deletion, 45 or 47.
TEST_P(MessageDialogsTest, ConfirmPresetsGiveTheirPicturesAndCodes)
{
    auto *dialog = stage->add(new CGameDialogConfirm(), QPointF(400, 225));
    auto reports = listen(dialog);
    struct Case
    {
        int preset;
        const char *message, *left, *right;
        int leftCode, rightCode;
    };
    const Case cases[] = {
        { 701, "RImageMessageDeleteAvatar", "RImageDialogButtonNo", "RImageDialogButtonYes", 49, 45 },
        { 702, "RImageMessageDeleteProfile", "RImageDialogButtonNo", "RImageDialogButtonYes", 49, 47 },
        // Drawn as "Sign out", the left button of the exit question signs out.
        { 703, "RImageMessageExitLogout", "RImageDialogButtonCancel", "RImageDialogButtonExit", 9, 50 },
        // Applied after 703, a profile preset replaces every picture and both codes.
        { 701, "RImageMessageDeleteAvatar", "RImageDialogButtonNo", "RImageDialogButtonYes", 49, 45 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preset);
        dialog->showMessage(c.preset);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(samePicture(dialog->message(), PackageStage::packaged(c.message + suffix())));
        const auto picture = [](CSimpleButton *b, int state) { return b->frameImage(state); };
        EXPECT_TRUE(samePicture(picture(dialog->leftButton(), CSimpleButton::STATE_NORMAL),
            PackageStage::packaged(QString(c.left) + "Normal" + suffix())));
        // The pressed state has no picture of its own name: it uses the Hover one, as the hover
        // state does.
        EXPECT_TRUE(samePicture(picture(dialog->leftButton(), CSimpleButton::STATE_PRESSED),
            PackageStage::packaged(QString(c.left) + "Hover" + suffix())));
        EXPECT_TRUE(samePicture(picture(dialog->rightButton(), CSimpleButton::STATE_HOVER),
            PackageStage::packaged(QString(c.right) + "Hover" + suffix())));
        stage->forgetSounds();
        stage->click(CONFIRM_LEFT);
        stage->click(CONFIRM_RIGHT);
        EXPECT_EQ(*reports, (QList<int>{ c.leftCode, c.rightCode }));
        EXPECT_EQ(stage->soundCount(CLICK), 2);
        // The comparison above takes the whole list, so the reports must be cleared before the
        // next row.
        reports->clear();
        // The owner hides it, which releases nothing; the next showing brings it back.
        EXPECT_TRUE(dialog->isVisible());
        dialog->setVisible(false);
        EXPECT_FALSE(dialog->message().isNull());
        EXPECT_FALSE(dialog->rightButton()->frameImage(CSimpleButton::STATE_NORMAL).isNull());
    }
}

TEST_P(MessageDialogsTest, ConfirmIgnoresUnknownPresetsAndPressesBesideItsButtons)
{
    // The button is added before the dialog and so lies under it. Its own listener shows whether a
    // press got through the backdrop.
    auto *beneath = stage->add(new CSimpleButton(true, "beneath", 40, 120), QPointF(60, 40));
    auto beneathReports = listen(beneath);
    auto *dialog = stage->add(new CGameDialogConfirm(), QPointF(400, 225));
    auto reports = listen(dialog);
    dialog->showMessage(CGameDialogConfirm::ID_MESSAGE_PROFILE_DELETE);
    // The picture is kept as a value of its own, so it can be compared after the two calls that
    // must change nothing.
    const QImage message = dialog->message();
    // Neither 704 nor 0 is a known preset. The dialog keeps 702 with its picture, and the right
    // button still reports 47.
    dialog->setMessage(704);
    dialog->setMessage(0);
    EXPECT_EQ(dialog->preset(), 702);
    EXPECT_TRUE(samePicture(dialog->message(), message));
    stage->click(CONFIRM_RIGHT);
    EXPECT_EQ(*reports, QList<int>{ 47 });

    // The backdrop takes every press aimed at what lies beneath, and reports nothing itself.
    stage->click(QPointF(60, 40));
    // This point is the middle of the dialog, between its buttons, so a press there must not count
    // as an answer either.
    stage->click(QPointF(400, 225));
    EXPECT_EQ(*reports, QList<int>{ 47 });
    EXPECT_TRUE(beneathReports->isEmpty());
}

// The language becomes the end of each test's name. GoogleTest takes only letters, digits and
// underscores there, so a value with a hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Languages, MessageDialogsTest,
    ::testing::Values(QStringLiteral("en"), QStringLiteral("ru")),
    [](const auto &info) { return info.param.toStdString(); });
