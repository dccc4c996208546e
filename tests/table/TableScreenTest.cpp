/*
 * Drives one game screen with snapshots of made-up games and checks what it draws, which sounds it
 * plays and which events it reports back. A test writes a game with table, hands the screen a
 * viewer's snapshot of it with offer, then lets time or frames pass or clicks in the scene.
 * Reports and sounds collect in the fixture, and codes, takeReports and sounds empty their record
 * as they return it, so each check sees just what came since the last. A snapshot that differs
 * from the drawn one redraws the table, while an identical one can repeat a pending report or
 * bring up a results dialog. Where one screen serves several cases, init or freshTable parts them.
 */
#include "CAvatarView.h"
#include "CCallingCardModel.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CDistributionCardModel.h"
#include "CGameEvent.h"
#include "CGamePackPlayingCardsView.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
#include "CMain.h"
#include "CPlayerInfoBox.h"
#include "CPlayerInfoBoxMini.h"
#include "CSimpleButton.h"
#include "CSoundChannel.h"
#include "CTableText.h"
#include "LANG.h"
#include "support/TableScreenFixture.h"

#include <gtest/gtest.h>

using E = CGameEvent;
using P = CGamePlayer;
using G = CGameModel;

namespace {

class TableScreenTest : public TableScreenFixture
{
protected:
    // Visibility of the four hands in seat order, seat 0 being the viewer's, so that one
    // comparison shows which seats are taken.
    std::array<bool, 4> handsShown() const
    {
        std::array<bool, 4> out{};
        for (int s = 0; s < 4; ++s)
            out[s] = screen->handView(s)->isVisible();
        return out;
    }
};

// ---- Seats ----------------------------------------------------------------------------------

TEST_F(TableScreenTest, PlayersTakeSeatsFromTheViewerByTheirCount)
{
    struct Case
    {
        const char *lines;
        const char *viewer;
        std::array<bool, 4> seats;
        QStringList names; // at seats 0..3, "" where none
    };
    // Two players sit opposite each other at seats 0 and 2, three take 0 to 2 and four take all.
    // The order starts at the viewer and wraps round: with A, N1, B seen by B, the seats hold B,
    // A, N1.
    const Case cases[] = {
        { "status PLAYING action CALL caller B first 1\nseat A hand 06 07\nseat B hand 08 09", "A",
            { true, false, true, false }, { "A", "", "B", "" } },
        { "status PLAYING action CALL caller B first 1\nseat A hand 06 07\nseat B hand 08 09", "B",
            { true, false, true, false }, { "B", "", "A", "" } },
        { "status PLAYING action CALL caller A first 1\nseat A hand 06\nseat N1 hand 07\nseat B hand 08", "B",
            { true, true, true, false }, { "B", "A", "N1", "" } },
        { "status PLAYING action CALL caller A first 1\nseat A hand 06\nseat N1 hand 07\nseat B hand 08\n"
          "seat N2 hand 09",
            "A", { true, true, true, true }, { "A", "N1", "B", "N2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        screen->init();
        offer(c.viewer, table(c.lines));
        EXPECT_EQ(handsShown(), c.seats);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(screen->namePlate(s)->isVisible(), c.seats[s]) << s;
            // Seat 0 is left out of the avatar check; just the other three are asked for theirs.
            if (s > 0) {
                EXPECT_EQ(screen->avatarView(s)->isVisible(), c.seats[s]) << s;
            }
            if (c.seats[s]) {
                EXPECT_EQ(screen->handView(s)->player().id, id(c.names[s])) << s;
            }
        }
        // Every other player's cards show their backs.
        for (int s = 1; s < 4; ++s) {
            if (!c.seats[s])
                continue;
            for (const CGamePlayingCardPtr &card : screen->handView(s)->player().cards()) {
                EXPECT_TRUE(card->hide());
            }
        }
    }
}

TEST_F(TableScreenTest, RecordsThatCannotBeSeatedDrawAndReportNothingAndTheNextGoodOneDraws)
{
    const int game
        = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL\n"
                "seat B hand 08\nseat N2 hand 09");
    const CGameModel good = snapshot("A", game);
    // The fifth player is a new object copied from N1, so giving it another id leaves N1's own
    // record untouched.
    CGameModel five = good;
    five.players().append(std::make_shared<P>(*good.players()[1]));
    five.players().last()->id = 777;
    // Keeps the first player alone, one too few for a table.
    CGameModel one = good;
    one.players().erase(one.players().begin() + 1, one.players().end());
    CGameModel unreadable;
    unreadable.restore(QStringLiteral("{not a record"), id("A"));
    for (const CGameModel &bad : { five, one, unreadable }) {
        SCOPED_TRACE(bad.countPlayers());
        freshTable();
        // The second, identical offer would repeat a pending report if the bad record had left one
        // behind.
        offer(bad, "A");
        offer(bad, "A");
        EXPECT_EQ(handsShown(), (std::array<bool, 4>{}));
        EXPECT_TRUE(codes().isEmpty());
        // The same screen must still take a good record, so a refused one may not leave it busy or
        // disabled.
        offer(good, "A");
        EXPECT_EQ(handsShown(), (std::array<bool, 4>{ true, true, true, true }));
        EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_REQUEST_CALL_NPC, "N1") });
    }
}

TEST_F(TableScreenTest, CallerWhoIsNoPlayerDrawsTheSeatsWithAnEmptyStatusAndNoReport)
{
    const int game
        = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL");
    CGameModel state = snapshot("A", game);
    // An id that belongs to no one at the table. The two real players still get their seats; only
    // the status line and the report depend on the caller.
    state.setCallerID(4242);
    offer(state, "A");
    EXPECT_EQ(handsShown(), (std::array<bool, 4>{ true, false, true, false }));
    EXPECT_EQ(screen->statusText(), QString());
    offer(state, "A");
    EXPECT_TRUE(codes().isEmpty());
    // The unaltered game has a real caller and so differs from the last snapshot: it is drawn
    // afresh and the call for N1 goes out.
    offer("A", game);
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_REQUEST_CALL_NPC });
}

TEST_F(TableScreenTest, CardOutsideThePackShowsItsBackAndCannotBePlayed)
{
    const int game = table("status PLAYING action CALL caller A first 0\nseat A hand 06 07\nseat B hand 08");
    CGameModel state = snapshot("A", game);
    // Replaces A's second card by one whose record says it is face up and playable. The view has
    // to override both flags.
    state.players()[0]->peekCard(1)->restore(QStringLiteral("{\"card\":\"FE\",\"selected\":false,"
                                                            "\"enabled\":true,\"hide\":false}"));
    offer(state, "A");
    const CGamePlayer &hand = screen->handView(0)->player();
    ASSERT_EQ(hand.countCards(), 2);
    int outside = 0;
    // The odd card is found by its negative table index, not by its place in the hand. The count
    // below makes sure that the loop has really met it, since the checks inside would pass unseen
    // on a hand without one.
    for (const CGamePlayingCardPtr &card : hand.cards())
        if (card->tableIndex() < 0) {
            ++outside;
            EXPECT_TRUE(card->hide());
            EXPECT_FALSE(card->enabled());
        }
    EXPECT_EQ(outside, 1);
}

// ---- Reports of a changed state -----------------------------------------------------------

TEST_F(TableScreenTest, EachStateReportsWhatItsTableIsToAskFor)
{
    struct Case
    {
        const char *name;
        const char *lines;
        const char *viewer;
        QList<Report> reports; // with the names filled in below
        const char *collector; // who calledID names, for the one report
        const char *statusKey;
        bool request;
        bool pass;
    };
    // Two rules run through the cases. The creator's table speaks for the computer opponents,
    // while a guest's table stays silent about the same state. When it is the viewer's own turn
    // nothing is reported, as the table waits for input: a first call offers the request button, a
    // later one the pass button.
    const Case cases[] = {
        { "viewer to move first",
            "status PLAYING action CALL caller A first 1\nseat A hand 06 act CALL\nseat N1 hand 07", "A", {},
            nullptr, "L_YOUR_CALL", true, false },
        { "viewer to move after a draw",
            "status PLAYING action CALL caller A first 0\nseat A hand 06 act CALL\nseat N1 hand 07", "A", {},
            nullptr, "L_YOUR_CALL", false, true },
        { "opponent to move, creator",
            "status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL", "A",
            { { E::EVENT_REQUEST_CALL_NPC } }, "N1", "L_PLAYER_CALL", false, false },
        { "opponent to move, guest",
            "status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL\nseat B "
            "hand 08",
            "B", {}, nullptr, "L_PLAYER_CALL", false, false },
        { "opponent repeats",
            "status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act REPEAT_CALL",
            "A", { { E::EVENT_REQUEST_CALL_NPC } }, "N1", "L_PLAYER_REPEAT_CALL", false, false },
        { "viewer passed",
            "status PLAYING action CALL caller A first 0\nseat A hand 06 act PASS\nseat N1 hand 07", "A",
            { { E::EVENT_PLAYER_CARD_GO } }, nullptr, "L_PLAYER_PASS", false, false },
        { "opponent passed, creator",
            "status PLAYING action CALL caller N1 first 0\nseat A hand 06\nseat N1 hand 07 act PASS", "A",
            { { E::EVENT_REQUEST_CALL_NPC } }, "N1", "L_PLAYER_PASS", false, false },
        { "viewer draws", "status PLAYING action COLLECT\nseat A hand 06 act COLLECT\nseat N1 hand 07", "A",
            { { E::EVENT_PLAYER_CARD_REQUEST } }, "A", "L_PLAYER_TAKE_CARD_FROM_PACK", false, false },
        { "opponent takes two, creator",
            "status PLAYING action COLLECT\nseat A hand 06\nseat N1 hand 07 act TAKE_2", "A",
            { { E::EVENT_PLAYER_CARD_REQUEST } }, "N1", "L_PLAYER_TAKE_2_CARDS_FROM_PACK", false, false },
        { "opponent takes five, guest",
            "status PLAYING action COLLECT\nseat A hand 06\nseat N1 hand 07 act TAKE_5\nseat B hand 08", "B",
            {}, nullptr, "L_PLAYER_TAKE_5_CARDS_FROM_PACK", false, false },
        { "deal to an opponent, creator",
            "status DISTRIBUTION action COLLECT\nseat A hand 06\nseat N1 hand 07 act COLLECT", "A",
            { { E::EVENT_PLAYER_CARD_REQUEST } }, "N1", "L_DISTRIBUTION_CARDS", false, false },
        { "viewer names a suit",
            "status PLAYING action REQUEST_SUIT caller A\nseat A hand 06 act SETTING_SUIT\nseat N1 hand 07",
            "A", {}, nullptr, "L_PLAYER_SELECTING_SUIT", false, false },
        { "opponent names a suit, creator",
            "status PLAYING action REQUEST_SUIT caller N1\nseat A hand 06\nseat N1 hand 07 act SETTING_SUIT",
            "A", { { E::EVENT_REQUEST_SET_SUIT_NPC } }, "N1", "L_PLAYER_SELECTING_SUIT", false, false },
        { "opponent names a suit, guest",
            "status PLAYING action REQUEST_SUIT caller N1\nseat A hand 06\nseat N1 hand 07 act "
            "SETTING_SUIT\nseat B hand 08",
            "B", {}, nullptr, "L_PLAYER_SELECTING_SUIT", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->init();
        reports.clear();
        offer(c.viewer, table(c.lines));
        // A case with no collector expects whatever calledID the screen holds at that moment. That
        // value survives init, so for the viewer's own pass it can stem from an earlier case and
        // cannot be written into the table above.
        QList<Report> expected = c.reports;
        for (Report &r : expected)
            r.calledID = c.collector ? id(c.collector) : screen->calledID();
        EXPECT_EQ(takeReports(), expected);
        // Compares just the text before the first brace, as the placeholders from there on have
        // been filled in with names.
        EXPECT_TRUE(
            screen->statusText().startsWith(LANG::getString(c.statusKey).section(QStringLiteral("{"), 0, 0)))
            << screen->statusText().toStdString();
        EXPECT_EQ(screen->requestButton()->isVisible(), c.request);
        EXPECT_EQ(screen->passButton()->isVisible(), c.pass);
        // The case is recognised by its name, so renaming it in the table above means changing
        // this line too.
        EXPECT_EQ(screen->suitChooser()->isVisible(), QString(c.name) == "viewer names a suit");
        // No suit is picked here, so the chooser is put away by hand before the next case.
        screen->suitChooser()->hide();
    }
}

TEST_F(TableScreenTest, NamesWithMarkupShowLiterallyInTheStatusLine)
{
    // Markup goes into the stored name as well as into the snapshot's. The text expected below is
    // the snapshot's, which is the one the table is given.
    exec("UPDATE users SET name = :n WHERE id = :id", { { ":n", "<b>Bo</b> & \"Co\"" }, { ":id", id("B") } });
    const int game
        = table("status PLAYING action CALL caller B first 1\nseat A hand 06\nseat B hand 07 act CALL");
    CGameModel state = snapshot("A", game);
    state.getPlayerByID(id("B"))->name = QStringLiteral("<b>Bo</b> & co");
    offer(state, "A");
    // The angle brackets and the ampersand must arrive as entities, or the rich text of the status
    // line would show Bo in bold and swallow the tags.
    EXPECT_TRUE(screen->statusText().contains(QStringLiteral("&lt;b&gt;Bo&lt;/b&gt; &amp; co")))
        << screen->statusText().toStdString();
    EXPECT_FALSE(screen->statusText().contains(QStringLiteral("<b>")));
}

// ---- The pending report and its repeat -------------------------------------------------------

TEST_F(TableScreenTest, IdenticalSnapshotsRepeatThePendingReportOnceEachUntilTheStateMoves)
{
    struct Case
    {
        const char *lines;
        const char *viewer;
        int code; // repeated; 0: nothing repeated
        int firstReports; // reports raised by the redraw
    };
    // Requests made on behalf of a computer opponent and the viewer's own draw are repeated, so
    // that a lost one does not stall the game. A deal is asked for once, like the viewer's pass,
    // and a guest has nothing to repeat.
    const Case cases[] = {
        { "status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL", "A",
            E::EVENT_REQUEST_CALL_NPC, 1 },
        { "status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL\nseat B "
          "hand 08",
            "B", 0, 0 },
        { "status PLAYING action COLLECT\nseat A hand 06 act COLLECT\nseat N1 hand 07", "A",
            E::EVENT_PLAYER_CARD_REQUEST, 1 },
        { "status PLAYING action REQUEST_SUIT caller N1\nseat A hand 06\nseat N1 hand 07 act SETTING_SUIT",
            "A", E::EVENT_REQUEST_SET_SUIT_NPC, 1 },
        // The viewer's own pass is confirmed once, not again.
        { "status PLAYING action CALL caller A first 0\nseat A hand 06 act PASS\nseat N1 hand 07", "A", 0,
            1 },
        { "status DISTRIBUTION action COLLECT\nseat A hand 06\nseat N1 hand 07 act COLLECT", "A", 0, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        screen->init();
        reports.clear();
        const int game = table(c.lines);
        offer(c.viewer, game);
        // Reading the codes also empties them, so the reports of the redraw are not counted among
        // the repeats below.
        EXPECT_EQ(codes().size(), c.firstReports);
        for (int i = 0; i < 3; ++i)
            offer(c.viewer, game);
        // Three more sightings give three repeats, one for each, or none at all.
        const QList<int> repeated = c.code ? QList<int>{ c.code, c.code, c.code } : QList<int>{};
        EXPECT_EQ(codes(), repeated);
    }
}

TEST_F(TableScreenTest, ShuffleAtTheCreatorsTableAsksForTheDealFiveSecondsLater)
{
    const int game
        = table("status ROUNDCOMPLETED action SHUFFLING\nseat A hand 06\nseat N1 hand 07\nseat B hand 08");
    offer("B", game);
    EXPECT_TRUE(screen->shufflingView()->isVisible());
    // Well past the five seconds after which the creator's table would have asked.
    elapse(6000);
    EXPECT_TRUE(codes().isEmpty()) << "a guest's table only shows the shuffle";

    screen->init();
    offer("A", game);
    EXPECT_TRUE(screen->shufflingView()->isVisible());
    EXPECT_FALSE(screen->packView()->isVisible());
    // The two steps bracket the wait: nothing after 4990 ms, the request by 5010 ms.
    elapse(4990);
    EXPECT_TRUE(codes().isEmpty());
    elapse(20);
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_REQUEST_DISTRIBUTION, "A") });
    // The same state again, no wait running: one more ask 5000 ms after that snapshot.
    offer("A", game);
    elapse(5010);
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_REQUEST_DISTRIBUTION });
}

TEST_F(TableScreenTest, EmptyPackAtTheCreatorsTableAsksForTheNextCardAfterTheShuffle)
{
    // The shuffle falls in the middle of play here, with N1 still owed a card. When it ends the
    // table must ask for that card and not for a new deal.
    const int game = table("status PLAYING action SHUFFLING\nseat A hand 06\nseat N1 hand 07 act TAKE_1");
    offer("A", game);
    EXPECT_TRUE(codes().isEmpty());
    elapse(5010);
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_REQUEST, "N1") });
}

TEST_F(TableScreenTest, InitRenewsTheGenerationSoAnEarlierWaitDoesNothing)
{
    const int game = table("status ROUNDCOMPLETED action SHUFFLING\nseat A hand 06\nseat N1 hand 07");
    offer("A", game);
    elapse(3000);
    screen->init();
    // 5500 ms after the first snapshot, so the old wait would have run out by now had init not
    // made it void.
    elapse(2500);
    EXPECT_TRUE(codes().isEmpty());
    // The new generation's own wait still runs.
    offer("A", game);
    elapse(5010);
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_REQUEST_DISTRIBUTION });
}

TEST_F(TableScreenTest, ShuffleWaitRunsOnlyWhileTheTableIsShown)
{
    const int game = table("status ROUNDCOMPLETED action SHUFFLING\nseat A hand 06\nseat N1 hand 07");
    // Hidden before the snapshot arrives, so the full wait passes without the table ever being
    // seen.
    screen->hide();
    offer("A", game);
    elapse(6000);
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(TableScreenTest, CalledIDSurvivesInit)
{
    const int game
        = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 act CALL");
    offer("A", game);
    EXPECT_EQ(screen->calledID(), id("N1"));
    // The id stays although everything else starts anew, which matters to reports that carry it
    // without setting it themselves.
    screen->init();
    EXPECT_EQ(screen->calledID(), id("N1"));
}

// ---- Results --------------------------------------------------------------------------------

TEST_F(TableScreenTest, RoundCompleteShowsAtTheFourthSightingAndClosingAsksForTheNextRound)
{
    const int game = table("status ROUNDCOMPLETED action NONE\nseat A hand 06 score 30 prev 10\nseat N1 hand "
                           "07 score 12 prev 0");
    // Three sightings leave the table as it is, so the players can still look at the last cards
    // before the scores cover them.
    for (int i = 0; i < 3; ++i) {
        offer("A", game);
        EXPECT_FALSE(screen->roundCompleteDialog()->isVisible()) << i;
    }
    offer("A", game);
    ASSERT_TRUE(screen->roundCompleteDialog()->isVisible());
    EXPECT_TRUE(screen->busy());
    // A went from 10 to 30, and the dialog shows the difference with its sign.
    EXPECT_EQ(screen->roundCompleteDialog()->entry(0).change->text(), QStringLiteral("( +20 )"));
    EXPECT_TRUE(codes().isEmpty());

    // The scene's centre is at 400, 225, and the dialog's button lies 90 below it.
    w.click(QPointF(400, 225 + 90));
    EXPECT_FALSE(screen->roundCompleteDialog()->isVisible());
    EXPECT_FALSE(screen->enabled());
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_START_GAME });
    EXPECT_EQ(sounds(), QStringList{ "RSoundClick" });
    // Snapshots are ignored while busy; 1000 ms later identical ones repeat the confirmation.
    offer("A", game);
    EXPECT_TRUE(codes().isEmpty());
    // Just past the 1000 ms for which the closed dialog keeps the table busy.
    elapse(1010);
    EXPECT_FALSE(screen->busy());
    offer("A", game);
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_START_GAME });

    // Without init the next completed round shows its dialog at the first sighting.
    const int next
        = table("status ROUNDCOMPLETED action NONE\nseat A hand 06 score 40\nseat N1 hand 07 score 2");
    CGameModel other = snapshot("A", next);
    // The second record takes over the first one's game id, so the screen sees the next round of
    // the same game and not another game.
    other.setGameID(snapshot("A", game).gameID());
    CGameModel playing = other;
    playing.setStatus(G::STATUS_PLAYING);
    // A playing state has to come in between, as in a real round, so that the completed one
    // arrives as a change.
    offer(playing, "A");
    offer(other, "A");
    EXPECT_TRUE(screen->roundCompleteDialog()->isVisible());
}

TEST_F(TableScreenTest, GameOverShowsTheScoresFirstThenWinnersWithTheirSoundAndReportsOnClose)
{
    struct Case
    {
        int viewerStatus;
        const char *sound;
        bool mute;
    };
    // A win and a loss with sound, then a win without it. The muted case names no sound because
    // none is read from it.
    const Case cases[] = { { P::STATUS_WIN, "RSoundGameOverWin", false },
        { P::STATUS_LOSE, "RSoundGameOverLose", false }, { P::STATUS_WIN, nullptr, true } };
    const int game = table("status GAMEOVER action NONE\nseat A hand 06 score 90\nseat N1 hand 07 score 125");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.viewerStatus);
        // The switch is set before the new table is built, so the screen starts out in that state.
        CMain::setSoundMute(c.mute);
        freshTable();
        CGameModel over = snapshot("A", game);
        over.players()[0]->setStatus(c.viewerStatus);
        // The opponent gets the opposite result, so there is exactly one winner for the dialog to
        // name.
        over.players()[1]->setStatus(c.viewerStatus == P::STATUS_WIN ? P::STATUS_LOSE : P::STATUS_WIN);
        for (int i = 0; i < 4; ++i)
            offer(over, "A");
        ASSERT_TRUE(screen->roundCompleteDialog()->isVisible());
        // The scores of a finished game use the same dialog as those of a round. Its id tells the
        // two apart and decides what closing it leads to.
        EXPECT_EQ(screen->roundCompleteDialog()->id, G::STATUS_GAMEOVER);
        EXPECT_FALSE(screen->gameOverDialog()->isVisible());
        // Drops what has sounded so far, so that the list below holds just the click and the
        // result.
        sounds();
        // Closing the scores opens the winners and reports nothing yet; the game's end is reported
        // when that second dialog closes.
        w.click(QPointF(400, 225 + 90));
        EXPECT_TRUE(screen->gameOverDialog()->isVisible());
        EXPECT_EQ(screen->gameOverDialog()->winnerNames().size(), 1);
        QStringList expected;
        if (!c.mute)
            expected << "RSoundClick" << c.sound;
        EXPECT_EQ(sounds(), expected);
        EXPECT_TRUE(codes().isEmpty());
        // The winners' button lies lower than that of the scores, 115 below the centre instead of
        // 90.
        w.click(QPointF(400, 225 + 115));
        EXPECT_FALSE(screen->gameOverDialog()->isVisible());
        EXPECT_EQ(codes(), QList<int>{ E::EVENT_GAMEOVER });
        sounds();
        // The result sound fades out within about a sixth of a second; switching sound on
        // afterwards starts nothing.
        frames(12);
        // With sound off the result may never have had a channel, so its fade is checked for the
        // audible cases alone.
        if (!c.mute) {
            ASSERT_NE(screen->resultSound(), nullptr);
            EXPECT_EQ(screen->resultSound()->channelVolume(), 0);
        }
        CMain::setSoundMute(false);
        EXPECT_TRUE(sounds().isEmpty());
        // The table stays busy until the next init.
        offer("A", table("status PLAYING action CALL caller N1\nseat A hand 06\nseat N1 hand 07 act CALL"));
        EXPECT_TRUE(codes().isEmpty());
    }
}

TEST_F(TableScreenTest, GameBreakShowsAtOnceWithTheLoseSoundAndReportsOnClose)
{
    const int game = table("status GAMEBREAK action NONE\nseat A hand 06\nseat N1 hand 07\nseat B hand 08");
    CGameModel broken = snapshot("A", game);
    // The dialog names the players who have left, so B needs that status for the list to hold one
    // name.
    broken.getPlayerByID(id("B"))->setStatus(P::STATUS_LEFT);
    // One sighting is enough here, unlike the results of a round, which wait for the fourth.
    offer(broken, "A");
    ASSERT_TRUE(screen->gameBreakDialog()->isVisible());
    EXPECT_EQ(screen->gameBreakDialog()->names().size(), 1);
    EXPECT_EQ(sounds(), QStringList{ "RSoundGameOverLose" });
    w.click(QPointF(400, 225 + 105));
    EXPECT_FALSE(screen->gameBreakDialog()->isVisible());
    EXPECT_EQ(codes(), QList<int>{ E::EVENT_GAMEBREAK });
    EXPECT_FALSE(screen->enabled());
}

TEST_F(TableScreenTest, ResultSoundFadeStopsWhenTheTableIsHidden)
{
    const int game = table("status GAMEBREAK action NONE\nseat A hand 06\nseat B hand 08");
    CGameModel broken = snapshot("A", game);
    broken.getPlayerByID(id("B"))->setStatus(P::STATUS_LEFT);
    offer(broken, "A");
    // Closing the dialog starts the fade, which the next line then cuts off.
    w.click(QPointF(400, 225 + 105));
    screen->hide();
    // A single frame is far too short for the fade to finish, so the channel must have been
    // stopped because the table was hidden.
    frames(1);
    ASSERT_FALSE(audio.channels.isEmpty());
    EXPECT_TRUE(audio.channels.first()->stopped());
}

// ---- Input ----------------------------------------------------------------------------------

TEST_F(TableScreenTest, RequestCardReportsAnEmptyCardHidesItselfAndClosesThePack)
{
    const int game
        = table("status PLAYING action CALL caller A first 1\nseat A hand 06 act CALL\nseat N1 hand 07");
    offer("A", game);
    ASSERT_TRUE(screen->requestButton()->isVisible());
    w.click(QPointF(665, 415));
    // Asking for a card is reported as playing an empty one: the event is the same as for a real
    // card, but with hash 0.
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_GO, "", 0) });
    EXPECT_FALSE(screen->requestButton()->isVisible());
    // The button leaves the table enabled, whereas a card dragged off the pack or onto the pile
    // disables it.
    EXPECT_TRUE(screen->enabled());
    EXPECT_EQ(sounds(), QStringList{ "RSoundClick" });
}

TEST_F(TableScreenTest, PressInTheMiddleOfTheTableCountsAsPassOnlyWhilePassShowsAndTheTableIsEnabled)
{
    const int game
        = table("status PLAYING action CALL caller A first 0\nseat A hand 06 act CALL\nseat N1 hand 07");
    struct Case
    {
        QPointF at;
        bool counts;
    };
    // The area is half-open: its left and top edges count, its right and bottom do not.
    const Case cases[] = { { { 155, 130 }, true }, { { 414, 319 }, true }, { { 415, 200 }, false },
        { { 200, 320 }, false }, { { 154, 200 }, false } };
    for (const Case &c : cases) {
        // Packs the point into one number for the failure message: 155, 130 reads 155130.
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        screen->init();
        offer("A", game);
        reports.clear();
        elapse(200);
        w.click(c.at);
        EXPECT_EQ(codes(), c.counts ? QList<int>{ E::EVENT_PLAYER_CARD_GO } : QList<int>{});
    }
    // While the table is disabled (a card was just played) the area does nothing.
    screen->init();
    offer("A", game);
    // Pass still shows here, so the switch alone must be what stops the click.
    screen->setEnabled(false);
    elapse(200);
    w.click(QPointF(285, 225));
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(TableScreenTest, NamePlatesCycleAndTheirChoiceOutlivesTheGame)
{
    const int game = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07\n"
                           "seat B hand 08\nseat N2 hand 09");
    offer("A", game);
    // The plate at the viewer's seat has three states: its own place, 200 to the right, and folded
    // into the small plate. The third click brings it back to where it began.
    const QPointF plate0 = screen->namePlate(0)->pos();
    w.click(screen->namePlate(0)->mapToScene(screen->namePlate(0)->boundingRect().center()));
    EXPECT_EQ(screen->namePlate(0)->pos(), plate0 + QPointF(200, 0));
    w.click(screen->namePlate(0)->mapToScene(screen->namePlate(0)->boundingRect().center()));
    EXPECT_FALSE(screen->namePlate(0)->isVisible());
    EXPECT_TRUE(screen->miniPlate(0)->isVisible());
    // The small plate is now the one on show, and this is where it lies.
    w.click(QPointF(285, 427));
    EXPECT_TRUE(screen->namePlate(0)->isVisible());
    EXPECT_EQ(screen->namePlate(0)->pos(), plate0);

    // Seat 2 has no shifted place: the first click already folds the plate.
    w.click(screen->namePlate(2)->mapToScene(screen->namePlate(2)->boundingRect().center()));
    EXPECT_FALSE(screen->namePlate(2)->isVisible());
    EXPECT_TRUE(screen->miniPlate(2)->isVisible());
    // Three clicks at seat 0 and one at seat 2, each with its sound.
    EXPECT_EQ(sounds(), (QStringList{ "RSoundClick", "RSoundClick", "RSoundClick", "RSoundClick" }));
    // The folded plate at seat 2 must stay folded through init and a redraw, until a click on the
    // small plate opens it.
    screen->init();
    offer("A", game);
    EXPECT_FALSE(screen->namePlate(2)->isVisible());
    EXPECT_TRUE(screen->miniPlate(2)->isVisible());
    w.click(QPointF(150, 50));
    EXPECT_TRUE(screen->namePlate(2)->isVisible());
    EXPECT_FALSE(screen->miniPlate(2)->isVisible());
}

TEST_F(TableScreenTest, SoundSwitchMutesTheShuffleAndTheFlights)
{
    const int game = table("status ROUNDCOMPLETED action SHUFFLING\nseat A hand 06\nseat N1 hand 07");
    offer("A", game);
    EXPECT_FALSE(screen->shufflingView()->mute());
    // The switch is static, yet it must reach the flights and the shuffle that this screen has
    // already built, without a redraw.
    CMain::setSoundMute(true);
    EXPECT_TRUE(screen->dealFlight()->mute);
    EXPECT_TRUE(screen->playFlight()->mute);
    EXPECT_TRUE(screen->shufflingView()->mute());
    CMain::setSoundMute(false);
    EXPECT_FALSE(screen->dealFlight()->mute);
    EXPECT_FALSE(screen->shufflingView()->mute());
    // Hidden, the table's shuffle is silent whatever the switch says.
    screen->hide();
    EXPECT_TRUE(screen->shufflingView()->mute());
    // Shown again, the shuffle goes back to what the switch says, which is sound on.
    screen->show();
    EXPECT_FALSE(screen->shufflingView()->mute());
}

TEST_F(TableScreenTest, UpdateCardsShowsANewCardBackAtOnce)
{
    const int game
        = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06\nseat N1 hand 07 08 act CALL");
    offer("A", game);
    // With two players N1 sits at seat 2, and its cards lie face down, so they show the back that
    // is about to change.
    CGamePlayingCardView *back = screen->handView(2)->cards().first();
    CGamePlayingCardView::setBacksideIndex(0);
    {
        // The cache key identifies a picture's contents, so another key means that the card really
        // took a new picture.
        const qint64 before = back->picture().cacheKey();
        CGamePlayingCardView::setBacksideIndex(3);
        screen->updateCards();
        EXPECT_NE(back->picture().cacheKey(), before);
        // Equal keys show that the pack's cover and the hands draw one and the same back.
        EXPECT_EQ(screen->packView()->cover()->picture().cacheKey(), back->picture().cacheKey());
    }
    // The chosen back is static too, so the first one is restored for later tests.
    CGamePlayingCardView::setBacksideIndex(0);
    screen->updateCards();
}

// ---- Flights ---------------------------------------------------------------------------------

TEST_F(TableScreenTest, OpponentsPlayedCardFliesToThePileAndItsStateIsDrawnWhenItLands)
{
    const int game = table("status PLAYING action CALL caller N1 first 1\nseat A hand 06 07\n"
                           "seat N1 hand 08 19 act CALL\nseat B hand 09 0A\npile 0B suit 0");
    offer("B", game);
    EXPECT_TRUE(codes().isEmpty()) << "a guest's table does not move the computer opponent";
    sounds();
    // The creator moves the opponent; the guest's table merely sees the outcome in its next
    // snapshot.
    ASSERT_EQ(callNPC("A", game, "N1").errorID(), 400);
    const CGameModel after = snapshot("B", game);
    offer(after, "B");
    ASSERT_TRUE(screen->playFlight()->busy);
    // N1 held two cards and has played one, but the count stays at two until the card lands.
    EXPECT_EQ(screen->game().getPlayerByID(id("N1"))->countCards(), 2)
        << "the old state stays while the card flies";
    // Snapshots are ignored while a card flies, changed ones too.
    CGameModel changed = after;
    // A snapshot that differs from the one in flight. If it were taken in, the comparison after
    // landing would fail.
    changed.setFirstCall(!after.firstCall());
    offer(changed, "B");
    frames(20);
    EXPECT_FALSE(screen->playFlight()->busy);
    // The expected state goes through serialize and restore once, like a snapshot that the table
    // takes in, so that both sides have the same form.
    EXPECT_EQ(screen->game().serialize(), [&] {
        CGameModel drawn;
        drawn.restore(after.serialize(), id("B"));
        return drawn.serialize();
    }());
    // The opponent is the third player seen from B: its card lands with the third sound.
    EXPECT_EQ(sounds(), QStringList{ "RSoundCallC" });
}

TEST_F(TableScreenTest, DealtCardFliesFromThePackToItsSeatBeforeTheNextStateIsDrawn)
{
    const int game = table("status DISTRIBUTION action COLLECT\nseat A hand 06\nseat N1 hand 07 act COLLECT");
    offer("A", game);
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_REQUEST, "N1") });
    sounds();
    // Gives N1 its card in the game itself, so the next snapshot holds one card more and sets off
    // the flight.
    ASSERT_EQ(requestCard("A", game, "N1").errorID(), 400);
    offer("A", game);
    ASSERT_TRUE(screen->dealFlight()->busy);
    frames(40);
    EXPECT_FALSE(screen->dealFlight()->busy);
    // One card at the start and one dealt, counted after the flight has ended.
    EXPECT_EQ(screen->game().getPlayerByID(id("N1"))->countCards(), 2);
    // The sound goes by the player's place in the order and not by the seat: N1 sits at seat 2 but
    // is the second of two, so it gets the second sound.
    EXPECT_EQ(sounds(), QStringList{ "RSoundCallB" });
}

TEST_F(TableScreenTest, HandCardDroppedOnThePileIsPlayedAndElsewhereGoesBack)
{
    const int game = table("status PLAYING action CALL caller A first 1\nseat A hand 08 19 act CALL\n"
                           "seat N1 hand 09\npile 0B suit 0");
    offer("A", game);
    CGamePlayingCardView *playable = nullptr;
    // Takes a card that the table itself marks as playable, so the test need not repeat the rules
    // for what may go on the pile.
    for (CGamePlayingCardView *card : screen->handView(0)->cards())
        if (card->card().enabled())
            playable = card;
    ASSERT_NE(playable, nullptr);
    const int hash = playable->card().hash();
    // A point well inside the card. Mapping it to the scene keeps the press on the card wherever
    // the hand has laid it out.
    const QPointF from = playable->mapToScene(QPointF(30, 46));
    // Released outside the drop zone: nothing is reported.
    w.press(from);
    w.move(from + QPointF(0, -30));
    w.move(QPointF(100, 100));
    w.release(QPointF(100, 100));
    EXPECT_TRUE(codes().isEmpty());
    sounds();
    const QPointF again = screen->handView(0)->cards()[0]->mapToScene(QPointF(30, 46));
    // The card is looked up again by its hash, so the second drag relies neither on the earlier
    // pointer nor on the card's place in the hand.
    CGamePlayingCardView *card = nullptr;
    for (CGamePlayingCardView *view : screen->handView(0)->cards())
        if (view->card().hash() == hash)
            card = view;
    ASSERT_NE(card, nullptr);
    const QPointF start = card->mapToScene(QPointF(30, 46));
    (void)again;
    w.press(start);
    w.move(start + QPointF(0, -30));
    // The middle of the table, where the pile lies, so this drop counts as playing the card.
    w.move(QPointF(285, 225));
    w.release(QPointF(285, 225));
    // The report carries the hash of the dragged card, which tells the game which one was played.
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_GO, "", hash) });
    EXPECT_FALSE(screen->enabled());
    EXPECT_EQ(sounds(), QStringList{ "RSoundCallA" });
}

TEST_F(TableScreenTest, CardDraggedOffThePackOntoTheHandDrawsAndFliesFromWhereItWasDropped)
{
    const int game = table("status PLAYING action CALL caller A first 1\nseat A hand 08 act CALL\n"
                           "seat N1 hand 09\npile 1B suit 1");
    offer("A", game);
    ASSERT_TRUE(screen->requestButton()->isVisible());
    // Pressed on the pack, dragged to the left and let go over the viewer's hand.
    w.press(QPointF(665, 170));
    w.move(QPointF(600, 250));
    w.move(QPointF(285, 370));
    w.release(QPointF(285, 370));
    // The same empty card that the request button reports, so the game cannot tell the two ways of
    // drawing apart.
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_GO, "", 0) });
    EXPECT_FALSE(screen->requestButton()->isVisible());
    EXPECT_FALSE(screen->enabled());
    // The drop itself sets this, before the game has answered.
    EXPECT_TRUE(screen->dealFlight()->skip);
    ASSERT_EQ(callCard("A", game, "").errorID(), 400);
    // The draw makes the viewer the collector; the dropped card flies from where it lay,
    // and the landed state asks for the card.
    offer("A", game);
    EXPECT_TRUE(screen->dealFlight()->busy);
    frames(200);
    EXPECT_FALSE(screen->dealFlight()->busy);
    // The request for the card waits for the landing, since the state that calls for it is not
    // drawn earlier.
    EXPECT_EQ(takeReports(), QList<Report>{ report(E::EVENT_PLAYER_CARD_REQUEST, "A") });
    resetTrigger("A", game);
    ASSERT_EQ(requestCard("A", game, "A").errorID(), 400);
    offer("A", game);
    // No frames run before this check: the card has already been seen to fly, so the new state
    // with two cards is drawn at once.
    EXPECT_EQ(screen->game().players()[0]->countCards(), 2);
}

} // namespace
