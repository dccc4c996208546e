// The whole application, each figure measured in a child process of this benchmark that
// runs only that figure, against the bare Qt window of the same run:
//  - "bare": a Qt application that opens a window and quits, the baseline;
//  - "welcome": start-up as the executable assembles it, from process start until the
//    welcome screen's Enter button is visible, once on virtual time (the start-up's own
//    waits skipped, and counted apart as virtual milliseconds) and once on the real clock;
//  - "game": a whole two-seat game against one computer opponent through the real screens
//    and client engine on the one clock (virtual time), on a fresh storage folder: from the
//    welcome screen through sign-in, the fee, the team screen and the table to the rating;
//    the person's turns are played by pressing through the view. Wall time, frames of the
//    clock and frames the view drew;
//  - "four-seats": the peak resident set of a process that sits at a table with four
//    seats and plays the game there (target at most 150 MiB);
//  - "idle": CPU time per real second of a table on the real clock with its polls running,
//    on the person's turn, while nothing changes (target at most 2 % of one core), and the
//    frames the view drew meanwhile.
// Each child prints its figures as "figure <name> <value>" lines on its standard output.
#include "CClientDisplay.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameBreak.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CFrameClock.h"
#include "CGameMessageBox.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
#include "CGameScreenWelcome.h"
#include "CGameView.h"
#include "CMain.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "CTimer.h"
#include "app/support/Person.h"
#include "app/support/PlayedApp.h"
#include "app/support/Steps.h"

#include "CApplication.h"
#include "CApplicationServices.h"
#include "CCookie.h"
#include "CEngineServerModelLocal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace {

using N = CScreenNames;

std::string g_self;

void figure(const char *name, double value)
{
    std::printf("figure %s %.6f\n", name, value);
    std::fflush(stdout);
}

double cpuSeconds()
{
    struct rusage u
    {
    };
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Counts what the view's viewport paints.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// ---- The children ----------------------------------------------------------------------

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 450);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

// As the executable starts: its services, scene, window, main object and running frame
// clock, on a storage folder of its own.
int runWelcome(int argc, char **argv, bool virtualTime)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    CApplication app(argc, argv);
    QTemporaryDir storage;
    CCookie::setDirectory(storage.path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_ADDRESS, QStringLiteral("127.0.0.1"));
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_PORT, 0);
    CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_SOURCE_DIR "/assets"));
    CMain::Services services = CApplicationServices::create();
    services.resourcePath = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
    services.storagePath = storage.path() + QStringLiteral("/storage");
    CMain::setServices(services);
    if (virtualTime)
        CTimer::useVirtualTime(true);

    QGraphicsScene scene(0, 0, CMain::WIDTH, CMain::HEIGHT);
    CGameView view(&scene);
    auto *main = new CMain();
    scene.addItem(main);
    QObject::connect(CFrameClock::instance(), &CFrameClock::frame, main, &CMain::frame);
    CFrameClock::instance()->start();
    view.show();

    qint64 waited = 0;
    int code = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *engine = qobject_cast<CEngineFrontage *>(main->frontage());
        auto *welcome = engine && engine->display()
            ? qobject_cast<CGameScreenWelcome *>(engine->display()->screen(N::GAME_SCREEN_WELCOME))
            : nullptr;
        if (welcome && welcome->buttonEnter()->isVisible()) {
            code = 0;
            QCoreApplication::exit(0);
        } else if (virtualTime) {
            CTimer::advanceVirtualTime(10);
            waited += 10;
        }
    });
    poll.start(virtualTime ? 0 : 1);
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    app.exec();
    if (code == 0 && virtualTime)
        figure("waits_ms", double(waited));
    return code;
}

// The first visible button among the item's descendants.
CSimpleButton *visibleButton(QGraphicsItem *item)
{
    for (QGraphicsItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (auto *button = dynamic_cast<CSimpleButton *>(child))
            return button;
        if (CSimpleButton *inner = visibleButton(child))
            return inner;
    }
    return nullptr;
}

// The person's seat played the simplest way, from what the table shows: the first card of
// the hand that lights up onto the pile, else the draw button, else pass; the first suit;
// the one button of every dialog and message box. At most one action per look.
bool playOneLook(PlayedApp &app, Person &person)
{
    if (visibleItem<CGameMessageBox>(app.scene()))
        return Steps::dismissMessage(app, person);
    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    if (!table || app.currentScreen() != N::GAME_SCREEN_GAME || !table->isVisible())
        return false;
    if (table->suitChooser()->isVisible())
        return person.pressOn(table->suitChooser()->buttons().first());
    for (QGraphicsItem *dialog : std::initializer_list<QGraphicsItem *>{
             table->roundCompleteDialog(), table->gameOverDialog(), table->gameBreakDialog() })
        if (dialog->isVisible())
            return person.pressOn(visibleButton(dialog));
    if (!table->requestButton()->isVisible() && !table->passButton()->isVisible())
        return false;
    for (CGamePlayingCardView *card : table->handView(0)->cards()) {
        if (card->isVisible() && card->card().enabled()) {
            person.drag(card->sceneBoundingRect().center(), CGameScreenGame::dropZone().center());
            return true;
        }
    }
    if (table->requestButton()->isVisible() && table->requestButton()->enabled())
        return person.pressOn(table->requestButton());
    if (table->passButton()->isVisible() && table->passButton()->enabled())
        return person.pressOn(table->passButton());
    return false;
}

// From the started application's welcome screen to the table.
bool toTable(PlayedApp &app, Person &person, int opponents)
{
    return Steps::enterToMainMenu(app, person)
        && Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace"))
        && Steps::createAgainstComputer(app, person, opponents);
}

// Plays the person's seat until the rating screen shows; false when it did not within
// the virtual (or, on the real clock, real) milliseconds.
bool playToRating(PlayedApp &app, Person &person, int ms)
{
    const qint64 start = CTimer::virtualNow();
    int actions = 0;
    // A drag moves the clock on through the same steps; the look in progress ends first.
    bool looking = false;
    app.setStepHook([&] {
        if (looking)
            return;
        looking = true;
        // The harness's record of the traffic is not the application's memory.
        app.clearLog();
        if (playOneLook(app, person))
            ++actions;
        looking = false;
    });
    // Each wait is capped in real time as well; a game takes several.
    QElapsedTimer real;
    real.start();
    bool done = false;
    while (!done && CTimer::virtualNow() - start < ms && real.elapsed() < 15 * 60 * 1000)
        done = app.waitForScreen(N::GAME_SCREEN_RATING, 60000);
    std::fprintf(
        stderr, "the bot acted %d times; the window shows %s\n", actions, qPrintable(app.currentScreen()));
    app.setStepHook({});
    return done;
}

int runGame(int argc, char **argv, int opponents)
{
    QApplication qapp(argc, argv);
    QTemporaryDir storage;
    QElapsedTimer wall;
    wall.start();
    PlayedApp app(storage.path());
    Person person(app);
    const int framesBefore = CFrameClock::instance()->frameCount();
    const qint64 virtualBefore = CTimer::virtualNow();
    if (!app.start(true))
        return 2;
    PaintCounter paints(app.view()->viewport());
    if (!toTable(app, person, opponents))
        return 2;
    const double toTableSeconds = double(wall.nsecsElapsed()) / 1e9;
    const int paintsToTable = paints.paints;
    if (!playToRating(app, person, 3600 * 1000))
        return 3;
    figure("wall_s", double(wall.nsecsElapsed()) / 1e9);
    figure("table_wall_s", double(wall.nsecsElapsed()) / 1e9 - toTableSeconds);
    figure("virtual_s", double(CTimer::virtualNow() - virtualBefore) / 1000.0);
    figure("clock_frames", double(CFrameClock::instance()->frameCount() - framesBefore));
    figure("frames_drawn", double(paints.paints));
    figure("table_frames_drawn", double(paints.paints - paintsToTable));
    app.stop();
    return 0;
}

// Runs the event loop for that many real milliseconds.
void runReal(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int runIdle(int argc, char **argv, int idleMs)
{
    QApplication qapp(argc, argv);
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    // The real clock throughout, the frame clock running as in the executable.
    CTimer::useVirtualTime(false);
    CFrameClock::instance()->start();
    Person person(app);
    if (!app.start(true) || !toTable(app, person, 1))
        return 2;
    auto *table = app.screenAs<CGameScreenGame>(N::GAME_SCREEN_GAME);
    // The person's turn after the deal: the computer opponent waits for the person.
    if (!app.runUntil(
            [&] { return table->requestButton()->isVisible() || table->passButton()->isVisible(); }, 60000))
        return 3;
    runReal(3000); // what the deal and the turn set moving comes to rest
    PaintCounter paints(app.view()->viewport());
    const int framesBefore = CFrameClock::instance()->frameCount();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runReal(idleMs);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    figure("idle_s", seconds);
    figure("cpu_pct", 100.0 * cpu / seconds);
    figure("frames_drawn_per_s", double(paints.paints) / seconds);
    figure("clock_frames_per_s", double(CFrameClock::instance()->frameCount() - framesBefore) / seconds);
    CFrameClock::instance()->stop();
    app.stop();
    return 0;
}

// ---- The parent ------------------------------------------------------------------------

struct Child
{
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
    std::map<std::string, double> figures;
};

Child runChild(const char *mode)
{
    Child result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[1]);
        execl(g_self.c_str(), g_self.c_str(), "--child", mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    struct rusage usage
    {
    };
    wait4(pid, &status, 0, &usage);
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.peakKiB = usage.ru_maxrss;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag, name;
        double value = 0;
        if (words >> tag >> name >> value && tag == "figure")
            result.figures[name] = value;
    }
    if (!result.ok)
        std::fprintf(stderr, "child %s failed (status %d)\n", mode, status);
    return result;
}

double g_bareSeconds = 0;
long g_bareKiB = 0;

// Runs the child once per iteration; the process's wall time is the iteration's time, its
// figures and peak resident set the counters (the mean and the largest, respectively).
void runMode(benchmark::State &state, const char *mode, bool bare = false)
{
    double total = 0;
    long peak = 0;
    std::map<std::string, double> sums;
    for (auto _ : state) {
        const Child child = runChild(mode);
        if (!child.ok) {
            state.SkipWithError("child failed");
            return;
        }
        state.SetIterationTime(child.seconds);
        total += child.seconds;
        peak = std::max(peak, child.peakKiB);
        for (const auto &[name, value] : child.figures)
            sums[name] += value;
    }
    const double n = double(state.iterations());
    const double mean = total / n;
    if (bare) {
        g_bareSeconds = mean;
        g_bareKiB = peak;
    } else if (g_bareSeconds > 0) {
        state.counters["x_bare_time"] = mean / g_bareSeconds;
        state.counters["x_bare_peak"] = double(peak) / double(g_bareKiB);
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    if (std::strcmp(mode, "four-seats") == 0)
        state.counters["peak_target_MiB"] = 150;
    for (const auto &[name, sum] : sums)
        state.counters[name] = sum / n;
}

void BM_BareQtWindow(benchmark::State &state)
{
    runMode(state, "bare", true);
}

void BM_StartupToEnterVisible(benchmark::State &state, const char *mode)
{
    runMode(state, mode);
}

void BM_WholeTwoSeatGame(benchmark::State &state)
{
    runMode(state, "game");
}

void BM_FourSeatTablePeak(benchmark::State &state)
{
    runMode(state, "four-seats");
}

void BM_IdleTableCpu(benchmark::State &state)
{
    runMode(state, "idle");
}

} // namespace

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToEnterVisible, work_virtual_time, "welcome-virtual")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToEnterVisible, real_clock, "welcome-real")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeTwoSeatGame)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourSeatTablePeak)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTableCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int childArgc = 1;
        const std::string mode = argv[2];
        if (mode == "bare")
            return runBare(childArgc, argv);
        if (mode == "welcome-virtual" || mode == "welcome-real")
            return runWelcome(childArgc, argv, mode == "welcome-virtual");
        if (mode == "game")
            return runGame(childArgc, argv, 1);
        if (mode == "four-seats")
            return runGame(childArgc, argv, 3);
        if (mode == "idle")
            return runIdle(childArgc, argv, 5000);
        return 64;
    }
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    g_self = n > 0 ? std::string(buf, size_t(n))
                   : QDir(QString::fromLocal8Bit(argv[0])).absolutePath().toStdString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
