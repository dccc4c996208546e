// A whole game on the real local game server, in both modes: the creator's table deals
// and moves the computer opponents, the person plays by pointer, and the game runs from
// the first deal through every round to the game over and the rating.
#include "CRandom.h"
#include "support/GameCourseFixture.h"

#include <gtest/gtest.h>

namespace {

using WholeGameTest = GameCourseFixture;

// Each turn request leaves right after its trigger reset, with no request between them,
// and every trigger reset is followed by its turn request; a next-round start has none.
void expectTurnPairs(const QList<ClientHarness::Entry> &requests)
{
    const QSet<int> turns{ S::MSG_REQUEST_DISTRIBUTION, S::MSG_REQUEST_CARD, S::MSG_CALL, S::MSG_SET_SUIT,
        S::MSG_REQUEST_CALL_NPC, S::MSG_REQUEST_SUIT_NPC };
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const int id = requests[i].msgID;
        if (turns.contains(id))
            EXPECT_TRUE(i > 0 && requests[i - 1].msgID == S::MSG_TRIGGER_RESET)
                << "turn " << id << " at " << i;
        if (id == S::MSG_TRIGGER_RESET)
            EXPECT_TRUE(i + 1 < requests.size() && turns.contains(requests[i + 1].msgID)) << "reset at " << i;
        if (id == S::MSG_START_GAME && i > 0)
            EXPECT_NE(requests[i - 1].msgID, S::MSG_TRIGGER_RESET) << "start at " << i;
    }
}

TEST_P(WholeGameTest, AWholeGameRunsFromTheDealToTheRating)
{
    const CRandom::Scope seeded(20261227);
    CUtils::setSeed(20261227);
    createGame();
    gatherAndPlay();
    auto *table = qobject_cast<CGameScreenGame *>(app.screen(N::GAME_SCREEN_GAME));
    ASSERT_NE(table, nullptr);
    // Virtual time in one-second steps; the person acts between them.
    bool rated = false;
    for (int second = 0; second < 6000 && !rated; ++second) {
        app.advance(1000);
        if (app.currentScreen() == N::GAME_SCREEN_GAME)
            act(table);
        rated = app.currentScreen() == N::GAME_SCREEN_RATING;
    }
    ASSERT_TRUE(rated) << "last status " << app.engine()->game().status();
    EXPECT_FALSE(polls()->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT));
    EXPECT_TRUE(polls()->running(CGameDef::ID_TIMER_POLL_RATING));
    const QList<ClientHarness::Entry> requests = app.requests();
    expectTurnPairs(requests);
    QSet<int> sent;
    for (const ClientHarness::Entry &e : requests)
        sent << e.msgID;
    for (int id : { S::MSG_START_GAME, S::MSG_REQUEST_DISTRIBUTION, S::MSG_REQUEST_CARD,
             S::MSG_REQUEST_CALL_NPC, S::MSG_CALL, S::MSG_TRIGGER_RESET, S::MSG_RATING_LIST })
        EXPECT_TRUE(sent.contains(id)) << id;
    // The rating asks with its limit of five, every five seconds while it shows.
    app.clearLog();
    app.advance(10000);
    const QList<int> ids = app.requestIDs();
    EXPECT_GE(ids.count(S::MSG_RATING_LIST), 1);
    EXPECT_LE(ids.count(S::MSG_RATING_LIST), 3);
    expectCatalogueKeys(app);
}

INSTANTIATE_TEST_SUITE_P(BothModes, WholeGameTest, ::testing::Values(true, false),
    [](const auto &info) { return info.param ? "OneThread" : "TwoWorker"; });

} // namespace
