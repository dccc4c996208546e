// A person on the LAN, on real sockets: the host is a second kestrum process on loopback,
// with a data folder and a device identifier of its own, serving its game server on a
// free port. The person here chooses the LAN on the network screen from the welcome
// screen, registers on the host's server, creates a game there against a computer
// opponent and plays one round to its results. When the host process is killed mid-round, the
// server-unavailable box shows; after OK the poll resumes and fails again while the host
// is down, and the application carries on.
#include "CAuthManager.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameNetworkDef.h"
#include "CGameScreenGame.h"
#include "CGameScreenNetwork.h"
#include "CGameView.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"
#include "support/TableBot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

const QString kHostDevice = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");

// The kestrum executable as a host on loopback: its settings name 127.0.0.1 and a free
// port, and its device server listens there as soon as it is up.
class HostProcess
{
public:
    explicit HostProcess(const QString &dataHome)
        : _dataHome(dataHome)
    {
    }
    ~HostProcess() { kill(); }

    bool start()
    {
        _port = freePort();
        const QString folder = appFolder();
        QDir().mkpath(folder);
        QFile cookie(QDir(folder).filePath(QStringLiteral("cookies")));
        if (!cookie.open(QIODevice::WriteOnly))
            return false;
        cookie.write(
            QJsonDocument(QJsonObject{ { QStringLiteral("localAddress"), QStringLiteral("127.0.0.1") },
                              { QStringLiteral("localPort"), int(_port) },
                              { QStringLiteral("networkID"), CGameNetworkDef::NETWORK_SERVER } })
                .toJson());
        cookie.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), _dataHome);
        env.insert(QStringLiteral("KESTRUM_DEVICE_ID"), kHostDevice);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(env);
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(QStringLiteral(KESTRUM_OUTPUT_DIR "/kestrum"), {});
        if (!_process.waitForStarted(10000))
            return false;
        // Up once its port takes a connection.
        QElapsedTimer real;
        real.start();
        while (real.elapsed() < 30000 && _process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), _port);
            if (probe.waitForConnected(500)) {
                probe.disconnectFromHost();
                return true;
            }
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return false;
    }

    void kill()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished(10000);
        }
    }

    quint16 port() const { return _port; }
    QString databasePath() const { return QDir(appFolder()).filePath(QStringLiteral("dbKestrum.db")); }

    // The users' logins on the host's own database.
    QStringList logins() const
    {
        QStringList found;
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("host-read"));
            db.setDatabaseName(databasePath());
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
    QString appFolder() const { return _dataHome + QStringLiteral("/Kestrum/Kestrum"); }

    static quint16 freePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }

    QString _dataHome;
    QProcess _process;
    quint16 _port = 0;
};

class LanHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt() || !QFile::exists(QStringLiteral(KESTRUM_OUTPUT_DIR "/kestrum")))
            GTEST_SKIP() << "the kestrum executable or resources.bin is not built";
        host = std::make_unique<HostProcess>(hostHome.path());
        ASSERT_TRUE(host->start()) << "the host process does not listen";
        app = std::make_unique<PlayedApp>(storage.path());
        person = std::make_unique<Person>(*app);
        ASSERT_TRUE(app->start(true));
        // The host answers on the wall clock, so this side's steps of virtual time keep
        // pace with it: each step of 50 ms waits about as long for real.
        app->setStepHook([] {
            QEventLoop loop;
            QTimer::singleShot(40, &loop, &QEventLoop::quit);
            loop.exec();
        });
    }
    void TearDown() override
    {
        person.reset();
        app.reset();
        host.reset();
    }

    // The welcome screen's network item, the LAN page, the host's address, OK: the
    // person is back on the welcome screen with the LAN chosen.
    void chooseTheHost()
    {
        ASSERT_TRUE(Steps::topMenu(*app, *person, CGameDef::ID_MENUITEM_NETWORK));
        ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_NETWORK));
        auto *network = app->screenAs<CGameScreenNetwork>(N::GAME_SCREEN_NETWORK);
        person->pressOn(network->radio(CGameNetworkDef::NETWORK_CLIENT));
        app->advance(200);
        person->pressOn(network->remoteField());
        person->retype(QStringLiteral("127.0.0.1:%1").arg(host->port()));
        app->advance(200);
        person->pressOn(network->okButton());
        ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_WELCOME));
        EXPECT_EQ(app->engine()->networkID(), CGameNetworkDef::NETWORK_CLIENT);
    }

    // Enter, the intro, the sign-in that finds no account and the registration by name,
    // all answered by the host.
    void registerOnTheHost()
    {
        ASSERT_TRUE(Steps::enterToMainMenu(*app, *person));
        ASSERT_TRUE(Steps::registerDevice(*app, *person, QStringLiteral("Bea Lanford")));
        ASSERT_TRUE(app->runUntil([&] { return app->auth()->user().id > 0; }, 10000));
        // The account lives on the host's database, not on this device's own.
        EXPECT_TRUE(host->logins().contains(PlayedApp::DEVICE_ID)) << host->logins().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(app->databasePath())
            && app->databaseRows({ QStringLiteral("SELECT login FROM users WHERE login = '%1'")
                                         .arg(PlayedApp::DEVICE_ID) })
                    .size()
                > 0);
    }

    // The bot plays the person's seat at the table, a look every quarter second, until
    // the round's results show (true) or, with untilFirstMove, until the person has made
    // a move of their own.
    bool playAtTheTable(bool untilFirstMove)
    {
        auto *table = app->screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
        if (!table)
            return false;
        TableBot bot(*app, *person);
        for (int t = 0; t < 5 * 60 * 1000; t += 250) {
            app->advance(250);
            if (table->roundCompleteDialog()->isVisible() || table->gameOverDialog()->isVisible())
                return !untilFirstMove;
            const TableBot::Act act = bot.act();
            if (untilFirstMove && (act == TableBot::Act::Played || act == TableBot::Act::Drew))
                return true;
        }
        ADD_FAILURE() << "the round did not get there: " << bot.summary().toStdString();
        return false;
    }

    CGameMessageBox *waitForBox(int virtualMs)
    {
        CGameMessageBox *box = nullptr;
        app->runUntil(
            [&] { return (box = visibleItem<CGameMessageBox>(app->scene())) != nullptr; }, virtualMs);
        return box;
    }

    QTemporaryDir hostHome;
    QTemporaryDir storage;
    std::unique_ptr<HostProcess> host;
    std::unique_ptr<PlayedApp> app;
    std::unique_ptr<Person> person;
};

} // namespace

TEST_F(LanHostTest, RegistersOnTheHostAndPlaysARoundThere)
{
    chooseTheHost();
    registerOnTheHost();
    ASSERT_TRUE(Steps::createAgainstComputer(*app, *person, 1));
    EXPECT_EQ(app->currentScreen(), N::GAME_SCREEN_GAME);
    EXPECT_TRUE(playAtTheTable(false));
}

TEST_F(LanHostTest, AHostKilledMidRoundShowsTheServerUnavailableBoxAndNothingCrashes)
{
    chooseTheHost();
    registerOnTheHost();
    ASSERT_TRUE(Steps::createAgainstComputer(*app, *person, 1));
    ASSERT_TRUE(playAtTheTable(true));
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
}
