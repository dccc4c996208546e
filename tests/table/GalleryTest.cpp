// Draws every view of the table in its states on one scene and writes it to
// build/table-parts-gallery.png, at twice the design size.
#include "CAvatarView.h"
#include "CCardShirtView.h"
#include "CGameModel.h"
#include "CGamePlayingCardView.h"
#include "CImage.h"
#include "CMain.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
QGraphicsPixmapItem *pictureItem(QGraphicsScene &scene, const QString &name, QPointF pos)
{
    auto *item = scene.addPixmap(QPixmap::fromImage(CMain::resourceClass(name).newImage()));
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setPos(pos);
    return item;
}

CGamePlayingCardView *card(
    QGraphicsScene &scene, int rank, int suit, QPointF pos, qreal rotation = 0, bool hide = false)
{
    auto *view = new CGamePlayingCardView();
    CGamePlayingCard c(rank, suit);
    c.setHide(hide);
    view->setCard(c);
    view->update();
    view->setPos(pos);
    view->setRotation(rotation);
    scene.addItem(view);
    return view;
}
} // namespace

TEST(GalleryTest, WritesEveryTableViewInItsStates)
{
    if (!loadTablePackage())
        GTEST_SKIP() << "resources.bin is not built";
    TableScene table;
    QGraphicsScene &scene = table.scene;
    pictureItem(scene, "RImageBackgroundA", { 0, 0 });

    // Cards: faces of every suit, a back, a highlighted card, turned cards.
    const int ranks[] = { 6, 10, 11, 12, 13, 14 };
    for (int suit = 0; suit < 4; ++suit)
        card(scene, ranks[suit + 2], suit, { 20.0 + suit * 66, 12 });
    card(scene, 0, 0, { 284, 12 });
    card(scene, 10, 3, { 350, 12 })->setColorMultipliers(1.3, 1.3, 1.3);
    card(scene, 7, 1, { 440, 20 }, 20);
    card(scene, 9, 2, { 480, 190 }, -90, true);

    // Back previews of the options screen.
    for (int i = 0; i < 5; ++i) {
        auto *shirt = new CCardShirtView();
        shirt->setIndex(i);
        shirt->setPos(630 + (i % 3) * 60, 65 + (i / 3) * 112);
        shirt->setScale(0.8);
        scene.addItem(shirt);
    }

    // Avatars: placeholder, a picture with the opponent mark, one checked.
    QImage portrait(300, 400, QImage::Format_ARGB32);
    {
        QPainter p(&portrait);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 400);
        sky.setColorAt(0, QColor(120, 170, 220));
        sky.setColorAt(1, QColor(40, 70, 120));
        p.fillRect(portrait.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 190, 150));
        p.drawEllipse(QPointF(150, 160), 70, 85);
        p.setBrush(QColor(70, 40, 30));
        p.drawChord(QRectF(75, 65, 150, 120), 0, 180 * 16);
        p.setBrush(QColor(160, 40, 50));
        p.drawRoundedRect(QRectF(40, 270, 220, 200), 90, 90);
    }
    for (int i = 0; i < 3; ++i) {
        auto *avatar = new CAvatarView();
        if (i > 0)
            avatar->setImageSrc(QString("gallery-%1.png||").arg(i) + CImage::serializeImage(portrait));
        avatar->setNpc(i == 1);
        avatar->setChecked(i == 2);
        avatar->setPos(60 + i * 95, 190);
        avatar->setScale(i == 0 ? 1.0 : 0.7);
        scene.addItem(avatar);
    }

    // Name plates with scores in their colours.
    const int scores[] = { 0, 64, 110, 125, -20 };
    for (int i = 0; i < 5; ++i) {
        const int score = scores[i];
        if (i < 3) {
            auto *box = new CPlayerInfoBox();
            box->setPlayerName(i == 0 ? "Anna"
                    : i == 1          ? "en|Computer Boris||ru|Борис"
                                      : "A very long player name indeed");
            box->setScore(score);
            box->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(score)));
            box->setPos(20 + i * 180, 260);
            scene.addItem(box);
        }
        auto *mini = new CPlayerInfoBoxMini(75, 20);
        mini->setScore(score);
        mini->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(score)));
        mini->setPos(20 + i * 85, 320);
        if (i == 0)
            mini->setAlphaBg(0.5);
        scene.addItem(mini);
    }

    const QImage image = table.render(2.0);
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR "/table-parts-gallery.png");
    ASSERT_TRUE(image.save(path));
}
