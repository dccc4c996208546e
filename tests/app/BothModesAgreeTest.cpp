// The same person's way in one-thread and in two-worker mode (no fallback to one-thread
// mode): the first start with the device's registration, a normal exit and a restart that
// signs in with one check, then a game created against one, two or three computer
// opponents and played to the rating (each count a test of its own, so they run side by
// side). With the game's random source on one seed and the clock on one virtual
// start, both runs show the same screens in the same order, send the same requests (polls
// aside, tokens and passwords as digests) and leave the same rows in the database.
//
// Replies are not compared: in one-thread mode a reply is handled within the call that
// posted its request, in two-worker mode once the worker has answered. So a trigger reset
// and its turn request are each answered at once in one-thread mode, and both after both
// in two-worker mode. Either way the replies are in before the next frame, at the same
// virtual moment.
#include "CClock.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CRandom.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CUtils.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"
#include "support/TableBot.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

constexpr quint64 SEED = 20261227;

struct Played
{
    QStringList screens;
    QStringList requests;
    QStringList rows;
    QString bot;
};

// Every column a game writes, but the password (a salted hash) and the token: both come
// from the system's secure source and differ in every run. Dates are the virtual clock's.
const QStringList ROWS = {
    QStringLiteral("SELECT 'user', id, login, name, balance, avatar, regtime, last_visited, hid = '' "
                   "FROM users ORDER BY id"),
    QStringLiteral("SELECT 'game', id, owner, time_created, time_updated, game_lock, status, "
                   "uid_collecting, action_trigger, breakable, snapshot FROM games ORDER BY id"),
    QStringLiteral(
        "SELECT 'seat', uid, gid, status, time_invited, time_updated FROM gameplayers ORDER BY gid, uid"),
    QStringLiteral("SELECT 'rating', * FROM gamerating ORDER BY uid"),
    QStringLiteral("SELECT 'coins', * FROM usertools ORDER BY uid"),
    QStringLiteral("SELECT 'message', id, uid, gid, msg, time_added FROM messages ORDER BY id"),
};

// The first start, the restart and then a game against that many computer opponents, on
// one storage, in one mode.
Played play(bool oneThread, int opponents)
{
    Played run;
    // One virtual start for both runs: the server's dates and its pacing rule, which
    // counts whole seconds since a game's last change, fall alike.
    const CClock::Scope clock(CClock::defaultStart());
    const CRandom::Scope seeded(SEED);
    CUtils::setSeed(SEED);
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    Person person(app);
    auto startIn = [&] {
        if (!app.start(oneThread))
            return false;
        // Still the mode it was asked for, and never fallen back.
        EXPECT_EQ(app.main()->hub()->workerMode(), !oneThread);
        return true;
    };
    auto stillInMode = [&] {
        EXPECT_EQ(app.main()->hub()->workerMode(), !oneThread);
        EXPECT_FALSE(app.main()->hub()->fellBack());
    };

    // The first start: no token, no account for this device, the registration.
    if (!startIn())
        return run;
    app.clearLog();
    EXPECT_TRUE(Steps::enterToMainMenu(app, person));
    EXPECT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Grace Hopper")));
    stillInMode();
    EXPECT_TRUE(Steps::exitNormally(app, person));
    run.screens = app.screensShown();
    app.stop();

    // The restart within the hour, then the game to the rating.
    if (!startIn())
        return run;
    const qsizetype restarted = app.log().size();
    app.advance(2000);
    EXPECT_TRUE(Steps::enterToMainMenu(app, person));
    EXPECT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    app.advance(1000);
    // One check signs in again; no sign-in, no registration.
    QList<int> sent;
    for (qsizetype i = restarted; i < app.log().size(); ++i)
        if (app.log()[i].isRequest())
            sent << app.log()[i].msgID;
    EXPECT_EQ(sent.count(CServerMessage::MSG_CHECK_AUTH), 1);
    EXPECT_FALSE(sent.contains(CServerMessage::MSG_SIGNUP));
    EXPECT_FALSE(sent.contains(CServerMessage::MSG_REGISTRATION));
    EXPECT_TRUE(Steps::createAgainstComputer(app, person, opponents));
    TableBot bot(app, person);
    EXPECT_TRUE(Steps::playToRating(app, bot));
    app.advance(2000);
    stillInMode();
    run.bot = bot.summary();
    run.screens << app.screensShown();
    run.requests = app.comparableRequests();
    run.rows = app.databaseRows(ROWS);
    app.stop();
    return run;
}

std::string lines(const QStringList &list)
{
    return list.join('\n').toStdString();
}

class BothModesAgreeTest : public ::testing::TestWithParam<int>
{
};

TEST_P(BothModesAgreeTest, AFirstStartARestartAndAWholeGameLookAlikeInBothModes)
{
    if (!PlayedApp::packageBuilt())
        GTEST_SKIP() << "resources.bin is not built";
    const int opponents = GetParam();
    const Played one = play(true, opponents);
    const Played two = play(false, opponents);
    EXPECT_EQ(lines(one.screens), lines(two.screens));
    EXPECT_EQ(lines(one.requests), lines(two.requests));
    EXPECT_EQ(lines(one.rows), lines(two.rows));
    EXPECT_EQ(one.bot.toStdString(), two.bot.toStdString());

    // The walk got where it was meant to: the rating after a finished game.
    EXPECT_TRUE(one.screens.endsWith(N::GAME_SCREEN_RATING)) << lines(one.screens);
    EXPECT_TRUE(one.screens.contains(N::GAME_SCREEN_GAME));
    EXPECT_GE(one.requests.size(), 10);
    // Every seat of the game, and a rating row for each that played it to the end.
    EXPECT_EQ(one.rows.filter(QRegularExpression(QStringLiteral("^seat\\|"))).size(), opponents + 1)
        << lines(one.rows);
    const QString finished
        = QStringLiteral("^rating\\|\\d+\\|[^|]*(\\|\\d+){%1}\\|1\\|1\\|").arg(5 * (opponents - 1));
    EXPECT_EQ(one.rows.filter(QRegularExpression(finished)).size(), opponents + 1) << lines(one.rows);
}

INSTANTIATE_TEST_SUITE_P(Opponents, BothModesAgreeTest, ::testing::Values(1, 2, 3),
    [](const auto &info) { return std::to_string(info.param); });

} // namespace
