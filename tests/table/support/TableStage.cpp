/*
 * Starts one CMain for the whole test program and waits until its initialisation is complete. The
 * picture callbacks are installed as services first, and CMain is then driven by virtual time and
 * processed events. The first call to ready() does the work, and main() goes through it, so
 * callers need no set-up of their own.
 */
#include "TableStage.h"

#include "CAvatarView.h"
#include "CCookie.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CResourcePackage.h"
#include "CTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
QString packagePath()
{
    return QStringLiteral(KESTRUM_OUTPUT_DIR) + QStringLiteral("/resources.bin");
}

struct Stage
{
    QTemporaryDir storage;
    QGraphicsScene scene{ 0, 0, 800, 450 };
    CMain *main = nullptr;
    bool started = false;
};

Stage &stage()
{
    static Stage *s = new Stage; // lives as long as the test program
    return *s;
}
} // namespace

bool TableStage::ready()
{
    // The static keeps a failure as well as a success, so start() runs only once.
    static const bool ok = start();
    return ok;
}

CMain *TableStage::main()
{
    return ready() ? stage().main : nullptr;
}

bool TableStage::start()
{
    if (!QFile::exists(packagePath()))
        return false;
    Stage &s = stage();
    CCookie::setDirectory(s.storage.path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CMain::Services services;
    services.resourcePath = packagePath();
    services.storagePath = s.storage.path() + QStringLiteral("/storage");
    // The shared pictures of the views, bound as the application binds them.
    services.setAvatarBitmap
        = [](int kind, const QImage &picture) { CAvatarView::setBitmapData(kind, picture); };
    services.setCardImage = [](int rank, int suit, const QImage &picture) {
        CGamePlayingCardView::setCardImage(rank, suit, picture);
    };
    services.addCardBackside = [](const QImage &picture) { CGamePlayingCardView::addCardBackside(picture); };
    services.addShufflingFrame
        = [](const QImage &picture) { CGamePackShufflingView::frames().append(picture); };
    // Set before CMain is constructed, so the paths and callbacks are in place when it starts.
    CMain::setServices(services);

    const bool wasVirtual = CTimer::virtualTime();
    CTimer::useVirtualTime(true);
    s.main = new CMain();
    s.scene.addItem(s.main);
    // The limit is measured in real time because the loop itself pushes virtual time on by 100 ms
    // a pass, however little work has been done.
    QElapsedTimer real;
    real.start();
    while (s.main->initCount() != CMain::INIT_ALL && real.elapsed() < 20000) {
        CTimer::advanceVirtualTime(100);
        QCoreApplication::processEvents();
    }
    // The start-up timer binds the shared pictures once every condition holds.
    CTimer::advanceVirtualTime(CMain::INIT_TIMER_INTERVAL);
    // Puts back the caller's clock mode, since this may run in the middle of a test's set-up.
    CTimer::useVirtualTime(wasVirtual);
    s.started = CResourcePackage::isLoaded() && s.main->initCount() == CMain::INIT_ALL;
    return s.started;
}
