// The saved-games screen: the pager over saved games, the save time in the device's time
// zone, Play only with a game shown, and the preview's table for records of every size.
#include "CGameEvent.h"
#include "CGamePreview.h"
#include "CGameScreenLoadGame.h"
#include "CSimpleButton.h"
#include "support/GameBuilder.h"
#include "support/PagerWalk.h"
#include "support/ScreenFixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

const QPointF NEXT(595, 318);
const QPointF PREV(205, 318);
const QPointF PLAY(660, 400);
const QPointF MAIN_MENU(140, 400);

// Builds a save with the owner and players - 1 computer players, whose ids run from 11: four
// players give ids 1, 11, 12 and 13. With players at 1 the owner is alone.
CSavingGameEntry entry(int gameID, int players = 2)
{
    GameBuilder game(gameID);
    game.owner(1, "Olga");
    for (int i = 1; i < players; ++i)
        game.seat(10 + i, QStringLiteral("P%1").arg(i), CGamePlayer::STATUS_PLAYING, GameBuilder::NPC);
    return { QDateTime(QDate(2026, 10, 5), QTime(9, 7), Qt::UTC), game.build() };
}

// All entries carry the same save time, so a position such as 3/3 can come only from the order of
// ids.
QList<CSavingGameEntry> entries(const QList<int> &ids)
{
    QList<CSavingGameEntry> list;
    for (int id : ids)
        list << entry(id);
    return list;
}

// The device's time zone for the scope of a test.
class TimeZone
{
public:
    // The TZ variable belongs to the whole process, so the old value is kept for the destructor.
    // Changing the variable is not enough by itself: tzset makes the C library read it again.
    explicit TimeZone(const char *zone)
        : _old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        qputenv("TZ", _old);
        tzset();
    }

private:
    QByteArray _old;
};

class LoadGameScreenTest : public ScreenFixture<CGameScreenLoadGame>
{
protected:
    // The same set of handles as other paged screens give to the walks, here filling the list with
    // saved games built from bare ids.
    PagedScreenDriver driver()
    {
        const auto show = [this](const QList<int> &ids) { screen->setSavingGames(entries(ids)); };
        return { NEXT, PREV, show, [show] { show({ 1 }); }, [this] { return screen->currentGameID(); } };
    }

    // The empty form also turns Play off and clears the id to 0, so no game from an earlier list
    // can be started from it.
    void expectEmptyForm(const char *why)
    {
        EXPECT_TRUE(screen->showsNoSavedGames()) << why;
        EXPECT_FALSE(screen->playButton()->enabled()) << why;
        EXPECT_FALSE(screen->preview()->isVisible()) << why;
        EXPECT_EQ(screen->counterText(), "") << why;
        EXPECT_EQ(screen->dateText(), "") << why;
        EXPECT_FALSE(screen->nextButton()->isVisible()) << why;
        EXPECT_FALSE(screen->prevButton()->isVisible()) << why;
        EXPECT_EQ(screen->currentGameID(), 0) << why;
    }
};

// The screen must look the same before its first list and after an empty one. The press on Play
// then checks that the disabled button reports nothing.
TEST_F(LoadGameScreenTest, WithoutSavedGamesTheScreenShowsItsEmptyForm)
{
    expectEmptyForm("before any list");
    screen->setSavingGames({});
    expectEmptyForm("an empty list");
    stage.click(PLAY);
    EXPECT_TRUE(reports.isEmpty());
}

// In the last row four presses of next on three games stop at the third page. The presses beyond
// the end are not stored up, so one press back is enough to reach 2/3.
TEST_F(LoadGameScreenTest, PagesStopAtTheEnds)
{
    const PagerCase cases[] = {
        { "one", 1, 1, 0, false, false, "1/1" },
        { "firstOfThree", 3, 0, 0, false, true, "1/3" },
        { "lastOfThree", 3, 2, 0, true, false, "3/3" },
        { "backToTheSecond", 3, 4, 1, true, true, "2/3" },
    };
    for (const PagerCase &c : cases) {
        walkPager(stage, *screen, driver(), 40, c);
        // The counter and the preview are separate parts, so this checks that the preview turned
        // to the same game.
        EXPECT_EQ(screen->preview()->game().gameID(), screen->currentGameID()) << c.name;
    }
    EXPECT_TRUE(reports.isEmpty()) << "page turns report nothing";
    EXPECT_TRUE(stage.sounds().contains("RSoundClick"));
}

// Game 2 is found again by id wherever it moved: first of four gives 1/4, last of three gives 3/3.
// If it is gone, the screen falls back to the first entry, and an empty list in between does not
// lose it.
TEST_F(LoadGameScreenTest, ANewListKeepsTheGameShownWhereverItStands)
{
    const ListCase cases[] = {
        { "stillThere", { { 1, 2, 3 }, { 2, 5, 6, 7 } }, 2, "1/4" },
        { "movedBack", { { 1, 2, 3 }, { 5, 6, 2 } }, 2, "3/3" },
        { "gone", { { 1, 2, 3 }, { 8, 9 } }, 8, "1/2" },
        { "backAfterAnEmptyList", { { 1, 2, 3 }, {}, { 4, 2 } }, 2, "2/2" },
    };
    for (const ListCase &c : cases)
        walkLists(stage, *screen, driver(), c);
}

TEST_F(LoadGameScreenTest, PlayAndMainMenuReportOnThePress)
{
    screen->setSavingGames(entries({ 4 }));
    EXPECT_TRUE(screen->playButton()->enabled());
    stage.click(PLAY);
    stage.click(MAIN_MENU);
    // Both presses stand in one list, which checks their order as well as that each reported once.
    EXPECT_EQ(reports, (QList<int>{ CGameEvent::EVENT_START_GAME, CGameEvent::EVENT_MAIN_MENU }));
}

struct TimeCase
{
    QDateTime utc;
    const char *shown;
};

// The zone object has to stay alive to the end, because the date label is checked last. The third
// row crosses midnight: 21:00 on 30 November plus three hours is 00:00 on 1 December, so day and
// month both change. The fourth stops a minute short of the new year, at 23:59.
TEST_F(LoadGameScreenTest, TheSaveTimeIsWrittenInTheDevicesTimeZoneWithLeadingZeros)
{
    const TimeZone moscow("Europe/Moscow"); // three hours ahead of UTC all year
    const TimeCase cases[] = {
        { QDateTime(QDate(2026, 10, 5), QTime(6, 7), Qt::UTC), "05/10/2026 - 09:07" },
        { QDateTime(QDate(2026, 1, 9), QTime(18, 0), Qt::UTC), "09/01/2026 - 21:00" },
        { QDateTime(QDate(2026, 11, 30), QTime(21, 0), Qt::UTC), "01/12/2026 - 00:00" },
        { QDateTime(QDate(2025, 12, 31), QTime(20, 59), Qt::UTC), "31/12/2025 - 23:59" },
    };
    for (const TimeCase &c : cases)
        EXPECT_EQ(CGameScreenLoadGame::formatSaveTime(c.utc), QString::fromLatin1(c.shown));
    // The entry's own time is replaced by the first row's, so the label must show what
    // formatSaveTime gave for it.
    CSavingGameEntry saved = entry(3);
    saved.time_saved = cases[0].utc;
    screen->setSavingGames({ saved });
    EXPECT_EQ(screen->dateText(), "05/10/2026 - 09:07");
}

struct SeatCase
{
    int players;
    QList<int> seats;
};

// Two players take seats 0 and 2 and leave seat 1 free, while three fill 0 to 2 in turn. A count
// of 0, 1 or 5 gives no seats at all.
TEST(GamePreviewSeats, PlayersTakeTheTablesSeatsByTheirCount)
{
    const SeatCase cases[] = {
        { 0, {} },
        { 1, {} },
        { 2, { 0, 2 } },
        { 3, { 0, 1, 2 } },
        { 4, { 0, 1, 2, 3 } },
        { 5, {} },
    };
    for (const SeatCase &c : cases)
        EXPECT_EQ(CGamePreview::seatsFor(c.players), c.seats) << c.players;
}

// Only full transparency counts as blank, so an opaque white or black pixel is already a drawing.
// An image without pixels is blank too, since the loops never run.
bool isBlank(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST_F(LoadGameScreenTest, ARecordWithOneOrFivePlayersShowsTheBareTable)
{
    for (int players : { 1, 5 }) {
        // The entry lives for one turn of the loop, and the picture is read before it goes.
        const CSavingGameEntry e = entry(7, players);
        screen->preview()->setGame(&e.game);
        EXPECT_TRUE(isBlank(screen->preview()->gamePicture())) << players;
    }
    // A null game is allowed and leaves the preview with a game of no players, not with the
    // previous one.
    screen->preview()->setGame(nullptr);
    EXPECT_EQ(screen->preview()->game().countPlayers(), 0);
    EXPECT_TRUE(isBlank(screen->preview()->gamePicture()));
}

TEST_F(LoadGameScreenTest, TheButtonPictureShowsOnlyWhenTheViewerIsCalled)
{
    struct Case
    {
        int action;
        bool drawn;
    };
    // The area is 160 by 42 around the point (665, 415), so it spans x from 585 and y from 394.
    // Only this part is examined, as the rest of the picture may hold other drawings.
    const QRect button(665 - 80, 415 - 21, 160, 42);
    for (const Case &c : { Case{ CGamePlayer::ACTION_CALL, true },
             Case{ CGamePlayer::ACTION_REPEAT_CALL, false }, Case{ CGamePlayer::ACTION_NONE, false } }) {
        // Two players are the fewest that get seats; with one the table would stay bare whatever
        // the action.
        CSavingGameEntry e = entry(7, 2);
        e.game.players().first()->setAction(c.action);
        screen->preview()->setGame(&e.game);
        EXPECT_EQ(!isBlank(screen->preview()->gamePicture().copy(button)), c.drawn) << c.action;
    }
}

} // namespace
