// The same person's way in one-thread and in two-worker mode (no fallback to one-thread
// mode): the first start with the device's registration, then a game created against a
// computer opponent up to the table. Both runs show the same screens in the same order,
// send the same requests (polls aside, tokens and passwords as digests) and leave the
// same rows in the database.
#include "CMain.h"
#include "CMessageHub.h"
#include "CScreenNames.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Played
{
    QStringList screens;
    QStringList requests;
    QStringList rows;
};

Played play(bool oneThread)
{
    Played run;
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    Person person(app);
    EXPECT_TRUE(app.start(oneThread));
    if (!app.running())
        return run;
    EXPECT_EQ(app.main()->hub()->workerMode(), !oneThread);
    app.clearLog();
    EXPECT_TRUE(Steps::enterToMainMenu(app, person));
    EXPECT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Grace Hopper")));
    EXPECT_TRUE(Steps::createAgainstComputer(app, person, 1));
    app.advance(2000);
    // Still the mode it started in.
    EXPECT_EQ(app.main()->hub()->workerMode(), !oneThread);
    run.screens = app.screensShown();
    run.requests = app.comparableRequests();
    run.rows = app.databaseRows({
        QStringLiteral("SELECT 'user', id, login, name, balance FROM users ORDER BY id"),
        QStringLiteral("SELECT 'game', id, owner, status FROM games ORDER BY id"),
        QStringLiteral("SELECT 'seat', uid, gid, status FROM gameplayers ORDER BY gid, uid"),
        QStringLiteral(
            "SELECT 'rating', uid, games_2_started, games_2_finished, rating FROM gamerating ORDER BY uid"),
    });
    app.stop();
    return run;
}

TEST(BothModesAgreeTest, TheFirstStartAndAGameToTheTableLookAlikeInBothModes)
{
    if (!PlayedApp::packageBuilt())
        GTEST_SKIP() << "resources.bin is not built";
    const Played one = play(true);
    const Played two = play(false);
    EXPECT_EQ(one.screens.join('\n').toStdString(), two.screens.join('\n').toStdString());
    EXPECT_EQ(one.requests.join('\n').toStdString(), two.requests.join('\n').toStdString());
    EXPECT_EQ(one.rows.join('\n').toStdString(), two.rows.join('\n').toStdString());
    EXPECT_TRUE(one.screens.endsWith(CScreenNames::GAME_SCREEN_GAME));
    EXPECT_FALSE(one.rows.isEmpty());
    EXPECT_GE(one.requests.size(), 5);
}

} // namespace
