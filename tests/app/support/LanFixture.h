#pragma once

// Two people on a LAN, on real sockets and the wall clock: the host is a second process
// (the application with a person of its own, in a data folder and with a device
// identifier of its own), which makes its device the LAN host on a free loopback port
// through the network screen, signs in and creates a game. The person of the test's own
// window chooses the LAN on the network screen from the welcome screen, registers on the
// host's server and asks to join the host's game; the host invites them and a computer
// opponent and presses Play.
#include "CAuthManager.h"
#include "CEngineFrontage.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGameScreenGame.h"
#include "CGameView.h"
#include "CScreenNames.h"
#include "support/LanSteps.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace LanTest {

inline const QString kHostDevice = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
inline const QString kGuestName = QStringLiteral("Bea Lanford");
// A round takes one to three minutes at the pace of the polls (each turn begins with a
// card from the pack, so a round can run on), now and then much longer.
inline constexpr int kRoundMs = 600000;

// The host's process: it tells how far it got by lines on its stdout, which are kept
// (and echoed to this side's log) as they come.
class LanHostProcess
{
public:
    explicit LanHostProcess(const QString &dataHome)
        : _dataHome(dataHome)
    {
    }
    ~LanHostProcess() { kill(); }

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), _dataHome);
        env.insert(QStringLiteral("KESTRUM_DEVICE_ID"), kHostDevice);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] {
            while (_process.canReadLine()) {
                const QString line = QString::fromUtf8(_process.readLine()).trimmed();
                _lines << line;
                std::fprintf(stderr, "[host %llds] %s\n", _wall.elapsed() / 1000, qPrintable(line));
            }
        });
        _wall.start();
        _process.start(QStringLiteral(KESTRUM_BINARY_DIR "/tests/app_LanHostDriver"), {});
        return _process.waitForStarted(10000);
    }

    // The first line the host wrote that starts with that text, or nothing.
    QString line(const QString &start) const
    {
        for (const QString &l : _lines)
            if (l.startsWith(start))
                return l;
        return QString();
    }
    bool said(const QString &start) const { return !line(start).isEmpty(); }
    bool running() const { return _process.state() != QProcess::NotRunning; }

    // One value of the "HOST READY" line, as key=value.
    QString ready(const QString &key) const
    {
        for (const QString &part : line(QStringLiteral("HOST READY")).split(QLatin1Char(' ')))
            if (part.startsWith(key + QLatin1Char('=')))
                return part.mid(key.size() + 1);
        return QString();
    }

    void quit()
    {
        _process.write("quit\n");
        _process.closeWriteChannel();
    }
    bool endedWell() const
    {
        return !running() && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    }
    void kill()
    {
        if (running()) {
            _process.kill();
            _process.waitForFinished(10000);
        }
    }

    // The users' logins on the host's own database.
    QStringList logins() const
    {
        QStringList found;
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("host-read"));
            db.setDatabaseName(ready(QStringLiteral("database")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT login FROM users ORDER BY login")))
                    while (query.next())
                        found << query.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("host-read"));
        return found;
    }

private:
    QString _dataHome;
    QProcess _process;
    QStringList _lines;
    QElapsedTimer _wall;
};

class LanFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt()
            || !QFile::exists(QStringLiteral(KESTRUM_BINARY_DIR "/tests/app_LanHostDriver")))
            GTEST_SKIP() << "the host's program or resources.bin is not built";
        host = std::make_unique<LanHostProcess>(hostHome.path());
        ASSERT_TRUE(host->start()) << "the host's process does not start";
        app = std::make_unique<PlayedApp>(storage.path());
        app->useRealTime();
        person = std::make_unique<Person>(*app);
        ASSERT_TRUE(app->start(true));
        ASSERT_TRUE(waitForHost(QStringLiteral("HOST READY"), 90000)) << "the host does not serve";
    }
    void TearDown() override
    {
        person.reset();
        app.reset();
        host.reset();
    }

    // This side's window runs on while the host gets there, within that much wall time;
    // false at once when the host's process has ended without getting there.
    bool waitForHost(const QString &line, int ms)
    {
        QElapsedTimer wall;
        wall.start();
        const auto done = [&] { return host->said(line) || !host->running(); };
        while (!done() && wall.elapsed() < ms)
            app->runUntil(done, 20000);
        return host->said(line);
    }

    // The welcome screen's network item, the LAN page, the host's address, OK.
    void chooseTheHost()
    {
        ASSERT_TRUE(LanSteps::joinOnTheNetworkScreen(
            *app, *person, QStringLiteral("127.0.0.1:%1").arg(host->ready(QStringLiteral("port")))));
    }

    // Enter, the intro, the sign-in that finds no account and the registration by name,
    // all answered by the host.
    void registerOnTheHost()
    {
        ASSERT_TRUE(Steps::enterToMainMenu(*app, *person));
        ASSERT_TRUE(Steps::registerDevice(*app, *person, kGuestName));
        ASSERT_TRUE(app->runUntil([&] { return app->auth()->user().id > 0; }, 10000));
        // The account lives on the host's database, not on this device's own.
        EXPECT_TRUE(host->logins().contains(PlayedApp::DEVICE_ID)) << host->logins().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(app->databasePath())
            && app->databaseRows({ QStringLiteral("SELECT login FROM users WHERE login = '%1'")
                                         .arg(PlayedApp::DEVICE_ID) })
                    .size()
                > 0);
    }

    // Asks to join the host's game and is seated when the host starts it: the host, this
    // person and one computer opponent.
    void joinTheHost()
    {
        ASSERT_TRUE(LanSteps::joinTheHostsGame(*app, *person, 120000));
        ASSERT_TRUE(waitForHost(QStringLiteral("AT TABLE"), 30000));
        const CGameModel &game = app->screenAs<CGameScreenGame>(CScreenNames::GAME_SCREEN_GAME)->game();
        QStringList kinds;
        for (const CGamePlayerPtr &p : game.players())
            kinds << (p->type == CGamePlayer::PLAYER_NPC ? QStringLiteral("npc") : QStringLiteral("person"));
        kinds.sort();
        EXPECT_EQ(kinds, QStringList({ "npc", "person", "person" }));
    }

    CGameMessageBox *waitForBox(int ms)
    {
        CGameMessageBox *box = nullptr;
        app->runUntil([&] { return (box = visibleItem<CGameMessageBox>(app->scene())) != nullptr; }, ms);
        return box;
    }

    QTemporaryDir hostHome;
    QTemporaryDir storage;
    std::unique_ptr<LanHostProcess> host;
    std::unique_ptr<PlayedApp> app;
    std::unique_ptr<Person> person;
};

} // namespace LanTest
