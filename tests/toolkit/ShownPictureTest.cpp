#include "CShownPicture.h"
#include "support/WidgetScene.h"

#include <QGraphicsRectItem>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// A palette picture drawn at twice its design size, as the resource package holds them.
QImage palettePicture(const QColor &colour)
{
    QImage picture(80, 40, QImage::Format_ARGB32);
    picture.fill(colour);
    picture = picture.convertToFormat(QImage::Format_Indexed8);
    picture.setDevicePixelRatio(2);
    return picture;
}

// Draws the scene as the view does at that many device pixels per design unit.
QColor drawAt(QGraphicsScene &scene, qreal scale, const QPointF &at)
{
    QImage image(QSize(800, 450) * scale, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 800, 450));
    painter.end();
    return image.pixelColor((at * scale).toPoint());
}
} // namespace

// A held picture has a display picture only after it was drawn while shown, whether it,
// its dialog or its screen is hidden; the display picture is made at the size it is
// drawn, never larger than the picture; size and place never depend on any of that.
TEST(ShownPictureTest, TheDisplayPictureLivesOnlyWhileShownAndDrawn)
{
    WidgetScene stage;
    auto *dialog = new QGraphicsRectItem(0, 0, 1, 1);
    dialog->setPen(Qt::NoPen);
    dialog->hide();
    stage.scene.addItem(dialog);
    auto *picture = new CShownPicture(palettePicture(Qt::red), dialog);
    picture->setPos(100, 100);
    picture->setOffset(-20, -10);

    const struct
    {
        const char *what;
        std::function<void()> step;
        qreal drawnAt; // 0: not drawn
        QSize display; // empty: none
    } steps[] = {
        { "built in a hidden dialog", [] {}, 1, {} },
        { "the dialog shows, not yet drawn", [&] { dialog->show(); }, 0, {} },
        { "drawn at design size", [] {}, 1, { 40, 20 } },
        { "drawn at twice the design size", [] {}, 2, { 80, 40 } },
        { "drawn at four times: the picture's own size", [] {}, 4, { 80, 40 } },
        { "the picture hides", [&] { picture->hide(); }, 1, {} },
        { "the picture shows again", [&] { picture->show(); }, 1, { 40, 20 } },
        { "the dialog hides", [&] { dialog->hide(); }, 1, {} },
        { "a new picture while hidden", [&] { picture->setPicture(palettePicture(Qt::blue)); }, 0, {} },
        { "the dialog shows again", [&] { dialog->show(); }, 1, { 40, 20 } },
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        if (s.drawnAt > 0)
            drawAt(stage.scene, s.drawnAt, QPointF(100, 100));
        EXPECT_EQ(picture->displayed(), !s.display.isEmpty());
        if (!s.display.isEmpty())
            EXPECT_EQ(picture->displaySize(), s.display);
        EXPECT_EQ(picture->boundingRect(), QRectF(-20, -10, 40, 20));
        EXPECT_EQ(picture->picture().format(), QImage::Format_Indexed8) << "kept as decoded";
    }
    for (const qreal scale : { 1.0, 2.0 }) {
        EXPECT_EQ(drawAt(stage.scene, scale, QPointF(90, 95)), QColor(Qt::blue)) << scale;
        EXPECT_EQ(drawAt(stage.scene, scale, QPointF(119, 109)), QColor(Qt::blue)) << scale;
        EXPECT_EQ(drawAt(stage.scene, scale, QPointF(121, 111)), QColor(Qt::black)) << "nothing beyond it";
    }
}
