/*
 * Exercises the kit's hit areas, scene-wide pointer signals, image filters, offscreen drawing and
 * text items with small inputs whose results can be worked out by hand. Each test stands alone and
 * builds its own items. Filters that enlarge a picture return an origin, the place of the source's
 * top left corner in the result, and pixel checks are made relative to it. Blurred and
 * premultiplied colours are compared with limits or tolerances, since their exact values depend on
 * rounding.
 */
#include "CArea.h"
#include "CDisplayRender.h"
#include "CHtmlText.h"
#include "CImageFilters.h"
#include "CStage.h"
#include "CTextPicture.h"
#include "support/WidgetScene.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// The size is in pixels; a ratio of 2 would make the picture appear at half that size.
QImage filled(int w, int h, QColor color, qreal ratio = 1)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    image.setDevicePixelRatio(ratio);
    return image;
}

// An item that hides itself when pressed, as a dragged card does.
class Vanishing : public QGraphicsRectItem
{
public:
    Vanishing()
        : QGraphicsRectItem(100, 100, 50, 50)
    {
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Accepting the press makes this item the mouse grabber, and hiding it gives the grab up.
        // Later moves and the release therefore no longer reach the item, which is the situation
        // the stage has to cope with.
        event->accept();
        hide();
    }
};
} // namespace

TEST(StageAndFiltersTest, AreasIncludeLeftAndTopEdgesOnly)
{
    const QRectF area(140, 140, 320, 175);
    struct Case
    {
        QPointF p;
        bool inside;
    };
    // The area ends at 140 + 320 = 460 and 140 + 175 = 315. Points on those two edges count as
    // outside, unlike with QRectF::contains, so areas that touch never share a point.
    const Case cases[] = { { { 140, 140 }, true }, { { 459.99, 314.99 }, true }, { { 460, 200 }, false },
        { { 200, 315 }, false }, { { 139.99, 200 }, false }, { { 300, 139.9 }, false } };
    for (const Case &c : cases)
        EXPECT_EQ(CArea::contains(area, c.p), c.inside) << c.p.x() << "," << c.p.y();
}

TEST(StageAndFiltersTest, StageHearsMovesAndReleasesAfterThePressedItemHides)
{
    WidgetScene w;
    auto *item = new Vanishing();
    w.scene.addItem(item);
    QList<QString> heard;
    CStage *stage = CStage::of(&w.scene);
    // Asking again for the same scene gives the same stage, so separate listeners hear one source.
    EXPECT_EQ(CStage::of(&w.scene), stage);
    QObject::connect(
        stage, &CStage::pointerPressed, [&](QPointF p) { heard << QString("press %1").arg(p.x()); });
    QObject::connect(
        stage, &CStage::pointerMoved, [&](QPointF p) { heard << QString("move %1").arg(p.x()); });
    QObject::connect(
        stage, &CStage::pointerReleased, [&](QPointF p) { heard << QString("release %1").arg(p.x()); });
    w.press({ 120, 120 });
    EXPECT_FALSE(item->isVisible());
    w.move({ 300, 200 });
    w.release({ 310, 200 });
    EXPECT_EQ(heard, (QList<QString>{ "press 120", "move 300", "release 310" }));
}

TEST(StageAndFiltersTest, ShadowsFallAlongTheirAngleAndBlurSpreads)
{
    const QImage square = filled(20, 20, Qt::white);
    CDropShadow down;
    down.distance = 6;
    // Angle 90 points down the screen. A distance of 6 moves the square's rows 0 to 19 to rows 6
    // to 25, so row 23 shows shadow alone, while row -3 is beyond the reach of the blur.
    down.angle = 90;
    down.blurX = down.blurY = 2;
    QPointF origin;
    const QImage shadowed = CImageFilters::dropShadows(square, { down }, &origin);
    const QPoint o = origin.toPoint();
    // Below the square the shadow shows, above it nothing.
    EXPECT_GT(qAlpha(shadowed.pixel(o.x() + 10, o.y() + 23)), 100);
    EXPECT_EQ(qAlpha(shadowed.pixel(o.x() + 10, o.y() - 3)), 0);
    // The source is painted over its shadow and keeps its colour.
    EXPECT_EQ(shadowed.pixelColor(o.x() + 10, o.y() + 10), QColor(Qt::white));

    CDropShadow faint = down;
    faint.alpha = 0.05;
    const QImage stacked = CImageFilters::dropShadows(square, { down, faint, faint }, &origin);
    EXPECT_GE(stacked.width(), shadowed.width());

    // The padding gives the blur room to spread. Column 2 lies in the padding and gains some
    // alpha, while column 4, the square's first, loses some.
    const QImage blurred = CImageFilters::blur(CImageFilters::pad(square, 4), 4, 4, 3);
    EXPECT_GT(qAlpha(blurred.pixel(2, 14)), 0);
    EXPECT_LT(qAlpha(blurred.pixel(4, 14)), 255);

    CGlow glow;
    glow.color = Qt::black;
    const QImage glowing = CImageFilters::glow(square, glow, &origin);
    EXPECT_GT(qAlpha(glowing.pixel(int(origin.x()) - 2, int(origin.y()) + 10)), 0);
}

TEST(StageAndFiltersTest, MultiplyingScalesEveryChannelAndLimitsAtFull)
{
    QImage image = filled(4, 4, QColor(100, 200, 50, 255));
    // This form changes the image in place. Alpha becomes 255 * 0.85, about 217, and red 100 * 0.9
    // = 90; the tolerance covers the rounding of premultiplied storage.
    CImageFilters::multiplyColors(image, 0.9, 0.9, 0.9, 0.85);
    const QColor c = image.pixelColor(1, 1);
    EXPECT_NEAR(c.alpha(), 217, 1);
    EXPECT_NEAR(c.red(), 90, 2);
    EXPECT_NEAR(c.green(), 180, 2);
    const QImage bright = CImageFilters::multiplied(filled(2, 2, QColor(100, 220, 10)), 1.3, 1.3, 1.3);
    // Green would be 220 * 1.3 = 286 and is held at 255 instead of wrapping round.
    EXPECT_EQ(bright.pixelColor(0, 0), QColor(130, 255, 13));
}

TEST(StageAndFiltersTest, OffscreenRenderDrawsVisibleChildrenWithTransformAndClip)
{
    QGraphicsRectItem root(0, 0, 10, 10);
    root.setBrush(Qt::red);
    root.setPen(Qt::NoPen);
    root.setPos(500, 500); // the root's own place is not applied
    auto *child = new QGraphicsRectItem(0, 0, 10, 10, &root);
    child->setBrush(Qt::blue);
    child->setPen(Qt::NoPen);
    child->setPos(20, 0);
    auto *hidden = new QGraphicsRectItem(0, 0, 10, 10, &root);
    hidden->setBrush(Qt::green);
    hidden->setPos(40, 0);
    hidden->hide();
    QImage target = CDisplayRender::transparent(QSizeF(60, 20), 1);
    // The shift of 5 puts the root at x 5 to 15 and the child at 25 to 35. The clip is measured on
    // the target, not in the shifted coordinates, so the child is cut at 28: pixel 26 is blue and
    // pixel 30 stays clear.
    CDisplayRender::draw(target, &root, QTransform::fromTranslate(5, 5), true, QRectF(0, 0, 28, 20));
    EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(26, 10), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(30, 10).alpha(), 0); // clipped
    EXPECT_EQ(target.pixelColor(48, 10).alpha(), 0); // hidden
}

TEST(StageAndFiltersTest, HtmlTextTakesItsStyleSheetAndOneLineDoesNotWrap)
{
    CHtmlText line(false);
    // The style sheet comes before the text because a QTextDocument applies its default sheet when
    // HTML is set, not to content already there.
    line.setStyleSheet("p { color: #ff0000; }");
    // The escaped part must come out as literal characters, tags included, and not as bold text.
    line.setHtmlText(
        "<p>" + QString("<b>a & b</b>").toHtmlEscaped() + " and more words to fill the line</p>");
    EXPECT_TRUE(line.document()->toPlainText().startsWith("<b>a & b</b>"));
    line.setWidth(60);
    EXPECT_EQ(line.document()->lineCount(), 1);
    EXPECT_LE(line.boundingRect().width(), 60);

    CHtmlText block(true);
    block.setStyleSheet("p { color: #ff0000; }");
    block.setWidth(60);
    block.setHtmlText("<p>and more words to fill the line</p>");
    // At the same width of 60 the block wraps and grows taller, while the single line is cut.
    EXPECT_GT(block.document()->size().height(), line.document()->size().height());
    EXPECT_EQ(block.acceptedMouseButtons(), Qt::NoButton);
}

TEST(StageAndFiltersTest, TextPictureSqueezesAndCuts)
{
    CTextPicture text;
    text.setFont(QFont("Sans", 20));
    text.setText("Wide words here");
    const qreal full = text.textWidth();
    text.setSqueeze(0.5);
    EXPECT_NEAR(text.textWidth(), full / 2, 1);
    text.setClipWidth(20);
    // Clipping limits the shown width to 20 although the squeezed text is longer.
    EXPECT_EQ(text.shownWidth(), 20);
    EXPECT_FALSE(text.picture().isNull());
}
