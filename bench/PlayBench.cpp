// The whole application through its window, as a person plays it (the acceptance tests'
// person and bot), on the one virtual clock:
//  - "whole two-seat game": from the first start through the registration and the team
//    screen to the rating after a game against one computer opponent: wall time, the
//    frames stepped and the frames the window painted; the baseline is the same number of
//    frames stepped on the idle welcome screen of a fresh start.
//  - "four seats at the table": the peak resident memory once a game against three
//    computer opponents is dealt (target at most 150 MiB), against the peak of the same
//    process before the application started.
//  - "idle table": the process's CPU time per second of a table where nothing changes
//    while its polls run, over 20 s of the clock (target at most 2 % of one core).
#include "CFrameClock.h"
#include "CGameScreenGame.h"
#include "CGameView.h"
#include "CScreenNames.h"
#include "CTimer.h"
#include "app/support/Person.h"
#include "app/support/PlayedApp.h"
#include "app/support/Steps.h"
#include "app/support/TableBot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

// Counts the paint events the window's viewport receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int g_framesOfTheGame = 0;

struct Walk
{
    QTemporaryDir storage;
    PlayedApp app{ storage.path() };
    Person person{ app };
    int frames = 0;
    Walk()
    {
        QObject::connect(
            CFrameClock::instance(), &CFrameClock::frame, CFrameClock::instance(), [this] { ++frames; });
    }
    bool toTable(int opponents)
    {
        return app.start(true) && Steps::enterToMainMenu(app, person)
            && Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace"))
            && Steps::createAgainstComputer(app, person, opponents);
    }
};

void BM_WholeTwoSeatGame(benchmark::State &state)
{
    for (auto _ : state) {
        Walk walk;
        PaintCounter painted;
        QElapsedTimer wall;
        wall.start();
        bool ok = walk.toTable(1);
        walk.app.view()->viewport()->installEventFilter(&painted);
        TableBot bot(walk.app, walk.person);
        ok = ok && Steps::playToRating(walk.app, bot);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        if (!ok)
            state.SkipWithError("the game did not reach the rating");
        g_framesOfTheGame = walk.frames;
        state.counters["frames_stepped"] = walk.frames;
        state.counters["frames_painted"] = painted.paints;
        state.counters["virtual_s"] = double(walk.frames) * 50 / 1000;
    }
}

void BM_IdleWelcomeSameFrames(benchmark::State &state)
{
    for (auto _ : state) {
        Walk walk;
        PaintCounter painted;
        const bool ok = walk.app.start(true);
        walk.app.view()->viewport()->installEventFilter(&painted);
        QElapsedTimer wall;
        wall.start();
        const int target = g_framesOfTheGame > 0 ? g_framesOfTheGame : 2000;
        walk.app.runUntil([&] { return walk.frames >= target; }, target * 50 + 1000);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        if (!ok)
            state.SkipWithError("the application did not start");
        state.counters["frames_stepped"] = walk.frames;
        state.counters["frames_painted"] = painted.paints;
    }
}

void BM_FourSeatsPeakRss(benchmark::State &state)
{
    for (auto _ : state) {
        const long before = peakRssKiB();
        Walk walk;
        const bool ok = walk.toTable(3);
        walk.app.advance(15000); // the deal lands
        state.counters["peak_rss_MiB"] = double(peakRssKiB()) / 1024;
        state.counters["peak_rss_before_MiB"] = double(before) / 1024;
        if (!ok)
            state.SkipWithError("the table was not reached");
    }
}

void BM_IdleTableCpu(benchmark::State &state)
{
    for (auto _ : state) {
        Walk walk;
        const bool ok = walk.toTable(1);
        walk.app.advance(15000);
        // The person's turn, nothing moving: only the polls run.
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        constexpr int IDLE_MS = 20000;
        walk.app.advance(IDLE_MS);
        const double cpu = cpuSeconds() - cpu0;
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        state.counters["cpu_percent_per_clock_s"] = 100.0 * cpu / (IDLE_MS / 1000.0);
        if (!ok)
            state.SkipWithError("the table was not reached");
    }
}

} // namespace

BENCHMARK(BM_WholeTwoSeatGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWelcomeSameFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourSeatsPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTableCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
