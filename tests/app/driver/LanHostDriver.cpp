// The host of a LAN game, in a process of its own: the kestrum application as the play
// tests assemble it, on the wall clock, in the data folder (XDG_DATA_HOME) and with the
// device identifier (KESTRUM_DEVICE_ID) its environment gives. The person in front of it
// makes this device the LAN host on loopback through the network screen, signs in,
// creates a game, waits until another person asks to join, invites them and one
// computer opponent, presses Play and plays the round to its results. Progress goes to
// stdout, one line a step, for the test on the other side to wait on:
//   HOST READY port=<port> database=<path>   SIGNED IN   CREATED   AT TABLE
//   MOVED <n>   AT RESULTS   DONE
// At the results it waits until stdin says "quit", then leaves through the window's close
// button; the exit code is 0 when every step got there. Without its test (stdin closed
// before "quit") it ends at once.
#include "CAuthManager.h"
#include "CMain.h"
#include "support/LanSteps.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kHostName = QStringLiteral("Ada Hostwell");
constexpr int kGuestWaitMs = 120000;
// Rounds differ a lot in length, and each move waits for the polls of both sides.
constexpr int kRoundMs = 600000;
constexpr int kQuitWaitMs = 120000;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

bool listens(PlayedApp &app, quint16 port)
{
    return app.runUntil(
        [port] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            const bool up = probe.waitForConnected(200);
            probe.abort();
            return up;
        },
        20000);
}

// "quit" on stdin ends the wait at the results; stdin closing before it (the test has
// gone) ends the process at once, wherever it is.
class QuitLine
{
public:
    QuitLine()
        : _notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&_notifier, &QSocketNotifier::activated, [this] {
            char buffer[256];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                // The test has gone without a word: nobody is left to play with.
                if (!_quit)
                    ::_exit(3);
                _notifier.setEnabled(false);
                return;
            }
            _text += QString::fromLatin1(buffer, int(n));
            if (_text.contains(QLatin1String("quit")))
                _quit = true;
        });
    }
    bool quit() const { return _quit; }

private:
    QSocketNotifier _notifier;
    QString _text;
    bool _quit = false;
};

} // namespace

TEST(LanHostDriver, HostsAGameForAGuestAndPlaysARound)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString device = qEnvironmentVariable("KESTRUM_DEVICE_ID");
    ASSERT_FALSE(dataHome.isEmpty()) << "XDG_DATA_HOME names no data folder";
    ASSERT_FALSE(device.isEmpty()) << "KESTRUM_DEVICE_ID names no device";
    QuitLine quitLine;
    const QString storage = dataHome + QStringLiteral("/Kestrum/Kestrum");
    ASSERT_TRUE(QDir().mkpath(storage));

    PlayedApp app(storage, device);
    app.useRealTime();
    Person person(app);
    ASSERT_TRUE(app.start(true));

    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(LanSteps::hostOnTheNetworkScreen(app, person, QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(listens(app, port)) << "nothing listens on " << port;
    say(QStringLiteral("HOST READY port=%1 database=%2").arg(port).arg(app.databasePath()));

    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(Steps::registerDevice(app, person, kHostName));
    ASSERT_TRUE(app.runUntil([&] { return app.auth()->user().id > 0; }, 10000));
    say(QStringLiteral("SIGNED IN"));

    ASSERT_TRUE(LanSteps::createAndInviteAGuest(
        app, person, [] { say(QStringLiteral("CREATED")); }, kGuestWaitMs));
    say(QStringLiteral("AT TABLE"));
    ASSERT_TRUE(LanSteps::playToTheRoundsResults(
        app, person,
        [](int moves) {
            say(QStringLiteral("MOVED %1").arg(moves));
            return true;
        },
        kRoundMs));
    say(QStringLiteral("AT RESULTS"));

    // The guest's side may still be a poll behind: the server stays up until told.
    QElapsedTimer wall;
    wall.start();
    while (!quitLine.quit() && wall.elapsed() < kQuitWaitMs)
        app.advance(200);
    ASSERT_TRUE(quitLine.quit()) << "nobody said quit";
    ASSERT_TRUE(Steps::exitNormally(app, person));
    say(QStringLiteral("DONE"));
}
