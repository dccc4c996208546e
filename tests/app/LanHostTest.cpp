// Two people on a LAN play one round to its results: the host's person in a process of
// its own, this test's person in its window; afterwards the host's process leaves by its
// window's close button and ends well.
#include "CGameScreenGame.h"
#include "support/LanFixture.h"
#include "support/LanSteps.h"

using LanHostTest = LanTest::LanFixture;
using LanTest::kRoundMs;

TEST_F(LanHostTest, TheHostInvitesThePersonAndBothPlayARoundToItsResults)
{
    chooseTheHost();
    registerOnTheHost();
    joinTheHost();
    ASSERT_TRUE(LanSteps::playToTheRoundsResults(*app, *person, nullptr, kRoundMs));
    EXPECT_TRUE(waitForHost(QStringLiteral("AT RESULTS"), 60000));
    host->quit();
    EXPECT_TRUE(waitForHost(QStringLiteral("DONE"), 30000));
    app->runUntil([&] { return !host->running(); }, 10000);
    EXPECT_TRUE(host->endedWell()) << "the host's person did not get through";
}
