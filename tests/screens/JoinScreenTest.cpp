// The join screen, pressed through the view: the pager over open games, the slots of the
// creator and the invited, the join box following only the server's lists, and a slot's
// picture reporting its player.
#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGameScreenJoinGame.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "support/GameBuilder.h"
#include "support/PagerWalk.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// The points are scene positions of the buttons, so they must move along with the screen's layout.
const QPointF NEXT(730, 188);
const QPointF PREV(70, 188);
const QPointF JOIN(190, 312);
const QPointF MAIN_MENU(140, 412);
// Slot centres stand 130 apart: slot 0 at x 205, slot 1 at 335, slot 2 at 465.
QPointF slotAt(int i)
{
    return { 205.0 + 130 * i, 188 };
}

// This id differs from every owner id used below, so the viewer takes part in a game only where a
// test adds them.
constexpr int VIEWER = 50;

// By default every game has the same owner id, and only the name tells the owners apart: game 7
// belongs to "Owner7".
CGameModel openGame(int gameID, int ownerID = 1)
{
    return GameBuilder(gameID).owner(ownerID, QStringLiteral("Owner%1").arg(gameID));
}

class JoinScreenTest : public ScreenFixture<CGameScreenJoinGame>
{
protected:
    // Hands the shared pager walks what they need to work this screen: the two buttons, a way to
    // show a list of ids, a list of one game, and the id now shown. The inner lambda copies show,
    // since the local one is gone once this returns. Both hold this, so a driver must not outlive
    // its test.
    PagedScreenDriver driver()
    {
        const auto show = [this](const QList<int> &ids) {
            QList<CGameModel> games;
            for (int id : ids)
                games << openGame(id);
            screen->setGames(games, VIEWER);
        };
        return { NEXT, PREV, show, [show] { show({ 1 }); }, [this] { return screen->currentGameID(); } };
    }

    // The view counts as empty only when the join box, both pager buttons, the counter and every
    // slot picture are gone together. The text in why tells which call failed.
    void expectNoGamesView(const char *why)
    {
        EXPECT_FALSE(screen->showsGame()) << why;
        EXPECT_FALSE(screen->joinBox()->isVisible()) << why;
        EXPECT_FALSE(screen->nextButton()->isVisible()) << why;
        EXPECT_FALSE(screen->prevButton()->isVisible()) << why;
        EXPECT_EQ(screen->counterText(), "") << why;
        for (int i = 0; i < CGameScreenJoinGame::SLOTS; ++i)
            EXPECT_FALSE(screen->slotAvatar(i)->isVisible()) << why;
    }
};

// With no game on show the id is 0, and a press where the join box would stand reports nothing.
TEST_F(JoinScreenTest, AnEmptyListShowsTheNoGamesViewAndTakesNoJoinPress)
{
    screen->setGames({}, VIEWER);
    expectNoGamesView("empty");
    EXPECT_EQ(screen->currentGameID(), 0);
    stage.click(JOIN);
    EXPECT_TRUE(reports.isEmpty());
}

// Each row gives the number of games, the presses of next and then of previous, whether previous
// and next are visible, and the counter. In threeLast the third press has nowhere to go and the
// counter stays at 3/3; in threeBack two steps forward and one back give 2/3.
TEST_F(JoinScreenTest, PagesStopAtTheEndsAndCountFromOne)
{
    const PagerCase cases[] = {
        { "single", 1, 1, 0, false, false, "1/1" },
        { "threeFirst", 3, 0, 0, false, true, "1/3" },
        { "threeSecond", 3, 1, 0, true, true, "2/3" },
        { "threeLast", 3, 3, 0, true, false, "3/3" },
        { "threeBack", 3, 2, 1, true, true, "2/3" },
    };
    for (const PagerCase &c : cases)
        walkPager(stage, *screen, driver(), 100, c);
    EXPECT_TRUE(reports.isEmpty()) << "paging reports nothing";
}

// The game is followed by its id, not by its position: game 2 moves from second to third place and
// the counter becomes 3/3. When it is gone the first game of the new list shows, here 9 at 1/2. An
// empty list in between does not make the screen forget it.
TEST_F(JoinScreenTest, ANewListKeepsTheGameShownWhereverItStands)
{
    const ListCase cases[] = {
        { "stillThere", { { 1, 2, 3 }, { 9, 8, 2 } }, 2, "3/3" },
        { "gone", { { 1, 2, 3 }, { 9, 8 } }, 9, "1/2" },
        { "afterAnEmptyList", { { 1, 2, 3 }, {}, { 7, 2 } }, 2, "2/2" },
    };
    for (const ListCase &c : cases)
        walkLists(stage, *screen, driver(), c);
}

// The screen does not skip ahead to game 7. It stays on the first game, and currentGameID still
// names it, so an empty view does not imply an id of 0.
TEST_F(JoinScreenTest, AShownGameWithoutCreatorGivesTheNoGamesViewEvenWithGamesAfterIt)
{
    const CGameModel noCreator = GameBuilder(5).invited(2, "Ann").invited(3, "Bob");
    const CGameModel noPlayers = GameBuilder(6);
    screen->setGames({ noCreator, openGame(7) }, VIEWER);
    expectNoGamesView("no creator");
    EXPECT_EQ(screen->currentGameID(), 5);
    screen->setGames({ noPlayers, openGame(7) }, VIEWER);
    expectNoGamesView("no players");
    EXPECT_EQ(screen->currentGameID(), 6);
}

// The creator gets no fixed first slot: Zed stands before Olga in the record and so takes slot 0.
// Ann, who is only joining, and Gone, who has left, are passed over without a gap, which leaves
// slot 3 empty.
TEST_F(JoinScreenTest, SlotsHoldTheCreatorAndTheInvitedInRecordOrder)
{
    screen->setGames({ GameBuilder(3)
                             .invited(4, "Zed", GameBuilder::NPC)
                             .joining(5, "Ann")
                             .owner(1, "Olga")
                             .invited(6, "Max")
                             .seat(7, "Gone", CGamePlayer::STATUS_LEFT) },
        VIEWER);
    ASSERT_TRUE(screen->showsGame());
    EXPECT_EQ(screen->slotName(0), "Zed");
    EXPECT_EQ(screen->slotName(1), "Olga");
    EXPECT_EQ(screen->slotName(2), "Max");
    EXPECT_EQ(screen->slotName(3), "");
    EXPECT_TRUE(screen->slotAvatar(0)->npc());
    EXPECT_FALSE(screen->slotAvatar(1)->npc());
    EXPECT_FALSE(screen->slotAvatar(3)->isVisible());
    EXPECT_NEAR(screen->creatorLabelCentre().x(), slotAt(1).x(), 0.5) << "the label stands over the creator";
    EXPECT_FALSE(screen->joinBox()->checked());
}

// The owner and four invited players make five. Slots fill in record order, so the last of them,
// Dee, is dropped.
TEST_F(JoinScreenTest, AFifthSlotPlayerIsNotShown)
{
    screen->setGames(
        { GameBuilder(3).owner(1, "Olga").invited(2, "Ann").invited(3, "Bob").invited(4, "Cid").invited(
            5, "Dee") },
        VIEWER);
    EXPECT_EQ(screen->slotName(3), "Cid");
    for (int i = 0; i < CGameScreenJoinGame::SLOTS; ++i)
        EXPECT_NE(screen->slotName(i), "Dee");
}

TEST_F(JoinScreenTest, TheJoinBoxTicksForAnInvitedOrAJoiningViewerAndFollowsOnlyLists)
{
    screen->setGames({ GameBuilder(3).owner(1, "Olga") }, VIEWER);
    stage.click(JOIN);
    // The press is only a request: it is reported, but the box stays clear until a list from the
    // server holds the viewer. The report list is not emptied afterwards, so a size of 1 at the
    // end proves that the two later lists added nothing.
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_SELECT_JOIN_GAME });
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });
    EXPECT_FALSE(screen->checkedJoinGame()) << "asks to join";
    EXPECT_FALSE(screen->joinBox()->checked());

    screen->setGames({ GameBuilder(3).owner(1, "Olga").joining(VIEWER, "Me") }, VIEWER);
    EXPECT_TRUE(screen->checkedJoinGame());
    EXPECT_EQ(screen->slotName(1), "") << "a joining player takes no slot";

    // Being invited ticks the box just as joining does, but it also gives the viewer a slot, the
    // one after the creator.
    screen->setGames({ GameBuilder(3).owner(1, "Olga").invited(VIEWER, "Me") }, VIEWER);
    EXPECT_TRUE(screen->checkedJoinGame());
    EXPECT_EQ(screen->slotName(1), "Me");
    EXPECT_EQ(reports.size(), 1) << "ticking by a list reports nothing";
}

TEST_F(JoinScreenTest, ASlotPictureReportsItsPlayerAndAnEmptySlotNothing)
{
    CGameModel game = GameBuilder(3).owner(1, "Olga").invited(4, "Zed", GameBuilder::NPC);
    // The creator was added first, so first() is Olga. The values are set before setGames, so they
    // have to reach selectedPlayer through the screen.
    game.players().first()->rating = 4.2;
    game.players().first()->description = "<i>tells</i>";
    screen->setGames({ game }, VIEWER);
    // Two players fill slots 0 and 1, so slot 2 is the first empty one.
    stage.click(slotAt(2));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(screen->selectedPlayer());
    stage.click(slotAt(0));
    ASSERT_EQ(reports, QList<int>{ CGameEvent::EVENT_PLAYER_INFO });
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });
    ASSERT_TRUE(screen->selectedPlayer());
    EXPECT_EQ(screen->selectedPlayer()->id, 1);
    EXPECT_EQ(screen->selectedPlayer()->name, "Olga");
    EXPECT_EQ(screen->selectedPlayer()->rating, 4.2);
    EXPECT_EQ(screen->selectedPlayer()->description, "<i>tells</i>");
    // A later press replaces the selected player, so the selection goes from id 1 to id 4.
    stage.click(slotAt(1));
    EXPECT_EQ(screen->selectedPlayer()->id, 4);
    EXPECT_EQ(screen->selectedPlayer()->type, GameBuilder::NPC);
}

// A name may look like markup. It must come out character for character, with neither the tags
// applied nor "&amp;" turned into a single ampersand.
TEST_F(JoinScreenTest, NamesShowLiterally)
{
    screen->setGames({ GameBuilder(3).owner(1, "<b>Olga</b> &amp;") }, VIEWER);
    EXPECT_EQ(screen->slotName(0), "<b>Olga</b> &amp;");
    stage.click(MAIN_MENU);
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_MAIN_MENU });
}

} // namespace
