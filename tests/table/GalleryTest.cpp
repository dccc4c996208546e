// Draws every view of the table in its states on one scene and writes it to
// build/table-parts-gallery.png, at twice the design size.
#include "CAvatarView.h"
#include "CCardShirtView.h"
#include "CDialogChooseSuit.h"
#include "CDistributionCardModel.h"
#include "CGameDesktop.h"
#include "CGameDesktopView.h"
#include "CGameModel.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameTools.h"
#include "CImage.h"
#include "CJsonWriter.h"
#include "CMain.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "CUtils.h"
#include "TableLayout.h"
#include "support/PileOf.h"
#include "support/TablePackage.h"
#include "support/TableScene.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// The scene takes ownership of the returned item. Smooth transformation matters because the scene
// is rendered at twice its size, where the default fast mode would show hard pixel edges.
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
    // The hide flag is set on the record before the view gets it, and update() follows because
    // setCard() does not redraw when only the flags differ. The scene owns the returned view.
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
// Builds one table scene as in a running game and returns it as a picture at twice the design
// size. A card is held under the pointer during the render: one from the viewer's hand when
// dragHandCard is set, otherwise one from the pack. The other two flags lay the suit chooser or
// the shuffling overlay over the table. The seed is fixed before anything is built, so each call
// starts from the same random state.
QImage tableInPlay(bool chooseSuit, bool shuffling, bool dragHandCard)
{
    CUtils::setSeed(5);
    TableScene table;
    QGraphicsScene &scene = table.scene;
    pictureItem(scene, "RImageBackgroundB", { 0, 0 });
    auto *desk = pictureItem(scene, "RImageDesktop", { 0, 0 });
    desk->setPos(285 - desk->boundingRect().width() / 2, 225 - desk->boundingRect().height() / 2);

    auto *pile = new CGameDesktopView();
    pile->setPos(285, 225);
    scene.addItem(pile);
    pile->setDesktop(pileOf({ { 9, 1 }, { 9, 3 }, { 12, 3 }, { 7, 3 }, { 14, 3 } }));

    struct Seat
    {
        QPointF hand;
        qreal rotation;
        int vid;
        int cards;
        int type;
    };
    const Seat seats[] = { { { 285, 334 }, 0, CGamePlayerView::VID_HORZ, 7, CGamePlayer::PLAYER_REAL },
        { { 126, 225 }, 90, CGamePlayerView::VID_VERT, 5, CGamePlayer::PLAYER_NPC },
        { { 285, 116 }, 180, CGamePlayerView::VID_HORZ, 6, CGamePlayer::PLAYER_REMOTE },
        { { 444, 225 }, -90, CGamePlayerView::VID_VERT, 4, CGamePlayer::PLAYER_NPC } };
    int next = 0;
    CGamePlayerView *viewer = nullptr;
    for (const Seat &seat : seats) {
        auto *hand = new CGamePlayerView();
        hand->setVid(seat.vid);
        hand->setPos(seat.hand);
        hand->setRotation(seat.rotation);
        hand->setPlayerType(seat.type);
        for (int i = 0; i < seat.cards; ++i) {
            // The steps 5 and 7 share no factor with the 9 ranks and 4 suits, so the first 36
            // values of next give distinct cards and the 22 dealt here cannot repeat. For next = 1
            // this is rank 11 of suit 3, for next = 2 rank 7 of suit 2.
            auto card = std::make_shared<CGamePlayingCard>(6 + (next * 5) % 9, (next * 7) % 4);
            ++next;
            card->setHide(seat.type != CGamePlayer::PLAYER_REAL);
            // Every other card is enabled in the order of dealing, but the sort below moves the
            // cards, so an index into cards() does not tell whether a card is playable.
            card->setEnabled(seat.type == CGamePlayer::PLAYER_REAL && i % 2 == 0);
            hand->player().putCard(card);
        }
        if (seat.type == CGamePlayer::PLAYER_REAL)
            hand->playerSortCardsBySuit();
        scene.addItem(hand);
        hand->update();
        hand->setEnabled(seat.type == CGamePlayer::PLAYER_REAL);
        if (seat.type == CGamePlayer::PLAYER_REAL) {
            hand->cards()[2]->setColorMultipliers(1.3, 1.3, 1.3);
            viewer = hand;
        }
    }

    auto *pack = new CGamePackPlayingCardsView();
    pack->setPos(665, 170);
    pack->setSize(12);
    scene.addItem(pack);
    pack->setEnabled(true);
    pack->setTargetArea(QRectF(135, 324, 300, 100));
    QPointF held(600, 250);
    if (dragHandCard) {
        // The viewer carries a playable card towards the pile.
        const QPointF grab = viewer->cards()[4]->mapToScene(QPointF(30, 40));
        table.press(grab);
        held = QPointF(330, 250);
        // A stop halfway gives the drag an intermediate move before the final one to held, which
        // both branches share.
        table.move((grab + held) / 2);
    } else {
        table.press({ 665, 170 });
    }
    table.move(held);

    CDistributionCardModel deal(nullptr);
    scene.addItem(deal.card);
    deal.init({ 619, 200 }, -90, { 315, 116 }, 180, 10);
    // Fourteen moves leave the card in mid-air: FlightsAndSuitTest counts 31 for this way at speed
    // 10 and 60 frames a second.
    for (int i = 0; i < 14; ++i)
        deal.move();
    // Removing the card and adding it again makes it the newest item, and a scene paints siblings
    // of equal z in the order they were added, so it comes after the hands and the pack. Avatars
    // and plates are added later still.
    scene.removeItem(deal.card);
    scene.addItem(deal.card);

    const char *names[] = { "Anna", "en|Boris||ru|Борис", "Clara", "en|Dmitri||ru|Дмитрий" };
    const int scores[] = { 42, 87, 115, -12 };
    QImage portrait(300, 400, QImage::Format_ARGB32);
    for (int i = 0; i < 4; ++i) {
        const TableLayout::Seat &seat = TableLayout::SEATS[i];
        {
            // The painter lives in its own block so that it is finished before serializeImage()
            // reads the picture. The gradient fill comes first because a new QImage holds
            // undefined pixels.
            QPainter p(&portrait);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient sky(0, 0, 0, 400);
            sky.setColorAt(0, QColor::fromHsv(40 + i * 70, 90, 230));
            sky.setColorAt(1, QColor::fromHsv(40 + i * 70, 160, 110));
            p.fillRect(portrait.rect(), sky);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(235, 190, 150));
            p.drawEllipse(QPointF(150, 160), 70, 85);
            p.setBrush(QColor::fromHsv(i * 50, 120, 80));
            // Qt counts arc angles in sixteenths of a degree, so a span of 180 * 16 from 0 draws
            // the upper half of the ellipse.
            p.drawChord(QRectF(75, 65, 150, 120), 0, 180 * 16);
            // fromHsv() takes hues from 0 to 359. The largest here is 200 + 3 * 40 = 320; a fifth
            // seat would reach 360 and fall outside.
            p.setBrush(QColor::fromHsv(200 + i * 40, 160, 150));
            p.drawRoundedRect(QRectF(40, 270, 220, 200), 90, 90);
        }
        // Seat 0 is the viewer's own and gets no avatar. The computer mark goes to i = 1 and 3,
        // the same places that hold PLAYER_NPC hands above.
        if (i > 0) {
            auto *avatar = new CAvatarView();
            avatar->setImageSrc(QString("table-%1.png||").arg(i) + CImage::serializeImage(portrait));
            avatar->setNpc(i % 2 == 1);
            avatar->setScale(TableLayout::AVATAR_SCALE);
            avatar->setPos(seat.avatar);
            scene.addItem(avatar);
        }
        auto *box = new CPlayerInfoBox(
            seat.plateCentred ? CPlayerInfoBox::ALIGN_CENTER : CPlayerInfoBox::ALIGN_LEFT);
        box->setPlayerName(names[i]);
        box->setScore(scores[i]);
        box->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(scores[i])));
        box->setPos(seat.plate);
        scene.addItem(box);
        auto *mini = new CPlayerInfoBoxMini(TableLayout::MINI_PLATE_WIDTH, TableLayout::MINI_PLATE_HEIGHT,
            CPlayerInfoBoxMini::ALIGN_CENTER, CPlayerInfoBoxMini::ALIGN_MIDDLE);
        mini->setScore(scores[i]);
        mini->setScoreColor(QColor::fromRgb(CGameModel::scoreColor(scores[i])));
        mini->setPos(seat.miniPlate);
        if (i == 0)
            mini->setAlphaBg(0.5);
        // The scene owns what is added to it. The plate of seat 0 stays out, so it has to be
        // deleted here.
        if (i > 0)
            scene.addItem(mini);
        else
            delete mini;
    }

    if (chooseSuit) {
        auto *dialog = new CDialogChooseSuit();
        dialog->setPos(400, 225);
        scene.addItem(dialog);
        table.move({ 445, 270 });
    }
    if (shuffling) {
        auto *overlay = new CGamePackShufflingView();
        overlay->setPos(400, 225);
        scene.addItem(overlay);
        for (int i = 0; i < 20; ++i)
            stepFrames(1);
    }
    QImage image = table.render(2.0);
    // The release comes after the render, so the picture shows the card still held, and before the
    // scene is destroyed, so the drag has ended by then.
    table.release({ 700, 20 });
    return image;
}
} // namespace

// Puts the separate views on one scene, renders it and joins the result with three tables in play
// on one sheet. Nothing compares pixels: once the package is loaded, the only requirement is that
// the sheet can be saved.
TEST(GalleryTest, WritesEveryTableViewInItsStates)
{
    if (!loadTablePackage())
        GTEST_SKIP() << "resources.bin is not built";
    TableScene table;
    QGraphicsScene &scene = table.scene;
    pictureItem(scene, "RImageBackgroundA", { 0, 0 });

    // Cards: faces of every suit, a back, a highlighted card, turned cards.
    const int ranks[] = { 6, 10, 11, 12, 13, 14 };
    // ranks[suit + 2] gives 11, 12, 13 and 14 for suits 0 to 3.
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

    // Packs: full (35 faint depth shadows under one card), one card, empty; a pile whose
    // older cards linger as fading traces.
    const int packSizes[] = { 36, 1, 0 };
    for (int i = 0; i < 3; ++i) {
        auto *pack = new CGamePackPlayingCardsView();
        pack->setSize(packSizes[i]);
        pack->setPos(300 + i * 120, 400);
        scene.addItem(pack);
    }
    // Seeded right before the pile, so random numbers drawn by the views above cannot change how
    // it turns out.
    CUtils::setSeed(3);
    auto *pile = new CGameDesktopView();
    pile->setPos(670, 330);
    scene.addItem(pile);
    pile->setDesktop(pileOf({ { 6, 0 }, { 6, 2 }, { 11, 2 }, { 11, 1 } }));
    // The new pile has only card 11 of suit 1 in common with the old one, so 6 of suit 0, 6 of
    // suit 2 and 11 of suit 2 are the ones left as traces.
    pile->setDesktop(pileOf({ { 11, 1 }, { 8, 1 }, { 8, 3 }, { 13, 3 } }));

    const QImage parts = table.render(2.0);

    // The table in play: four hands, the pack with a lifted card, the pile, a dealt card
    // in flight, avatars and plates; then the suit chooser and the shuffling overlay.
    const QImage play = tableInPlay(false, false, true);
    const QImage chooser = tableInPlay(true, false, false);
    const QImage shuffle = tableInPlay(false, true, false);

    // Four quarters of 1600 by 900, each an 800 by 450 table at scale 2.
    QImage sheet(3200, 1800, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    p.drawImage(0, 0, parts);
    p.drawImage(1600, 0, play);
    p.drawImage(0, 900, chooser);
    p.drawImage(1600, 900, shuffle);
    p.end();
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR "/table-parts-gallery.png");
    ASSERT_TRUE(sheet.save(path));
}
