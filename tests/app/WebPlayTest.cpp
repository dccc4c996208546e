// Two people on the web, on real sockets, each process on a clock of its own (no shared
// virtual time): the web server is the test HTTP server over a real database, in a
// process of its own; one person plays in this process,
// the other in a second process that boots the same application and presses through its
// own window. Both choose the web on the network screen and register there; the first
// creates a game and takes the second into its team; they play a round to its results.
// On the way this person's start of the game is answered with HTTP 500 (the spinner goes,
// the team screen takes input again and Play once more brings the table), and the reply to
// a move of theirs is dropped (it is sent again, the poll goes on and the table takes input
// again).
//
// The two helper processes are this test program itself, running one of the peer tests
// below (disabled in a normal run). They talk through lines on their standard streams.
#include "CAuthManager.h"
#include "CClientMessage.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelLocal.h"
#include "CGameDef.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameNetworkDef.h"
#include "CGamePlayer.h"
#include "CGameScreenGame.h"
#include "CGameScreenJoinGame.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenNetwork.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenSelectGame.h"
#include "CPreloader.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "support/LanSteps.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"
#include "support/TableBot.h"
#include "transport/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

using N = CScreenNames;

// Lines between the test and its peers start with this word; everything else on a
// peer's output is the test framework's own.
const QString kTag = QStringLiteral("web-peer:");
const QString kPeerDevice = QStringLiteral("5e6f708192a3b4c5d6e7f8091a2b3c4d");

// ---- Lines on the standard streams -----------------------------------------------------

void say(const QString &line)
{
    std::fprintf(stdout, "%s %s\n", qPrintable(kTag), qPrintable(line));
    std::fflush(stdout);
}

// The lines that arrive on standard input, as they come; closed once the other end is.
class InputLines
{
public:
    explicit InputLines(std::function<void(const QString &)> onLine)
        : _notifier(STDIN_FILENO, QSocketNotifier::Read)
        , _onLine(std::move(onLine))
    {
        QObject::connect(&_notifier, &QSocketNotifier::activated, [this] { read(); });
    }
    bool closed() const { return _closed; }

private:
    void read()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            _closed = true;
            _notifier.setEnabled(false);
            return;
        }
        _buffer.append(chunk, n);
        for (qsizetype end; (end = _buffer.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(_buffer.left(end)).trimmed();
            _buffer.remove(0, end + 1);
            if (_onLine)
                _onLine(line);
        }
    }

    QSocketNotifier _notifier;
    std::function<void(const QString &)> _onLine;
    QByteArray _buffer;
    bool _closed = false;
};

// Runs the event loop until the condition holds or the real time is up.
bool waitReal(const std::function<bool()> &done, int realMs)
{
    QElapsedTimer real;
    real.start();
    while (!done() && real.elapsed() < realMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// One of the peer tests of this program, in a process of its own.
class Peer
{
public:
    ~Peer() { end(); }

    bool start(const QString &test, const QMap<QString, QString> &env)
    {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        for (auto it = env.begin(); it != env.end(); ++it)
            all.insert(it.key(), it.value());
        all.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        _process.setProcessEnvironment(all);
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.setReadChannel(QProcess::StandardOutput);
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, [this] { collect(); });
        QObject::connect(&_process, &QProcess::readyReadStandardError,
            [this] { _transcript += QString::fromUtf8(_process.readAllStandardError()); });
        _process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test });
        return _process.waitForStarted(10000);
    }

    void tell(const QString &line) { _process.write((line + QLatin1Char('\n')).toUtf8()); }
    bool running() const { return _process.state() != QProcess::NotRunning; }
    // The words of the peer's lines that start with that word.
    QList<QStringList> lines(const QString &word) const
    {
        QList<QStringList> found;
        for (const QStringList &line : _lines)
            if (line.value(0) == word)
                found << line;
        return found;
    }
    bool has(const QString &word) const { return !lines(word).isEmpty(); }
    std::string transcript() const { return _transcript.right(6000).toStdString(); }

    // Closes the peer's input, which ends it; true when it ended and its test passed.
    bool end(int realMs = 20000)
    {
        if (_process.state() == QProcess::NotRunning)
            return _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
        _process.closeWriteChannel();
        if (!_process.waitForFinished(realMs)) {
            _process.kill();
            _process.waitForFinished(5000);
            return false;
        }
        collect();
        return _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
    }

private:
    void collect()
    {
        const QString text = QString::fromUtf8(_process.readAllStandardOutput());
        _transcript += text;
        _pending += text;
        for (qsizetype end; (end = _pending.indexOf(QLatin1Char('\n'))) >= 0;) {
            const QString line = _pending.left(end).trimmed();
            _pending.remove(0, end + 1);
            if (line.startsWith(kTag))
                _lines << line.mid(kTag.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }

    QProcess _process;
    QString _transcript;
    QString _pending;
    QList<QStringList> _lines;
};

// ---- Walks of a person on the web --------------------------------------------------------

// Each of the three processes runs a clock of its own. The applications' clocks step on
// 50 ms at a time, at about three times the pace of the wall clock; the web server's
// clock runs at four times its pace, so the server's own pacing between the owner's
// requests keeps up with the tables. Replies still come over real sockets in real time.
constexpr int STEP_WAIT_MS = 15;
constexpr int SERVER_CLOCK_RATE = 4;
// The table bot takes a look this often, in the application's time.
constexpr int LOOK_MS = 150;
// A round of two people lasts from half a minute to a few minutes.
constexpr int ROUND_REAL_MS = 240000;

void keepPace(PlayedApp &app)
{
    app.setStepHook([] {
        QEventLoop loop;
        QTimer::singleShot(STEP_WAIT_MS, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

// Runs the application until the condition holds, for up to that many seconds of its time.
bool runFor(PlayedApp &app, const std::function<bool()> &done, int seconds)
{
    for (int left = seconds; left > 0; left -= 50)
        if (app.runUntil(done, std::min(left, 50) * 1000))
            return true;
    return done();
}

// Enter, the intro, and the registration by name that follows the failed sign-in.
bool registerOnTheWeb(PlayedApp &app, Person &person, const QString &fullName)
{
    return Steps::enterToMainMenu(app, person) && Steps::registerDevice(app, person, fullName)
        && app.runUntil([&] { return app.auth()->user().id > 0; }, 10000);
}

// From the main menu through Play and that item of the game choice, past the entrance
// fee, to the screen it leads to.
bool throughGameChoice(PlayedApp &app, Person &person, int item, const QString &screen)
{
    return Steps::chooseGame(app, person, item) && app.waitForScreen(screen);
}

bool resultsShown(CGameScreenGame *table)
{
    return table->roundCompleteDialog()->isVisible() || table->gameOverDialog()->isVisible();
}

bool spinnerShown(PlayedApp &app)
{
    return visibleItem<CPreloader>(app.scene()) != nullptr;
}

// ---- The peers -------------------------------------------------------------------------

TestHttpServer::Fault faultNamed(const QString &name)
{
    if (name == QLatin1String("drop"))
        return TestHttpServer::Fault::NoAnswer;
    if (name == QLatin1String("http500"))
        return TestHttpServer::Fault::Http500;
    return TestHttpServer::Fault::None;
}

QString faultName(TestHttpServer::Fault fault)
{
    return fault == TestHttpServer::Fault::NoAnswer ? QStringLiteral("drop")
        : fault == TestHttpServer::Fault::Http500   ? QStringLiteral("http500")
                                                    : QStringLiteral("other");
}

} // namespace

// The web server: the test HTTP server over the game server and a database in the folder
// named, on a clock of its own (above). It says "port <n>" once it listens. Each input line
// "aim <drop|http500> <operation,...> <field>=<value>..." aims a fault at the next such
// request ("aimed <count>" follows); each fault met is said as "met <fault> <operation>".
// It ends when its input closes.
TEST(WebPlayPeer, DISABLED_ServesTheWebApi)
{
    const QString storage = qEnvironmentVariable("KESTRUM_WEB_STORAGE");
    ASSERT_FALSE(storage.isEmpty());
    CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_OUTPUT_DIR));
    CEngineServerModelLocal::setQuitHook([](int) {});
    QElapsedTimer wall;
    wall.start();
    const QDateTime start = QDateTime::currentDateTimeUtc();
    CEngineServerModelLocal::setClock(
        [start, wall] { return start.addMSecs(SERVER_CLOCK_RATE * wall.elapsed()); });
    TestHttpServer web([](IEngine *engine) { return std::make_unique<CEngineServerModelLocal>(engine); });
    web.model()->init({ { QStringLiteral("pathLocalStorage"), storage }, { QStringLiteral("frameID"), 0 } });
    ASSERT_TRUE(waitReal([&] { return web.modelReplies() >= 1; }, 30000)) << "the game server did not start";
    QObject::connect(&web, &TestHttpServer::aimedFaultMet,
        [](const TestHttpServer::Request &request, TestHttpServer::Fault fault) {
            say(QStringLiteral("met %1 %2").arg(faultName(fault), request.operation));
        });
    int aimed = 0;
    InputLines input([&](const QString &line) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) != QLatin1String("aim") || words.size() < 3)
            return;
        QMap<QString, QString> form;
        for (const QString &pair : words.mid(3))
            form.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        web.aimFault(words.at(2).split(QLatin1Char(',')), form, faultNamed(words.at(1)));
        say(QStringLiteral("aimed %1").arg(++aimed));
    });
    say(QStringLiteral("port %1").arg(web.port()));
    waitReal([&] { return input.closed(); }, 10 * 60 * 1000);
}

// The second person: boots the application on the storage folder named, with a device of
// its own, chooses the web server named, registers, asks to join the game on offer and
// plays it with the table bot. It says how far it got ("registered <user id>",
// "joined", "table", "results <count>") and ends when its input closes.
TEST(WebPlayPeer, DISABLED_JoinsAndPlays)
{
    const QString storage = qEnvironmentVariable("KESTRUM_WEB_STORAGE");
    const QString url = qEnvironmentVariable("KESTRUM_WEB_URL");
    ASSERT_FALSE(storage.isEmpty() || url.isEmpty());
    InputLines input({});
    PlayedApp app(storage);
    // A device of its own: the account on the web server is another one.
    qputenv("KESTRUM_DEVICE_ID", kPeerDevice.toUtf8());
    CAuthManager::resetDeviceID();
    Person person(app);
    ASSERT_TRUE(app.start(true));
    keepPace(app);

    ASSERT_TRUE(LanSteps::chooseARemoteServer(app, person, CGameNetworkDef::NETWORK_WEB, url));
    ASSERT_TRUE(registerOnTheWeb(app, person, QStringLiteral("Bea Webber")));
    say(QStringLiteral("registered %1").arg(app.auth()->user().id));
    ASSERT_TRUE(
        throughGameChoice(app, person, CGameScreenSelectGame::MENUITEM_JOIN_GAME, N::GAME_SCREEN_JOIN_GAME));

    auto *join = app.screenAs<CGameScreenJoinGame>(N::GAME_SCREEN_JOIN_GAME);
    ASSERT_TRUE(runFor(
        app, [&] { return join->showsGame() || input.closed(); }, 180))
        << "no game on offer";
    ASSERT_FALSE(input.closed());
    person.pressOn(join->joinBox());
    // The join shows in the list, unless the game has begun by then and the table is in.
    const auto atTable = [&] { return app.currentScreen() == N::GAME_SCREEN_GAME; };
    ASSERT_TRUE(runFor(
        app, [&] { return join->checkedJoinGame() || atTable(); }, 30))
        << "the join did not come through";
    say(QStringLiteral("joined"));
    ASSERT_TRUE(runFor(
        app, [&] { return atTable() || input.closed(); }, 180))
        << "the game did not begin here";
    ASSERT_FALSE(input.closed());
    say(QStringLiteral("table"));

    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    TableBot bot(app, person);
    int results = 0;
    bool shown = false;
    QElapsedTimer real;
    real.start();
    while (!input.closed() && real.elapsed() < 8 * 60 * 1000) {
        app.advance(LOOK_MS);
        const bool now = resultsShown(table);
        if (now && !shown)
            say(QStringLiteral("results %1").arg(++results));
        shown = now;
        bot.act();
    }
    EXPECT_GT(results, 0) << bot.summary().toStdString();
}

namespace {

class WebPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PlayedApp::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        ASSERT_TRUE(server.start(QStringLiteral("WebPlayPeer.DISABLED_ServesTheWebApi"),
            { { QStringLiteral("KESTRUM_WEB_STORAGE"), serverHome.path() },
                { QStringLiteral("XDG_DATA_HOME"), serverHome.path() },
                { QStringLiteral("XDG_CACHE_HOME"), serverHome.path() } }));
        ASSERT_TRUE(waitReal([&] { return server.has(QStringLiteral("port")) || !server.running(); }, 60000))
            << server.transcript();
        ASSERT_TRUE(server.has(QStringLiteral("port"))) << server.transcript();
        url = QStringLiteral("http://127.0.0.1:%1/kestrum/")
                  .arg(server.lines(QStringLiteral("port")).first().value(1));

        ASSERT_TRUE(joiner.start(QStringLiteral("WebPlayPeer.DISABLED_JoinsAndPlays"),
            { { QStringLiteral("KESTRUM_WEB_STORAGE"), joinerHome.path() },
                { QStringLiteral("KESTRUM_WEB_URL"), url },
                { QStringLiteral("XDG_DATA_HOME"), joinerHome.path() },
                { QStringLiteral("XDG_CACHE_HOME"), joinerHome.path() } }));

        app = std::make_unique<PlayedApp>(storage.path());
        person = std::make_unique<Person>(*app);
        ASSERT_TRUE(app->start(true));
        keepPace(*app);
    }
    void TearDown() override
    {
        person.reset();
        app.reset();
        joiner.end();
        server.end();
    }

    // The game's creator waits on the team screen until the other person asks to join,
    // shows that candidate and invites them.
    void takeThePeerIntoTheTeam()
    {
        auto *team = app->screenAs<CGameScreenRecruit>(N::GAME_SCREEN_RECRUIT);
        const auto person2 = [&]() -> const CGamePlayer * {
            for (const CGamePlayer &p : team->players())
                if (p.type != CGamePlayer::PLAYER_NPC)
                    return &p;
            return nullptr;
        };
        ASSERT_TRUE(runFor(
            *app, [&] { return person2() != nullptr || !joiner.running(); }, 240))
            << "the other person did not ask to join: " << joiner.transcript();
        ASSERT_NE(person2(), nullptr) << joiner.transcript();
        const int peerID = person2()->id;
        // The candidates go by name: back to the first, then on to the other person.
        for (int i = 0; i < team->players().size() && team->prevButton()->isVisible(); ++i) {
            person->pressOn(team->prevButton());
            app->advance(300);
        }
        for (int i = 0; i < team->players().size() && team->currentPlayerID() != peerID; ++i) {
            person->pressOn(team->nextButton());
            app->advance(300);
        }
        ASSERT_EQ(team->currentPlayerID(), peerID);
        person->pressOn(team->inviteBox());
        ASSERT_TRUE(runFor(
            *app, [&] { return !team->invited().isEmpty(); }, 30))
            << "the invite did not come through";
        ASSERT_EQ(team->invited().first().id, peerID);
    }

    int firstReply(int msgID, int from = 0) const
    {
        const auto &log = app->log();
        for (int i = from; i < log.size(); ++i)
            if (log.at(i).msgID == msgID)
                return i;
        return -1;
    }

    QTemporaryDir serverHome;
    QTemporaryDir joinerHome;
    QTemporaryDir storage;
    QString url;
    Peer server;
    Peer joiner;
    std::unique_ptr<PlayedApp> app;
    std::unique_ptr<Person> person;
};

} // namespace

TEST_F(WebPlayTest, TwoPeopleOnTheWebPlayARoundThroughAServerErrorAndADroppedReply)
{
    ASSERT_TRUE(LanSteps::chooseARemoteServer(*app, *person, CGameNetworkDef::NETWORK_WEB, url));
    ASSERT_TRUE(registerOnTheWeb(*app, *person, QStringLiteral("Ada Webster")));
    ASSERT_TRUE(throughGameChoice(
        *app, *person, CGameScreenSelectGame::MENUITEM_CREATE_GAME, N::GAME_SCREEN_RECRUIT));
    takeThePeerIntoTheTeam();
    if (HasFatalFailure())
        return;

    // This person's start of the game is answered with 500, and the reply to this person's
    // first move at the table (a card played, or a pass) is dropped.
    const QString mine = QStringLiteral("hid=") + app->auth()->user().hid;
    server.tell(QStringLiteral("aim http500 startGame ") + mine);
    server.tell(QStringLiteral("aim drop gameCall ") + mine);
    ASSERT_TRUE(runFor(
        *app, [&] { return server.lines(QStringLiteral("aimed")).size() == 2; }, 30));

    // Play: the spinner shows while the start is out. After the 500 it is gone, the team
    // screen takes input again, and Play once more brings the table.
    auto *team = app->screenAs<CGameScreenRecruit>(N::GAME_SCREEN_RECRUIT);
    person->pressOn(team->playButton());
    EXPECT_TRUE(spinnerShown(*app));
    EXPECT_FALSE(team->enabled());
    ASSERT_TRUE(runFor(
        *app,
        [&] {
            return firstReply(CClientMessage::MSG_SERVER_ERROR) >= 0
                || app->currentScreen() == N::GAME_SCREEN_GAME;
        },
        60));
    ASSERT_GE(firstReply(CClientMessage::MSG_SERVER_ERROR), 0) << "the start was not answered with 500";
    app->advance(500);
    EXPECT_EQ(app->currentScreen(), N::GAME_SCREEN_RECRUIT);
    EXPECT_FALSE(spinnerShown(*app)) << "the spinner stays after the failed start";
    EXPECT_TRUE(team->enabled()) << "the team screen stays disabled after the failed start";
    ASSERT_TRUE(team->playButton()->enabled());
    person->pressOn(team->playButton());
    ASSERT_TRUE(app->waitForScreen(N::GAME_SCREEN_GAME)) << "Play again did not bring the table";
    EXPECT_FALSE(spinnerShown(*app));

    const auto peerAtTable = [&] { return joiner.has(QStringLiteral("table")) || !joiner.running(); };
    ASSERT_TRUE(runFor(*app, peerAtTable, 60)) << joiner.transcript();
    ASSERT_TRUE(joiner.has(QStringLiteral("table"))) << joiner.transcript();

    // The bot plays. While the dropped move waits for its resend nothing else gets through;
    // then a snapshot comes in again and the table takes this person's input again (or shows
    // the results).
    auto *table = app->screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    TableBot bot(*app, *person);
    const auto dropped = [&] {
        for (const QStringList &line : server.lines(QStringLiteral("met")))
            if (line.value(1) == QLatin1String("drop"))
                return true;
        return false;
    };
    const auto takesInput = [&] {
        return !spinnerShown(*app)
            && ((table->enabled()
                    && (table->requestButton()->isVisible() || table->passButton()->isVisible()))
                || resultsShown(table));
    };
    int mark = -1; // this side's log when the server dropped the reply
    bool snapshot = false, input = false;
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < ROUND_REAL_MS && joiner.running()) {
        app->advance(LOOK_MS);
        if (mark < 0 && dropped())
            mark = int(app->log().size());
        if (mark >= 0) {
            snapshot = snapshot || firstReply(CClientMessage::MSG_GAME_SNAPSHOT, mark) >= 0;
            input = input || (snapshot && takesInput());
        }
        // The round in which the drop was met and got over ends here.
        if (resultsShown(table) && snapshot && input)
            break;
        bot.act();
    }
    ASSERT_TRUE(resultsShown(table)) << "no results here: " << bot.summary().toStdString();
    EXPECT_GE(mark, 0) << "no move of this person's was dropped";
    EXPECT_TRUE(snapshot) << "no snapshot came in after the dropped reply";
    EXPECT_TRUE(input) << "the table did not take input again after the dropped reply";
    EXPECT_EQ(server.lines(QStringLiteral("met")).size(), 2);
    int errors = 0;
    for (const PlayedApp::Entry &e : app->log())
        errors += e.msgID == CClientMessage::MSG_SERVER_ERROR;
    EXPECT_EQ(errors, 1) << "the 500 gives one failure reply; the dropped one is sent again and answered";
    EXPECT_FALSE(spinnerShown(*app));

    // The other person gets to the results too.
    ASSERT_TRUE(runFor(
        *app, [&] { return joiner.has(QStringLiteral("results")) || !joiner.running(); }, 60))
        << joiner.transcript();
    EXPECT_TRUE(joiner.has(QStringLiteral("results"))) << joiner.transcript();
    EXPECT_TRUE(joiner.end()) << joiner.transcript();
}
