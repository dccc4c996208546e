// Start-up of the application, measured in child processes of this benchmark:
//  - "kestrum": from process start until the engine-inited reply reaches the client
//    engine, with an empty database, in one-thread and in two-worker mode; once with
//    the start-up's own waits on a real clock, once with them skipped (virtual time), which
//    leaves the work itself;
//  - "bare": a Qt application that opens a window and quits, the baseline.
// Each row reports wall time and the child's peak resident memory; the ratios are against
// the baseline of the same run.
#include "CApplication.h"
#include "CCookie.h"
#include "CEngineBackside.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelLocal.h"
#include "CGameView.h"
#include "CMain.h"
#include "CTimer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

std::string g_self;

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 450);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

int runKestrum(int argc, char **argv, bool oneThread, bool skipWaits)
{
    CApplication app(argc, argv);
    QTemporaryDir storage;
    CCookie::setDirectory(storage.path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, oneThread);
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_ADDRESS, QStringLiteral("127.0.0.1"));
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_PORT, 0);
    CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_OUTPUT_DIR));
    CMain::Services s;
    s.createBackside = [] { return new CEngineBackside(); };
    s.createBacksideInstance = [] { return CEngineBackside::createInstance(); };
    s.createFrontage = [](QGraphicsItem *c) { return new CEngineFrontage(c); };
    s.createFrontageInstance = [](QGraphicsItem *c) { return CEngineFrontage::createInstance(c); };
    s.resourcePath = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
    s.storagePath = storage.path() + QStringLiteral("/storage");
    CMain::setServices(s);
    if (skipWaits)
        CTimer::useVirtualTime(true);

    QGraphicsScene scene(0, 0, CMain::WIDTH, CMain::HEIGHT);
    CGameView view(&scene);
    auto *main = new CMain();
    scene.addItem(main);
    view.show();
    int code = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *frontage = qobject_cast<CEngineFrontage *>(main->frontage());
        if (frontage && frontage->ready()) {
            code = 0;
            // exit, not quit: quit asks the window to close, and the ready client engine
            // answers a close with its own way out.
            QCoreApplication::exit(0);
        } else if (skipWaits) {
            CTimer::advanceVirtualTime(50);
        }
    });
    poll.start(skipWaits ? 0 : 1);
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    app.exec();
    return code;
}

// Runs this binary as a child in the given mode; returns false when it failed.
bool runChild(const char *mode, double &seconds, long &peakKiB)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(g_self.c_str(), g_self.c_str(), "--child", mode, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage
    {
    };
    wait4(pid, &status, 0, &usage);
    seconds = double(clock.nsecsElapsed()) / 1e9;
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double g_bareSeconds = 0;
long g_bareKiB = 0;

void BM_BareQtWindow(benchmark::State &state)
{
    double total = 0;
    long peak = 0;
    for (auto _ : state) {
        double s = 0;
        long kib = 0;
        if (!runChild("bare", s, kib))
            state.SkipWithError("bare child failed");
        state.SetIterationTime(s);
        total += s;
        peak = std::max(peak, kib);
    }
    g_bareSeconds = total / double(state.iterations());
    g_bareKiB = peak;
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_KestrumToEngineInited(benchmark::State &state, const char *mode)
{
    double total = 0;
    long peak = 0;
    for (auto _ : state) {
        double s = 0;
        long kib = 0;
        if (!runChild(mode, s, kib))
            state.SkipWithError("start-up child failed");
        state.SetIterationTime(s);
        total += s;
        peak = std::max(peak, kib);
    }
    const double mean = total / double(state.iterations());
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    if (g_bareSeconds > 0) {
        state.counters["x_bare_time"] = mean / g_bareSeconds;
        state.counters["x_bare_peak"] = double(peak) / double(g_bareKiB);
    }
}

} // namespace

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KestrumToEngineInited, one_thread_work, "one-thread-virtual")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KestrumToEngineInited, two_worker_work, "two-worker-virtual")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KestrumToEngineInited, one_thread_real_clock, "one-thread")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KestrumToEngineInited, two_worker_real_clock, "two-worker")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int childArgc = 1;
        const std::string mode = argv[2];
        if (mode == "bare")
            return runBare(childArgc, argv);
        const bool oneThread = mode.rfind("one-thread", 0) == 0;
        const bool skipWaits = mode.find("virtual") != std::string::npos;
        return runKestrum(childArgc, argv, oneThread, skipWaits);
    }
    g_self = QDir(QString::fromLocal8Bit(argv[0])).absolutePath().toStdString();
    if (access("/proc/self/exe", R_OK) == 0) {
        char buf[4096];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0)
            g_self.assign(buf, size_t(n));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
