// The process-wide card pictures before and while the shell binds them; this test
// binds pictures of its own and never loads the package.
#include "CCardShirtView.h"
#include "CGamePlayingCardView.h"
#include "CResourcePackage.h"
#include "support/TablePackage.h"

#include <QFile>

#include <QImage>
#include <gtest/gtest.h>

namespace {
QImage plain(QColor color, int w = 30, int h = 46)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}
QColor centreOf(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

TEST(CardBindingTest, BacksBeforeBindingShowNothingAndAnEarlyIndexTakesEffectOnceBound)
{
    CGamePlayingCardView early;
    EXPECT_TRUE(early.picture().isNull());
    EXPECT_EQ(CGamePlayingCardView::backsideCount(), 0);
    EXPECT_TRUE(CGamePlayingCardView::getGardBackside(0).isNull());

    CGamePlayingCardView::setBacksideIndex(3);
    EXPECT_EQ(CGamePlayingCardView::backsideIndex(), 0);

    // Faces: out-of-range slots and missing pictures change nothing.
    const QImage before = CGamePlayingCardView::cardImage(0 * 15 + 6);
    for (auto [rank, suit] : { std::pair{ 0, 0 }, { 15, 0 }, { 6, 4 }, { 6, -1 } })
        CGamePlayingCardView::setCardImage(rank, suit, plain(Qt::red));
    CGamePlayingCardView::setCardImage(6, 0, QImage());
    for (int slot = 0; slot < 60; ++slot)
        EXPECT_EQ(centreOf(CGamePlayingCardView::cardImage(slot)).alpha(), 0) << slot;
    EXPECT_EQ(CGamePlayingCardView::cardImage(6).size(), before.size());

    const QColor colors[] = { Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray };
    for (const QColor &c : colors)
        CGamePlayingCardView::addCardBackside(plain(c));
    CGamePlayingCardView::addCardBackside(QImage());
    EXPECT_EQ(CGamePlayingCardView::backsideCount(), 7);
    EXPECT_EQ(CGamePlayingCardView::backsideIndex(), 3);
    // Every back is a 60 x 92 picture filled by the given one.
    const QImage back = CGamePlayingCardView::getGardBackside(3);
    EXPECT_EQ(back.deviceIndependentSize(), QSizeF(60, 92));
    EXPECT_EQ(centreOf(back), QColor(Qt::cyan));
    EXPECT_EQ(back.pixelColor(back.width() - 1, back.height() - 1), QColor(Qt::cyan));

    // The view built before binding takes the chosen back at its next refresh.
    early.update();
    EXPECT_EQ(centreOf(early.picture()), QColor(Qt::cyan));

    struct Case
    {
        int set;
        int effect;
    };
    // The preview's shadow picture comes from the package (loaded here without binding).
    const bool package = QFile::exists(tablePackagePath()) && CResourcePackage::load(tablePackagePath());
    for (const Case c : { Case{ 9, 6 }, Case{ -3, 0 }, Case{ 2, 2 }, Case{ 6, 6 } }) {
        CGamePlayingCardView::setBacksideIndex(c.set);
        EXPECT_EQ(CGamePlayingCardView::backsideIndex(), c.effect) << c.set;
        if (!package)
            continue;
        CCardShirtView shirt;
        shirt.setIndex(c.set);
        EXPECT_EQ(shirt.index(), c.effect) << c.set;
    }
}
