/*
 * Joins a real table screen to the local game server under a clock that moves only when a test
 * says so. A snapshot is fetched from the server, restored for its viewer and set on the screen;
 * reports the screen raises land in a log that tests read and empty.
 */
#include "TableScreenFixture.h"

#include "CFrameClock.h"
#include "CGameScreenGame.h"
#include "CMain.h"
#include "CTimer.h"
#include "MainStage.h"

void TableScreenFixture::SetUp()
{
    CGameFixture::SetUp();
    if (!MainStage::ready())
        GTEST_SKIP() << "resources.bin is not built";
    CTimer::useVirtualTime(true);
    // Stopped so that frames come only from the explicit step() calls.
    CFrameClock::instance()->stop();
    CMain::setSoundMute(false);
    freshTable();
}

void TableScreenFixture::freshTable()
{
    delete screen;
    screen = new CGameScreenGame();
    w.scene.addItem(screen);
    screen->show();
    // The connection belongs to this screen, so each new table needs its own, while the log
    // carries over.
    QObject::connect(screen, &CGameScreenGame::changed, screen, [this] {
        reports.append(
            { screen->eventID(), screen->calledID(), screen->cardSelected().hash(), screen->suitSelected() });
    });
}

void TableScreenFixture::TearDown()
{
    delete screen;
    screen = nullptr;
    CTimer::useVirtualTime(false);
    CGameFixture::TearDown();
}

CGameModel TableScreenFixture::snapshot(const QString &who, int gameID)
{
    const CReplyText reply = send(&CEngineServerModelLocal::doGetGameSnapshot,
        { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", gameID } });
    EXPECT_EQ(reply.errorID(), 400) << reply.errorMessage().toStdString();
    CGameModel game;
    game.restore(reply.result().toString(), id(who));
    return game;
}

void TableScreenFixture::offer(const QString &who, int gameID)
{
    offer(snapshot(who, gameID), who);
}

void TableScreenFixture::offer(const CGameModel &game, const QString &who)
{
    screen->setGame(game, id(who));
}

void TableScreenFixture::elapse(int ms)
{
    // Frames and timers move on together, a frame at a time.
    constexpr int FRAME_MS = 1000 / 60;
    // The integer frame length is 16 ms, so elapse(1000) makes 62 steps of 16 and a last one of 8:
    // 63 frames.
    for (int t = 0; t < ms; t += FRAME_MS) {
        const int step = std::min(FRAME_MS, ms - t);
        CTimer::advanceVirtualTime(step);
        CFrameClock::instance()->step();
    }
}

void TableScreenFixture::frames(int n)
{
    for (int i = 0; i < n; ++i)
        CFrameClock::instance()->step();
}

QList<int> TableScreenFixture::codes()
{
    QList<int> out;
    for (const Report &r : reports)
        out.append(r.code);
    reports.clear();
    return out;
}

QList<TableScreenFixture::Report> TableScreenFixture::takeReports()
{
    QList<Report> out = reports;
    reports.clear();
    return out;
}

QStringList TableScreenFixture::sounds()
{
    QStringList out;
    // Starts at the first channel not yet seen; null entries are skipped but still count as seen.
    for (int i = soundsSeen; i < audio.channels.size(); ++i)
        if (audio.channels[i])
            out.append(audio.channels[i]->sound().source());
    soundsSeen = int(audio.channels.size());
    return out;
}
