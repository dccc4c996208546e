// The host of a LAN game is killed mid-round: the person at the table gets the
// server-unavailable box, again after OK while the host stays down, and the application
// carries on.
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameView.h"
#include "CScreenNames.h"
#include "support/LanFixture.h"
#include "support/LanSteps.h"
#include "support/Steps.h"

using LanHostKilledTest = LanTest::LanFixture;
using N = CScreenNames;

TEST_F(LanHostKilledTest, AHostKilledMidRoundShowsTheServerUnavailableBoxAndNothingCrashes)
{
    chooseTheHost();
    registerOnTheHost();
    joinTheHost();
    // The round is under way: the deal is out, and this person has made a move after one
    // of the host's.
    ASSERT_TRUE(LanSteps::playToTheRoundsResults(
        *app, *person, [&](int) { return !host->said(QStringLiteral("MOVED")); }, 120000));
    ASSERT_TRUE(host->running());
    host->kill();

    CGameMessageBox *box = waitForBox(30000);
    ASSERT_NE(box, nullptr) << "no box after the host went down";
    ASSERT_TRUE(Steps::dismissMessage(*app, *person));
    EXPECT_EQ(box->eventID(), CGameEvent::EVENT_SERVER_UNAVAILABLE);

    // The poll resumes after OK and fails again while the host is down.
    box = waitForBox(30000);
    ASSERT_NE(box, nullptr) << "the poll did not resume after OK";
    ASSERT_TRUE(Steps::dismissMessage(*app, *person));
    EXPECT_EQ(box->eventID(), CGameEvent::EVENT_SERVER_UNAVAILABLE);

    app->advance(2000);
    EXPECT_TRUE(app->running());
    EXPECT_TRUE(app->view()->isVisible());
    EXPECT_EQ(app->currentScreen(), N::GAME_SCREEN_GAME);
}
