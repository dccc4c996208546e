// The table's portrait: a four-seat game in the middle of a round, the suit chooser and each
// results dialog, in English and in Russian, on one sheet written to table-gallery.png in
// the build directory, for a person to look at.
#include "CDialogChooseSuit.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CGameScreenGame.h"
#include "CImage.h"
#include "LANG.h"
#include "support/TableScreenFixture.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using P = CGamePlayer;

namespace {

// Adds three helpers to the shared fixture: render draws the scene, rebuild swaps in a screen of
// another language and dressed gives a snapshot its names and faces. The test checks just the
// number of panels and that the file saves; how they look is left to the eye.
class TableGalleryTest : public TableScreenFixture
{
protected:
    void TearDown() override
    {
        // The language is static and outlives the test, so English is put back before the base
        // teardown for the tests that follow.
        LANG::setLangID(QStringLiteral("en"));
        LANG::storeBuiltInTexts();
        TableScreenFixture::TearDown();
    }

    QImage render()
    {
        // The 800 by 450 scene is drawn at twice its size, so that text and card edges stay sharp
        // when the sheet scales them down.
        QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        w.scene.render(&painter, QRectF(0, 0, 1600, 900), QRectF(0, 0, 800, 450));
        return image;
    }

    // A fresh table in the language, so that its pictures and texts are that language's.
    void rebuild(const QString &lang)
    {
        LANG::setLangID(lang);
        LANG::storeBuiltInTexts();
        // A graphics item leaves its scene when it is deleted, so the old screen goes before the
        // new one is added. Pointers taken from the old screen's views are dangling after this.
        delete screen;
        screen = new CGameScreenGame();
        w.scene.addItem(screen);
        screen->show();
    }

    // Names and faces for the seats: a picture of the build's roster, sent along with its
    // source as a device does, so it shows at once.
    CGameModel dressed(const QString &who, int gameID)
    {
        CGameModel game = snapshot(who, gameID);
        // The names follow the language now set, so rebuild has to run before dressed.
        const bool ru = LANG::langID() == "ru";
        const QMap<QString, std::pair<QString, int>> looks
            = { { "A", { ru ? "Анна" : "Anna", 4 } }, { "B", { ru ? "Борис" : "Boris", 5 } },
                  { "C", { ru ? "Вера" : "Vera", 6 } }, { "N1", { ru ? "Нина" : "Nina", 1 } },
                  { "N2", { ru ? "Олег" : "Oleg", 2 } }, { "N3", { ru ? "Павел" : "Pavel", 3 } } };
        for (const CGamePlayerPtr &player : game.players()) {
            // An id that is not in the map gives an empty name and picture number 0.
            const auto look = looks.value(nameOf(player->id));
            player->name = look.first;
            // The number is padded to two digits: 4 gives avatars/npc04.png.
            const QString source
                = QStringLiteral("avatars/npc%1.png").arg(look.second, 2, 10, QLatin1Char('0'));
            const QImage face(QStringLiteral(KESTRUM_OUTPUT_DIR "/") + source);
            // A picture file that cannot be read leaves the avatar empty instead of sending a
            // source with no image behind it.
            player->avatar = face.isNull() ? QString() : source + "||" + CImage::serializeImage(face);
        }
        return game;
    }

    QTemporaryDir imageCache;
};

TEST_F(TableGalleryTest, WritesTheTableSheet)
{
    QList<QImage> panels;
    for (const QString &lang : { QStringLiteral("en"), QStringLiteral("ru") }) {
        CImage::setStorageDirectory(imageCache.path());
        rebuild(lang);
        const int middle = table("status PLAYING action CALL caller A first 1\n"
                                 "seat A hand 06 18 1B 2A 3C 3E act CALL score 34 prev 20\n"
                                 "seat N1 hand 07 17 27 37 score 12 prev 12\n"
                                 "seat B hand 09 19 29 score 88 prev 61\n"
                                 "seat N2 hand 0A 1A 2B 0D 1D score 115 prev 101\n"
                                 "pile 0C 1C 2C suit 2");
        screen->init();
        offer(dressed("A", middle), "A");
        elapse(100);
        panels << render();

        const int suit
            = table("status PLAYING action REQUEST_SUIT caller A\n"
                    "seat A hand 06 18 act SETTING_SUIT score 34\nseat N1 hand 07 17 score 12\n"
                    "seat B hand 09 19 score 88\nseat N2 hand 0A 1A score 115\npile 0C 1C 2C 3C suit 3");
        screen->init();
        offer(dressed("A", suit), "A");
        elapse(100);
        panels << render();
        screen->suitChooser()->hide();

        const int round = table("status ROUNDCOMPLETED action NONE\n"
                                "seat A hand 06 score 49 prev 34\nseat N1 score 12 prev 12\n"
                                "seat B hand 09 1E score 109 prev 88\nseat N2 hand 3C score 95 prev 115");
        screen->init();
        // The results dialog opens at the fourth sighting of the same state, hence four offers.
        for (int i = 0; i < 4; ++i)
            offer(dressed("A", round), "A");
        elapse(100);
        panels << render();

        screen->init();
        const int over = table("status GAMEOVER action NONE\n"
                               "seat A score 61 prev 49\nseat N1 score 12 prev 12\n"
                               "seat B score 121 prev 109\nseat N2 score 130 prev 95");
        CGameModel ended = dressed("A", over);
        // In seat order: A neutral, N1 the winner, B and N2 the losers. They are set on the
        // snapshot, as the table's text gives scores but no such status.
        const int statuses[] = { P::STATUS_NEUTRAL, P::STATUS_WIN, P::STATUS_LOSE, P::STATUS_LOSE };
        for (int i = 0; i < 4; ++i)
            ended.players()[i]->setStatus(statuses[i]);
        for (int i = 0; i < 4; ++i)
            offer(ended, "A");
        // Closes the scores, which come first, and so uncovers the winners' dialog that this panel
        // is to show.
        w.click(QPointF(400, 315));
        elapse(100);
        panels << render();

        // The winners' dialog is still open and that screen is busy, so the break is drawn on a
        // new one.
        rebuild(lang);
        const int broken = table("status GAMEBREAK action NONE\nseat A hand 06\nseat N1 hand 07\n"
                                 "seat B hand 08\nseat C hand 09");
        CGameModel left = dressed("A", broken);
        left.getPlayerByID(id("B"))->setStatus(P::STATUS_LEFT);
        left.getPlayerByID(id("C"))->setStatus(P::STATUS_LEFT);
        offer(left, "A");
        elapse(100);
        panels << render();
    }
    ASSERT_EQ(panels.size(), 10);
    // Two columns, English on the left, each row one moment of the game.
    const int pw = 800, ph = 450, gap = 8;
    // Two panels and three gaps across make 1624, five panels and six gaps down make 2298.
    QImage sheet(2 * pw + 3 * gap, 5 * ph + 6 * gap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x14, 0x1A, 0x16));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < 10; ++i) {
        // English was drawn first and fills column 0. Panel 7 lands in column 1, row 2, at x 816
        // and y 924.
        const int column = i / 5, row = i % 5;
        p.drawImage(QRectF(gap + column * (pw + gap), gap + row * (ph + gap), pw, ph), panels[i]);
    }
    p.end();
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR) + QStringLiteral("/table-gallery.png");
    ASSERT_TRUE(sheet.save(path));
}

} // namespace
