/*
 * Brings up one main object for the whole test process, on first demand. Both public functions go
 * through stage(), which runs start() once and keeps the outcome, a failure included. start() sets
 * the cookie folder, the services and the exit hook before it constructs the main object, then
 * drives events and virtual time until the object reports itself initialised.
 */
#include "MainStage.h"

#include "CCookie.h"
#include "CMain.h"
#include "CResourcePackage.h"
#include "CTablePictures.h"
#include "CTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QTemporaryDir>

namespace {

QString packagePath()
{
    return QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
}

struct Stage
{
    QTemporaryDir storage;
    QGraphicsScene scene{ 0, 0, 800, 450 };
    CMain *main = nullptr;
    bool initialised = false;
};

Stage *start()
{
    if (!QFile::exists(packagePath()))
        return nullptr;
    Stage *s = new Stage; // lives as long as the test program
    CCookie::setDirectory(s->storage.path());
    // Written after the folder is set, so the setting lands in this run's temporary storage.
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CMain::Services services;
    services.resourcePath = packagePath();
    services.storagePath = s->storage.path() + QStringLiteral("/storage");
    // The shared pictures of the views, bound as the application binds them.
    CTablePictures::bindTo(services);
    CMain::setServices(services);
    CMain::setExitHook([](int) {});

    // The caller's time mode is kept and put back after start-up.
    const bool wasVirtual = CTimer::virtualTime();
    CTimer::useVirtualTime(true);
    s->main = new CMain();
    QObject::connect(s->main, &CMain::initialised, [s] { s->initialised = true; });
    s->scene.addItem(s->main);
    // The start-up timer binds the shared pictures once the package is in.
    QElapsedTimer real;
    real.start();
    // Each turn delivers pending events and then moves virtual time by 50 ms. The limit is 20 s of
    // real time, so a start-up that hangs ends in ready() being false.
    while (!s->initialised && real.elapsed() < 20000) {
        QCoreApplication::processEvents();
        CTimer::advanceVirtualTime(50);
    }
    CTimer::useVirtualTime(wasVirtual);
    return s;
}

Stage *stage()
{
    static Stage *s = start();
    return s;
}

} // namespace

bool MainStage::ready()
{
    Stage *s = stage();
    return s && s->initialised && CResourcePackage::isLoaded();
}

CMain *MainStage::main()
{
    return ready() ? stage()->main : nullptr;
}
