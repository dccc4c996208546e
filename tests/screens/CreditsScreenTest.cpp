// The credits screen: its texts in the script face, its pictures per language, its two
// buttons, and the web address it offers.
#include "CCookie.h"
#include "CGameEvent.h"
#include "CGameScreenCredits.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "support/PackageStage.h"

#include <QFontInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <gtest/gtest.h>

namespace {

class CreditsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but TearDown is still called, so TearDown
        // must not touch stage.
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>();
    }
    // The settings store is shared by the whole process. Without the removal, an address set by
    // one test would stay and the check for the default address could fail, depending on the order
    // of the tests.
    void TearDown() override { CCookie::cookie().remove(CMain::KEY_AUTHOR_WWW); }

    std::unique_ptr<PackageStage> stage;
};

} // namespace

TEST_F(CreditsScreenTest, TextsAndPicturesFollowTheLanguage)
{
    // The ending is the suffix of the exit button's picture name, and licenseLeft is the x at
    // which the licence text starts, which differs between the languages.
    struct Case
    {
        const char *lang, *title, *author, *ending;
        qreal licenseLeft;
    };
    const Case cases[] = {
        { "en", "Kestrum", "The Kestrum team", "ENG", 367 },
        { "ru", "Кеструм", "Команда «Кеструма»", "RUS", 380 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang);
        PackageStage::useLanguage(c.lang);
        auto *credits = stage->add(new CGameScreenCredits());
        const auto &texts = credits->texts();
        // Stops the test on a wrong count, since the lines below index the list up to 4.
        ASSERT_EQ(texts.size(), 5);
        EXPECT_EQ(texts[0]->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(texts[1]->text(), QStringLiteral("4.2.5.1010"));
        EXPECT_EQ(texts[2]->text(), QString::fromUtf8(c.author));
        EXPECT_EQ(texts[3]->text(), CGameScreenCredits::licenseText());
        EXPECT_EQ(texts[3]->x(), c.licenseLeft);
        EXPECT_EQ(texts[0]->pos(), QPointF(367, 62));
        EXPECT_EQ(texts[4]->y(), 290);
        // The rectangle is mapped to the parent so that the horizontal narrowing counts; the
        // item's own width would give a wrong centre. Half a pixel is allowed because text widths
        // are fractional.
        EXPECT_NEAR(texts[4]->mapRectToParent(texts[4]->boundingRect()).center().x(), 400, 0.5);
        for (QGraphicsSimpleTextItem *text : texts) {
            // The face the package registers for the script font, not a stand-in.
            EXPECT_EQ(QFontInfo(text->font()).family(), CResourceNames::FACE_MARCK_SCRIPT);
            // An item that accepts no mouse buttons lets a press through to whatever lies beneath
            // it.
            EXPECT_EQ(text->acceptedMouseButtons(), Qt::NoButton);
            EXPECT_NE(text->graphicsEffect(), nullptr);
            // m11 is the horizontal scale of the transform.
            EXPECT_DOUBLE_EQ(text->transform().m11(), CGameScreenCredits::TEXT_NARROWING);
        }

        // Pictures are there while the screen is shown: after this the background and buttons have
        // them, and after hiding they must be null again.
        credits->setVisible(true);
        EXPECT_FALSE(credits->backgroundSlot()->picture().isNull());
        EXPECT_TRUE(samePicture(credits->buttonOk()->frameImage(CSimpleButton::STATE_NORMAL),
            PackageStage::packaged(QStringLiteral("RImageButtonExitNormal") + c.ending)));
        // The web button's picture name has no language ending, so both languages expect the same
        // one.
        EXPECT_TRUE(samePicture(credits->buttonWWW()->frameImage(CSimpleButton::STATE_HOVER),
            PackageStage::packaged(QStringLiteral("RImageButtonWWWHover"))));
        credits->setVisible(false);
        EXPECT_TRUE(credits->backgroundSlot()->picture().isNull());
        EXPECT_TRUE(credits->buttonOk()->frameImage(CSimpleButton::STATE_NORMAL).isNull());
        EXPECT_TRUE(credits->buttonWWW()->frameImage(CSimpleButton::STATE_NORMAL).isNull());
        EXPECT_EQ(credits->texts()[0]->text(), QString::fromUtf8(c.title)); // the texts stay
        delete credits;
    }
}

TEST_F(CreditsScreenTest, ButtonsReportTheWebSiteAndTheExitAndTheScreenStays)
{
    auto *credits = stage->add(new CGameScreenCredits());
    auto reports = listen(credits);
    credits->setVisible(true);
    stage->click(CGameScreenCredits::WWW_BUTTON);
    stage->click(CGameScreenCredits::WWW_BUTTON);
    // Muted for the third click alone, so three reports go with two sounds: muting must silence
    // the click without stopping the report. The switch is static and is turned back at once, so
    // that later tests still hear clicks.
    CMain::setSoundMute(true);
    stage->click(CGameScreenCredits::EXIT_BUTTON);
    CMain::setSoundMute(false);
    EXPECT_EQ(
        *reports, (QList<int>{ CGameEvent::EVENT_WWW, CGameEvent::EVENT_WWW, CGameEvent::EVENT_CLOSED }));
    EXPECT_EQ(stage->soundCount(QStringLiteral("RSoundClick")), 2);
    // The exit button just reports; hiding the screen is left to whoever receives the code.
    EXPECT_TRUE(credits->isVisible());
}

TEST_F(CreditsScreenTest, OffersOnlyAPlainWebAddressFromTheSettings)
{
    auto *credits = stage->add(new CGameScreenCredits());
    // With no address in the settings the built-in one is offered. This must come before the loop,
    // which stores values under the same key.
    EXPECT_EQ(credits->www(), CMain::DEFAULT_AUTHOR_WWW);
    struct Case
    {
        const char *setting, *offered;
    };
    const Case cases[] = {
        { "https://kestrum.example.org/about", "https://kestrum.example.org/about" },
        { "http://example.net", "http://example.net" },
        { "javascript:alert(1)", "" },
        { "file:///etc/passwd", "" },
        { "https://", "" },
        { "kestrum.example.org", "" },
        { "ftp://example.org/", "" },
        { "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        CCookie::cookie().setValue(CMain::KEY_AUTHOR_WWW, QString::fromUtf8(c.setting));
        // The same screen object answers for every row, so www() has to read the setting at each
        // call and may not keep the first answer.
        EXPECT_EQ(credits->www(), QString::fromUtf8(c.offered));
    }
}
