// The portrait of the account and settings screens: each one as the person sees it, in
// Russian and in English, side by side, written to build/screens-gallery-3.png.
#include "CAvatarView.h"
#include "CGameDialogConfirm.h"
#include "CGameModel.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenPreference.h"
#include "CGameScreenProfile.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenSignUp.h"
#include "CImage.h"
#include "CSimpleEdit.h"
#include "support/AccountStage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qreal SCALE = 0.75;
constexpr int CELL_W = int(800 * SCALE);
// 337.5 is cut to 337 here, while the stage renders 338 rows, so a portrait reaches one pixel into
// the gap below it.
constexpr int CELL_H = int(450 * SCALE);
constexpr int GAP = 12;

// One row of the sheet. The text only names the row when a check fails; the builder runs once for
// each language, because a screen takes its texts from the language current at that moment.
struct Portrait
{
    const char *what;
    // Builds the screen in the current language, filled as a person would have it.
    std::function<std::unique_ptr<QGraphicsItem>()> build;
};

std::unique_ptr<QGraphicsItem> signUp()
{
    auto s = std::make_unique<CGameScreenSignUp>();
    s->loginField()->setText(QStringLiteral("ivan_petrov"));
    s->passwordField()->setText(QStringLiteral("secret"));
    return s;
}

std::unique_ptr<QGraphicsItem> registration()
{
    auto s = std::make_unique<CGameScreenRegistration>();
    s->loginField()->setText(QStringLiteral("masha-2024"));
    s->passwordField()->setText(QStringLiteral("secret"));
    s->fullNameField()->setText(QStringLiteral("Maria"));
    return s;
}

std::unique_ptr<QGraphicsItem> deviceRegistration()
{
    // The fixed device ID is in place only while the constructor runs. It is cleared at once, so
    // that the plain registration screen of the next language column is built without it.
    CGameScreenRegistration::setDeviceIDProvider([] { return QStringLiteral("3f2a-77b1-c0de"); });
    auto s = std::make_unique<CGameScreenRegistration>();
    CGameScreenRegistration::setDeviceIDProvider({});
    return s;
}

std::unique_ptr<QGraphicsItem> profile(bool confirming)
{
    // The cost goes in before the screen is built and stays set after this function returns; the
    // test puts it back to 0 at the end.
    CGameModel::setCostGame(2, 10);
    auto s = std::make_unique<CGameScreenProfile>();
    // A portrait of the package, as an opponent's avatar comes.
    const QString picked = QStringLiteral(KESTRUM_OUTPUT_DIR "/avatars/npc04.png");
    // The image source is the file path and the serialized picture, joined by a double bar.
    s->avatar()->setImageSrc(picked + QStringLiteral("||") + CImage::serializeImage(QImage(picked)));
    s->setUserName(QStringLiteral("Maria"));
    s->setUserBalance(250);
    if (confirming)
        s->confirm()->showMessage(CGameDialogConfirm::ID_MESSAGE_PROFILE_DELETE);
    return s;
}

std::unique_ptr<QGraphicsItem> preference()
{
    auto s = std::make_unique<CGameScreenPreference>();
    s->setBacksideIndex(2);
    s->setMusicMute(true);
    return s;
}

// Pages 0, 1 and 2 are the host, local client and web rows of the table. Both server fields are
// filled on each page, whichever of them it shows.
std::unique_ptr<QGraphicsItem> network(int page)
{
    auto s = std::make_unique<CGameScreenNetwork>();
    s->setNetworkID(page);
    s->setRemoteServer(QStringLiteral("192.168.1.20:9545"));
    s->setRemoteWebServer(QStringLiteral("https://cards.example.org/kestrum/"));
    return s;
}

TEST(AccountGallery, EveryScreenInBothLanguages)
{
    const Portrait portraits[] = {
        { "sign-in", signUp },
        { "registration", registration },
        { "registration, device", deviceRegistration },
        { "profile", [] { return profile(false); } },
        { "profile, delete confirmation", [] { return profile(true); } },
        { "options", preference },
        { "network, host", [] { return network(0); } },
        { "network, local client", [] { return network(1); } },
        { "network, web", [] { return network(2); } },
    };
    const int rows = int(std::size(portraits));
    // Two columns and nine rows with a gap around each cell: 2 * 600 + 3 * 12 = 1236 wide and 9 *
    // 337 + 10 * 12 = 3153 high.
    QImage sheet(2 * CELL_W + 3 * GAP, rows * CELL_H + (rows + 1) * GAP, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x20, 0x1A, 0x16));
    QPainter painter(&sheet);
    const char *languages[] = { "ru", "en" };
    for (int column = 0; column < 2; ++column) {
        // Has to come before the builders run, so this is the outer loop and each column is one
        // language.
        AccountStage::useLanguage(QString::fromLatin1(languages[column]));
        for (int row = 0; row < rows; ++row) {
            // A fresh stage for each portrait, so no focus or item carries over. Declared before
            // the screen, it is also destroyed after it.
            AccountStage stage;
            std::unique_ptr<QGraphicsItem> screen = portraits[row].build();
            stage.show(screen.get());
            // Pictures from files arrive from the event loop.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QImage shot = stage.render(SCALE);
            EXPECT_FALSE(shot.isNull()) << portraits[row].what;
            // Column 1, row 2 lands at x = 12 + 612 = 624 and y = 12 + 2 * 349 = 710.
            painter.drawImage(GAP + column * (CELL_W + GAP), GAP + row * (CELL_H + GAP), shot);
            // The scene would delete an item left in it, but the unique_ptr owns this one, so it
            // is taken out first.
            stage.scene.removeItem(screen.get());
        }
    }
    painter.end();
    // The cost and the language are shared by the whole process; later tests get them back as 0
    // and English.
    CGameModel::setCostGame(2, 0);
    AccountStage::useLanguage(QStringLiteral("en"));
    const QString path
        = QDir(QStringLiteral(KESTRUM_BINARY_DIR)).filePath(QStringLiteral("screens-gallery-3.png"));
    // The sheet is meant for the eye: the test itself checks only that each shot exists and that
    // the file could be written.
    ASSERT_TRUE(sheet.save(path));
}

} // namespace
