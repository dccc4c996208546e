// The game's course on the real local game server: from the main menu through the game
// choice, the entrance fee and the team with computer opponents to the table and its
// snapshot poll, and back to the menus, with the requests each step sends.
#include "support/GameCourseFixture.h"

#include <gtest/gtest.h>

namespace {

using GameCourseTest = GameCourseFixture;

TEST_P(GameCourseTest, TeamOfComputerOpponentsGoesToTheTable)
{
    createGame();
    auto *team = qobject_cast<CGameScreenRecruit *>(app.screen(N::GAME_SCREEN_RECRUIT));
    // The created-game poll brings the candidates the server offers.
    ASSERT_TRUE(app.runUntil([&] { return !team->players().isEmpty(); }, 5000));
    const int candidate = team->currentPlayerID();
    ASSERT_NE(candidate, 0);
    app.clearLog();
    app.clickOn(team->inviteBox());
    ASSERT_TRUE(app.runUntil([&] { return team->checkedInvited(); }, 5000));
    ASSERT_FALSE(app.requests().isEmpty());
    EXPECT_EQ(app.requests()[0].msgID, S::MSG_INVITE_PLAYER);
    EXPECT_EQ(app.requests()[0].body().value("userID").toInt(), candidate);

    app.clearLog();
    ASSERT_TRUE(team->playButton()->enabled());
    app.clickOn(team->playButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_GAME));
    EXPECT_FALSE(polls()->running(CGameDef::ID_TIMER_POLL_CREATED_GAME));
    EXPECT_TRUE(polls()->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT));
    EXPECT_EQ(app.requestIDs(true).value(0), S::MSG_START_GAME);
    EXPECT_GE(app.engine()->game().countPlayers(), 2);
    // The table's poll asks every second, one request at a time.
    app.clearLog();
    app.advance(3000);
    const int snapshots = int(app.requestIDs().count(S::MSG_GAME_SNAPSHOT));
    EXPECT_GE(snapshots, 2);
    EXPECT_LE(snapshots, 4);
    expectCatalogueKeys(app);
}

TEST_P(GameCourseTest, LeavingTheTeamScreenForTheMenuRemovesTheGame)
{
    createGame();
    const int gameID = app.engine()->game().gameID();
    app.clearLog();
    app.report(N::GAME_SCREEN_RECRUIT, CGameEvent::EVENT_MAIN_MENU);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    // The entry removes it, and the menu's arrival finds the created-game poll still
    // running: it stops it and removes the game once more.
    const QList<int> ids = app.requestIDs(true);
    ASSERT_GE(ids.size(), 2);
    EXPECT_EQ(ids[0], S::MSG_REMOVE_GAME);
    EXPECT_EQ(ids.count(S::MSG_REMOVE_GAME), 2);
    EXPECT_FALSE(polls()->running(CGameDef::ID_TIMER_POLL_CREATED_GAME));
    for (const ClientHarness::Entry &e : app.requests())
        if (e.msgID == S::MSG_REMOVE_GAME)
            EXPECT_EQ(e.body().value("gameID").toInt(), gameID);
    expectCatalogueKeys(app);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GameCourseTest, ::testing::Values(true, false),
    [](const auto &info) { return info.param ? "OneThread" : "TwoWorker"; });

} // namespace
