/*
 * Checks the layout, texts and OK button of the three dialogs that end a round, a game or a
 * broken-off game. Each layout test builds a CGameModel from a short list of seats, hands it to a
 * dialog placed at the centre of an 800 by 450 scene and compares what the dialog's accessors
 * return with a table of coordinates. One dialog usually runs through the whole table, so a layout
 * must also replace the one before it. The press tests listen for event ids and read the fake
 * audio backend for the click. The fixture skips its tests when the stage resources are not ready.
 */
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CFakeAudioBackend.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CMain.h"
#include "CTableText.h"
#include "LANG.h"
#include "MainStage.h"
#include "toolkit/support/VirtualTime.h"
#include "toolkit/support/WidgetScene.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <gtest/gtest.h>

using P = CGamePlayer;

namespace {
// One player as a test table writes it. The defaults let a row leave out what it does not care
// about: scores of 0 and a player still in the game.
struct Seat
{
    QString name;
    int score = 0;
    int prevScore = 0;
    int status = P::STATUS_PLAYING;
};

CGameModel gameOf(const QList<Seat> &seats)
{
    CGameModel game;
    // Ids count from 1 in list order, so the order of the seats is also the order of the ids.
    int id = 1;
    for (const Seat &seat : seats) {
        auto player = std::make_shared<P>();
        player->id = id++;
        player->name = seat.name;
        player->setScore(seat.score);
        player->setPrevScore(seat.prevScore);
        player->setStatus(seat.status);
        game.players().append(player);
    }
    return game;
}

// Scores rise by 10 from seat to seat: seats(3) gives Player 1 with 0, Player 2 with 10 and Player
// 3 with 20, each with a previous score of 0.
QList<Seat> seats(int count, int status = P::STATUS_PLAYING)
{
    QList<Seat> out;
    for (int i = 0; i < count; ++i)
        out.append({ QStringLiteral("Player %1").arg(i + 1), 10 * i, 0, status });
    return out;
}

// The result is in the parent's coordinates. For a child of a dialog, whose origin is its centre,
// a y of -100 means 100 above the middle.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->mapToParent(item->boundingRect().center());
}

class ResultsDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running, so no test tries to build a dialog
        // without its pictures.
        if (!MainStage::ready())
            GTEST_SKIP() << "resources.bin is not built";
        // The mute setting is shared by the whole program and may have been left on by another
        // test.
        CMain::setSoundMute(false);
    }

    // Puts the dialog where the table puts it, over something that would take a press.
    template <class D> D *place(D *dialog)
    {
        // Added before the dialog and therefore lying under it. Being selectable, it would show by
        // its selection that a press got through.
        beneath = w.scene.addRect(0, 0, 800, 450);
        beneath->setFlag(QGraphicsItem::ItemIsSelectable);
        w.scene.addItem(dialog);
        dialog->setPos(400, 225);
        return dialog;
    }

    // Presses the OK button at its place in the design space.
    template <class D> std::shared_ptr<QList<int>> pressOk(D *dialog, qreal okY)
    {
        // The log is shared between the listener and the caller, so it can still be read after
        // this function returns. The press lands okY below the dialog's centre, for example at
        // (400, 315) for 90.
        auto log = listen(dialog);
        w.press(QPointF(400, 225 + okY));
        w.release(QPointF(400, 225 + okY));
        return log;
    }

    // Members are destroyed in reverse order, so the scene and its dialogs go first, while the
    // audio backend and the virtual clock they use still exist.
    VirtualTime time;
    CFakeAudioBackend audio;
    WidgetScene w;
    // Set anew by place() and owned by the scene until a test deletes it.
    QGraphicsRectItem *beneath = nullptr;
};

TEST_F(ResultsDialogsTest, RoundCompleteArrangesOneEntryPerPlayerByCount)
{
    struct Case
    {
        // With five players only four entries are shown. The row height given for no players is
        // never read.
        int players;
        int shown;
        qreal firstRowNameY;
    };
    // Names 75 above the centre; a lone row 20 lower; the second row 85 below the first.
    const Case cases[]
        = { { 0, 0, 0 }, { 2, 2, 225 - 55 }, { 3, 3, 225 - 75 }, { 4, 4, 225 - 75 }, { 5, 4, 225 - 75 } };
    auto *dialog = place(new CDialogRoundComplete());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.players);
        dialog->setGame(gameOf(seats(c.players)));
        // Goes through the hidden entries too, because those beyond the player count must not stay
        // visible.
        for (int i = 0; i < CDialogRoundComplete::MAX_ENTRIES; ++i) {
            const auto &entry = dialog->entry(i);
            ASSERT_EQ(entry.name->isVisible(), i < c.shown) << i;
            if (i >= c.shown)
                continue;
            // The middle of the text is mapped to the scene, so the check does not depend on how
            // wide or high a name turns out.
            const QPointF name
                = entry.name->mapToScene(QPointF(entry.name->textWidth() / 2, entry.name->textHeight() / 2));
            // Even entries form the left column and odd ones the right, each 90 from the centre at
            // 400. A third player thus stands on the left of the second row.
            EXPECT_NEAR(name.x(), i % 2 == 0 ? 310 : 490, 0.5);
            // Whole-number division gives the row: entries 2 and 3 are in row 1, at 150 + 85 =
            // 235.
            EXPECT_NEAR(name.y(), c.firstRowNameY + (i / 2) * 85, 0.5);
            const QPointF score = entry.score->mapToScene(
                QPointF(entry.score->textWidth() / 2, entry.score->textHeight() / 2));
            EXPECT_NEAR(score.y(), c.firstRowNameY + 40 + (i / 2) * 85, 0.5);
            // The change follows the score, 10 after its end.
            EXPECT_NEAR(entry.change->x(), entry.score->x() + entry.score->textWidth() + 10, 0.5);
            EXPECT_EQ(entry.name->text(), QStringLiteral("Player %1").arg(i + 1));
        }
    }
}

TEST_F(ResultsDialogsTest, RoundCompleteColoursScoresByBandAndSignsTheChange)
{
    struct Case
    {
        int score;
        int prev;
        uint color;
        const char *change;
    };
    // The scores sit close to where the colour changes: 120 is not yet red but 121 is, and 0 is
    // still white while -1 is green. The change is score minus previous score, so -1 after 39
    // gives -40, and no change is written with a plus sign.
    const Case cases[] = { { 121, 100, 0xFF0000, "( +21 )" }, { 120, 120, 0xFFCC33, "( +0 )" },
        { 100, 120, 0xFFFF00, "( -20 )" }, { 50, 35, 0xFFFFFF, "( +15 )" }, { 0, 0, 0xFFFFFF, "( +0 )" },
        { -1, 39, 0x00FF00, "( -40 )" }, { -100, -60, 0x00FFFF, "( -40 )" } };
    auto *dialog = place(new CDialogRoundComplete());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        dialog->setGame(gameOf({ { "A", c.score, c.prev } }));
        EXPECT_EQ(dialog->entry(0).score->text(), QString::number(c.score));
        // rgb() carries the alpha in its top byte, which the mask removes so that only the colour
        // is compared.
        EXPECT_EQ(dialog->entry(0).score->color().rgb() & 0xFFFFFF, c.color);
        EXPECT_EQ(dialog->entry(0).change->text(), QLatin1String(c.change));
    }
}

TEST_F(ResultsDialogsTest, RoundCompleteNamesShowLiterallyAndAnonymousWithoutName)
{
    auto *dialog = place(new CDialogRoundComplete());
    dialog->setGame(gameOf({ { "<b>Eve</b> & co", 0 }, { "", 0 } }));
    EXPECT_EQ(dialog->entry(0).name->text(), QStringLiteral("<b>Eve</b> & co"));
    // The text alone would also match if the tags were treated as markup when drawn, so the plain
    // mode is checked separately.
    EXPECT_FALSE(dialog->entry(0).name->isHtml());
    // Compared with the language table and not with a fixed word, so the test holds in any
    // language.
    EXPECT_EQ(dialog->entry(1).name->text(), LANG::getString(QStringLiteral("L_ANONYMOUS")));
}

TEST_F(ResultsDialogsTest, OkPressClicksAndReportsClosedOnceWhileTheBackdropTakesOtherPresses)
{
    struct Case
    {
        const char *name;
        std::function<QGraphicsObject *()> make;
        // Distance of the OK button below the dialog's centre, which differs between the three
        // dialogs.
        qreal okY;
    };
    const Case cases[] = {
        { "round complete", [] { return new CDialogRoundComplete(); }, 90 },
        { "game over", [] { return new CDialogGameOver(); }, 115 },
        { "game break", [] { return new CDialogGameBreak(); }, 105 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cast is not checked at run time, so each make function has to build a class derived
        // from CTableDialog.
        auto *dialog = static_cast<CTableDialog *>(c.make());
        place(dialog);
        // Emptied for each dialog, so the single channel expected below can only come from this
        // dialog's press.
        audio.channels.clear();
        // A press on the backdrop reaches nothing beneath and reports nothing.
        auto log = listen(dialog);
        // A point near the scene's corner, far from the OK button but still over the rectangle
        // beneath.
        w.press(QPointF(40, 40));
        w.release(QPointF(40, 40));
        EXPECT_TRUE(log->isEmpty());
        EXPECT_FALSE(beneath->isSelected());
        // pressOk() attaches a listener of its own, so the new log holds only what this press
        // reports.
        log = pressOk(dialog, c.okY);
        EXPECT_EQ(*log, QList<int>{ CGameEvent::EVENT_CLOSED });
        EXPECT_EQ(dialog->eventID(), CGameEvent::EVENT_CLOSED);
        ASSERT_EQ(audio.channels.size(), 1);
        EXPECT_EQ(audio.channels[0]->sound().source(), QStringLiteral("RSoundClick"));
        // The dialog never hides itself.
        EXPECT_TRUE(dialog->isVisible());
        // Both items leave the scene here, so the next dialog is tested without the old one lying
        // in its way. The place() call of the next round sets beneath again.
        delete dialog;
        delete beneath;
    }
}

TEST_F(ResultsDialogsTest, OkPressWithSoundOffIsSilent)
{
    CMain::setSoundMute(true);
    auto *dialog = place(new CDialogRoundComplete());
    auto log = pressOk(dialog, 90);
    // Muting affects only the click: the dialog still reports that it was closed, while no channel
    // is opened.
    EXPECT_EQ(log->size(), 1);
    EXPECT_TRUE(audio.channels.isEmpty());
    // Turned back on because the setting outlives this test.
    CMain::setSoundMute(false);
}

TEST_F(ResultsDialogsTest, GameOverLayoutsByWinnersAndLosers)
{
    // Expected heights are measured from the dialog's centre, negative above it. The status list
    // gives the seats in order, so some rows mix winners and losers.
    struct Case
    {
        QList<int> statuses;
        qreal title;
        qreal winnersHeading; // 0: none
        qreal losersHeading;
        QList<qreal> winners;
        QList<qreal> losers;
    };
    const int W = P::STATUS_WIN, L = P::STATUS_LOSE, N = P::STATUS_NEUTRAL;
    // Neutral players count for neither list, so the second row matches the first. Losers stand 30
    // apart when there are two and 25 apart when there are three. Without at least one winner and
    // one loser the title moves to the centre and nothing else is shown.
    const Case cases[] = {
        { { W, L }, -100, -55, 10, { -28 }, { 37 } },
        { { N, W, L }, -100, -55, 10, { -28 }, { 37 } },
        { { W, L, L }, -110, -75, -10, { -48 }, { 17, 47 } },
        { { L, W, L, L }, -110, -75, -10, { -48 }, { 17, 42, 67 } },
        { { W, W, L }, -105, -70, 25, { -43, -13 }, { 52 } },
        { { W, L, W, L }, -110, -75, 15, { -48, -23 }, { 42, 67 } },
        { { W, W, W, L }, -110, -75, 40, { -48, -23, 2 }, { 67 } },
        { { L, L }, 0, 0, 0, {}, {} },
        { { P::STATUS_PLAYING, P::STATUS_PLAYING }, 0, 0, 0, {}, {} },
        { { W, W, W, W }, 0, 0, 0, {}, {} },
    };
    // The rows without lists come after filled ones on the same dialog, so headings and names of
    // the earlier game have to be taken away.
    auto *dialog = place(new CDialogGameOver());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statuses.size());
        QList<Seat> list;
        for (int status : c.statuses)
            list.append({ QStringLiteral("S%1").arg(list.size()), 0, 0, status });
        dialog->setGame(gameOf(list), 1);
        EXPECT_NEAR(centreOf(dialog->title()).y(), c.title, 0.5);
        EXPECT_NEAR(centreOf(dialog->title()).x(), 0, 0.5);
        // A heading that is not wanted keeps its item but holds an empty pixmap, which is why the
        // accessor can be used in every row.
        EXPECT_EQ(dialog->winnersHeading()->pixmap().isNull(), c.winnersHeading == 0);
        EXPECT_EQ(dialog->losersHeading()->pixmap().isNull(), c.losersHeading == 0);
        if (c.winnersHeading != 0) {
            EXPECT_NEAR(centreOf(dialog->winnersHeading()).y(), c.winnersHeading, 0.5);
            EXPECT_NEAR(centreOf(dialog->losersHeading()).y(), c.losersHeading, 0.5);
        }
        // These stop the test on a wrong count, because the loops below index the dialog's lists
        // by the table's sizes.
        ASSERT_EQ(dialog->winnerNames().size(), c.winners.size());
        ASSERT_EQ(dialog->loserNames().size(), c.losers.size());
        for (int i = 0; i < c.winners.size(); ++i)
            EXPECT_NEAR(dialog->winnerNames()[i]->y() + dialog->winnerNames()[i]->textHeight() / 2,
                c.winners[i], 0.5);
        for (int i = 0; i < c.losers.size(); ++i)
            EXPECT_NEAR(
                dialog->loserNames()[i]->y() + dialog->loserNames()[i]->textHeight() / 2, c.losers[i], 0.5);
    }
}

TEST_F(ResultsDialogsTest, GameOverListsWinnersInSeatOrderAndKeepsOnlyTheLastCall)
{
    auto *dialog = place(new CDialogGameOver());
    dialog->setGame(gameOf({ { "Ann", 10, 0, P::STATUS_WIN }, { "Bob", 130, 0, P::STATUS_LOSE },
                        { "Cid", 10, 0, P::STATUS_WIN } }),
        1);
    // Replaces the three players of the first call before anything is read.
    dialog->setGame(gameOf({ { "Dan", 10, 0, P::STATUS_LOSE }, { "Eve", 130, 0, P::STATUS_WIN } }), 2);
    ASSERT_EQ(dialog->winnerNames().size(), 1);
    EXPECT_EQ(dialog->winnerNames()[0]->text(), QStringLiteral("Eve"));
    EXPECT_EQ(dialog->loserNames()[0]->text(), QStringLiteral("Dan"));
    // Counts the name items that are really children of the dialog. With two players there must be
    // two; five would mean that the names of the first call had left the lists but were still
    // drawn.
    int texts = 0;
    for (QGraphicsItem *child : dialog->childItems())
        texts += dynamic_cast<CTableText *>(child) != nullptr;
    EXPECT_EQ(texts, 2);
    // The viewer's id changes nothing that is shown.
    dialog->setGame(gameOf({ { "Dan", 10, 0, P::STATUS_LOSE }, { "Eve", 130, 0, P::STATUS_WIN } }), 1);
    EXPECT_EQ(dialog->winnerNames()[0]->text(), QStringLiteral("Eve"));
}

TEST_F(ResultsDialogsTest, GameBreakLayoutsByLeavers)
{
    struct Case
    {
        int leavers;
        int seated;
        qreal title;
        qreal heading; // 0: none
        qreal firstName;
        qreal step;
    };
    // Names start at firstName and go down by step: three leavers stand at -13, 17 and 47, four at
    // -18, 7, 32 and 57. With no leavers or with five, the title is centred and neither heading
    // nor names appear.
    const Case cases[] = { { 1, 1, -65, -15, 22, 0 }, { 2, 2, -70, -25, 7, 30 }, { 3, 1, -85, -45, -13, 30 },
        { 4, 0, -90, -50, -18, 25 }, { 0, 4, 0, 0, 0, 0 }, { 5, 0, 0, 0, 0, 0 } };
    auto *dialog = place(new CDialogGameBreak());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leavers);
        // The seated players are still playing and come first, so the dialog has to pick the
        // leavers by status and not by position.
        QList<Seat> list = seats(c.seated);
        for (int i = 0; i < c.leavers; ++i)
            list.append({ QStringLiteral("Gone %1").arg(i), 0, 0, P::STATUS_LEFT });
        dialog->setGame(gameOf(list));
        EXPECT_NEAR(centreOf(dialog->title()).y(), c.title, 0.5);
        EXPECT_EQ(dialog->heading()->pixmap().isNull(), c.heading == 0);
        // A row without a heading expects no names either, even though five players have left in
        // the last one.
        const int named = c.heading == 0 ? 0 : c.leavers;
        ASSERT_EQ(dialog->names().size(), named);
        if (c.heading != 0)
            EXPECT_NEAR(centreOf(dialog->heading()).y(), c.heading, 0.5);
        for (int i = 0; i < named; ++i) {
            EXPECT_EQ(dialog->names()[i]->text(), QStringLiteral("Gone %1").arg(i));
            EXPECT_NEAR(dialog->names()[i]->y() + dialog->names()[i]->textHeight() / 2,
                c.firstName + i * c.step, 0.5);
        }
    }
}
} // namespace
