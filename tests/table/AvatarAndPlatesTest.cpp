/*
 * Checks avatar pictures and the two score plates through the sizes, positions and texts they
 * report, not by comparing pixels. The fixture loads the table package and points CImage at a
 * fresh temporary directory. A picture then reaches a view either as serialised text behind its
 * source name or as a file saved in that directory. The plates are checked for score, colour,
 * alignment and name.
 */
#include "CAvatarImageFactory.h"
#include "CAvatarView.h"
#include "CGameModel.h"
#include "CImage.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "CTextPicture.h"
#include "LANG.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class AvatarAndPlatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, so a build without the package
        // reports skipped tests, not failed ones.
        if (!loadTablePackage())
            GTEST_SKIP() << "resources.bin is not built";
        ASSERT_TRUE(storage.isValid());
        // Both places lead to the temporary directory, so a file that a test saves there is found
        // by its bare name.
        CImage::setStorageDirectory(storage.path());
        CImage::setApplicationDirectory(storage.path());
    }

    static QImage picture(int w, int h, QColor color = QColor(200, 120, 40))
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    QTemporaryDir storage;
};
} // namespace

TEST_F(AvatarAndPlatesTest, CoverCropKeepsTheAspectAndFillsTheWindow)
{
    struct Case
    {
        int w, h;
        QSizeF shown;
    };
    // The scale is the larger of 75/w and 100/h, so that both sides cover the 75 x 100 window. For
    // 400 x 300 that is 100/300, giving 133.3 x 100; for 60 x 100 it is 75/60, giving 75 x 125.
    const Case cases[] = { { 400, 300, { 400.0 * 100 / 300, 100 } }, { 300, 400, { 75, 100 } },
        { 60, 100, { 75, 125 } }, { 75, 100, { 75, 100 } } };
    int n = 0;
    for (const Case &c : cases) {
        CAvatarView view;
        // A new name for each row, so a picture cached for an earlier one is not shown again.
        const QString src = QString("crop-%1.png").arg(n++);
        QSignalSpy arrived(&view, &CAvatarView::changed);
        view.setImageSrc(src + "||" + CImage::serializeImage(picture(c.w, c.h)));
        // The picture is part of the text, so the change is reported within the call, without a
        // turn of the event loop.
        EXPECT_EQ(arrived.count(), 1) << c.w << "x" << c.h;
        const QRectF r = view.pictureRect();
        // The cache keeps pictures fitted to whole pixels, so the shown size is within one unit.
        EXPECT_NEAR(r.width(), c.shown.width(), 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height(), c.shown.height(), 1.0) << c.w << "x" << c.h;
        // The tolerance above does not apply downwards: a picture smaller than the window would
        // leave a gap at its edge.
        EXPECT_GE(r.width(), 75);
        EXPECT_GE(r.height(), 100);
        EXPECT_NEAR(r.center().x(), 0, 0.01);
        EXPECT_NEAR(r.center().y(), 0, 0.01);
        EXPECT_EQ(view.imageSrc(), src);
        EXPECT_TRUE(view.imageFullSrc().startsWith(src + "||"));
        EXPECT_FALSE(view.serialize().isEmpty());
    }
}

TEST_F(AvatarAndPlatesTest, PlaceholderFirstSameTextOnceAndEmptySourceBackToPlaceholder)
{
    CAvatarView view;
    EXPECT_EQ(view.imageSrc(), "");
    EXPECT_EQ(view.pictureRect().size(), QSizeF(75, 100));
    QSignalSpy arrived(&view, &CAvatarView::changed);
    const QString text = "same.png||" + CImage::serializeImage(picture(300, 300));
    view.setImageSrc(text);
    // The same text again must not report a second change.
    view.setImageSrc(text);
    EXPECT_EQ(arrived.count(), 1);
    // The square is scaled by 100/300, the larger ratio, and so overlaps the window in width.
    EXPECT_EQ(view.pictureRect().size(), QSizeF(100, 100));
    view.setImageSrc("");
    EXPECT_EQ(view.pictureRect().size(), QSizeF(75, 100));
    EXPECT_EQ(view.imageFullSrc(), "");
    // A serialised part that cannot be decoded is ignored; the source alone is sent.
    view.setImageSrc("broken.png||not an image");
    EXPECT_EQ(view.imageSrc(), "broken.png");
    EXPECT_EQ(view.imageFullSrc(), "broken.png");
    // Marks keep their state across sources.
    view.setNpc(true);
    view.setChecked(true);
    view.setImageSrc("other.png");
    EXPECT_TRUE(view.npc());
    EXPECT_TRUE(view.checked());
}

TEST_F(AvatarAndPlatesTest, TwoViewsOfOneLoadingFileBothUpdateWhenItArrives)
{
    ASSERT_TRUE(picture(120, 160).save(storage.path() + "/face.png"));
    CAvatarView a;
    CAvatarView b;
    QSignalSpy arrivedA(&a, &CAvatarView::changed);
    QSignalSpy arrivedB(&b, &CAvatarView::changed);
    a.setImageSrc("face.png");
    b.setImageSrc("face.png");
    CImage::setRetryDelay(0);
    EXPECT_EQ(a.imageFullSrc(), "face.png"); // still loading: the source alone
    // wait() reacts only to a new signal, so calling it after the picture has arrived would run
    // into the time limit.
    if (arrivedA.isEmpty()) {
        EXPECT_TRUE(arrivedA.wait(5000));
    }
    EXPECT_EQ(arrivedA.count(), 1);
    // Nothing waits for the second view: the one arrival has to update both.
    EXPECT_EQ(arrivedB.count(), 1);
    EXPECT_EQ(a.pictureSize(), b.pictureSize());
    EXPECT_TRUE(a.imageFullSrc().startsWith("face.png||"));
}

TEST_F(AvatarAndPlatesTest, ScoresShowInTheirColoursAndARealMinusOneShows)
{
    CPlayerInfoBox box;
    CPlayerInfoBoxMini mini(75, 20);
    EXPECT_EQ(box.shownScore(), "0");
    EXPECT_EQ(mini.shownScore(), "0");
    EXPECT_EQ(mini.fontSize(), 15);
    EXPECT_EQ(CPlayerInfoBoxMini().fontSize(), 23);
    struct Case
    {
        int score;
        uint color;
    };
    // The rows stand on both sides of several limits: 121 and 120 differ in colour, and so do 0
    // and -1.
    const Case cases[] = { { 121, 0xFF0000 }, { 120, 0xFFCC33 }, { 100, 0xFFFF00 }, { 50, 0xFFFFFF },
        { 0, 0xFFFFFF }, { -1, 0x00FF00 }, { -100, 0x00FFFF } };
    for (const Case &c : cases) {
        box.setScore(c.score);
        box.setScoreColor(QColor::fromRgb(CGameModel::scoreColor(c.score)));
        mini.setScore(c.score);
        mini.setScoreColor(QColor::fromRgb(CGameModel::scoreColor(c.score)));
        EXPECT_EQ(box.shownScore(), QString::number(c.score));
        EXPECT_EQ(mini.shownScore(), QString::number(c.score));
        // rgb() carries the alpha value in its top byte, which the mask removes before the
        // comparison.
        EXPECT_EQ(box.scoreColor().rgb() & 0xFFFFFF, c.color) << c.score;
        EXPECT_EQ(mini.scoreColor().rgb() & 0xFFFFFF, c.color) << c.score;
    }
    CPlayerInfoBox fresh;
    // Set as the very first score, -1 must not be taken for a mark that no score is known.
    fresh.setScore(-1);
    EXPECT_EQ(fresh.shownScore(), "-1");
}

TEST_F(AvatarAndPlatesTest, AlignmentPutsThePlateAtTheOriginAndInvalidValuesMeanLeftTop)
{
    CPlayerInfoBox box;
    const QSizeF size = box.plateRect().size();
    struct Case
    {
        int h, v;
        QPointF topLeft;
    };
    // 0 puts the left or top edge at the origin, 1 the centre, 2 the right or bottom edge; other
    // values count as 0. The last row mixes an invalid value with a valid one to show that the two
    // directions are independent.
    const Case cases[] = { { 0, 0, { 0, 0 } }, { 1, 1, { -size.width() / 2, -size.height() / 2 } },
        { 2, 2, { -size.width(), -size.height() } }, { 7, 7, { 0, 0 } }, { -1, 2, { 0, -size.height() } } };
    for (const Case &c : cases) {
        box.setAlignH(c.h);
        box.setAlignV(c.v);
        EXPECT_EQ(box.plateRect().topLeft(), c.topLeft) << c.h << "," << c.v;
        CPlayerInfoBoxMini mini(80, 20, c.h, c.v);
        // Scales the large plate's corner to 80 x 20: centred both ways, the small one starts at
        // -40, -10.
        const QPointF expected(c.topLeft.x() / size.width() * 80, c.topLeft.y() / size.height() * 20);
        EXPECT_EQ(mini.boxRect().topLeft(), expected);
    }
    // Negative sizes are raised to 0, which keeps the rectangle from turning inside out.
    CPlayerInfoBoxMini negative(-5, -9);
    EXPECT_EQ(negative.boxRect().size(), QSizeF(0, 0));
}

TEST_F(AvatarAndPlatesTest, NamesShowTheSystemLanguageCentredWhenTheyFitElseCut)
{
    CPlayerInfoBox box;
    const qreal w = box.plateRect().width();
    box.setPlayerName(LANG::langID() == "ru" ? "ru|Иван||en|Ivan" : "en|Ivan||ru|Иван");
    EXPECT_EQ(box.shownName(), "Ivan");
    // Left edge plus half the shown width must meet the middle of the plate.
    EXPECT_NEAR(box.nameLine()->pos().x() + box.nameLine()->shownWidth() / 2, w / 2, 0.5);
    // Neither part fits the language in use, so the first one is shown.
    box.setPlayerName("de|Hans||fr|Jean");
    EXPECT_EQ(box.shownName(), "Hans");
    // Sixty wide letters do not fit, so the line starts at the left margin and is cut to leave the
    // same margin on the right.
    box.setPlayerName(QString(60, 'W'));
    EXPECT_EQ(box.nameLine()->pos().x(), CPlayerInfoBox::NAME_MARGIN);
    EXPECT_LE(box.nameLine()->shownWidth(), w - 2 * CPlayerInfoBox::NAME_MARGIN);
}
