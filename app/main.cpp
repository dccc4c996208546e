// The kestrum executable: the window over the 800 x 450 design space and the main object.
#include "CApplication.h"
#include "CAvatarView.h"
#include "CEngineBackside.h"
#include "CEngineFrontage.h"
#include "CFPSCounter.h"
#include "CFrameClock.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"
#include "CGameView.h"
#include "CMain.h"
#include "CPreloader.h"

#include <QGraphicsScene>
#include <QPointer>

namespace {

// The parts of the start-up that live in the libraries above the shell.
CMain::Services applicationServices()
{
    static QPointer<CFPSCounter> meter;
    CMain::Services services;
    services.createBackside = [] { return new CEngineBackside(); };
    services.createBacksideInstance = [] { return CEngineBackside::createInstance(); };
    services.createFrontage = [](QGraphicsItem *container) { return new CEngineFrontage(container); };
    services.createFrontageInstance = [](QGraphicsItem *container) {
        return CEngineFrontage::createInstance(container);
    };
    services.createFrameRateMeter = [](QGraphicsItem *parent) {
        meter = new CFPSCounter(parent);
        return meter.data();
    };
    services.frameRate = [] { return meter ? meter->frameRate() : 1; };
    services.createPreloader = [](QGraphicsItem *parent, const QImage &picture) {
        auto *spinner = new CPreloader(true, parent);
        spinner->setBitmapData(picture);
        return spinner;
    };
    services.setPreloader = [](QGraphicsObject *item, bool visible, bool transparent, double alpha) {
        auto *spinner = static_cast<CPreloader *>(item);
        spinner->setTransparentAlpha(alpha);
        spinner->setTransparent(transparent);
        spinner->setVisible(visible);
    };
    // The pictures every avatar, card and shuffling view shares.
    services.setAvatarBitmap = [](int kind, const QImage &picture) { CAvatarView::setBitmapData(kind, picture); };
    services.setCardImage = [](int rank, int suit, const QImage &picture) {
        CGamePlayingCardView::setCardImage(rank, suit, picture);
    };
    services.addCardBackside = [](const QImage &picture) { CGamePlayingCardView::addCardBackside(picture); };
    services.addShufflingFrame = [](const QImage &picture) { CGamePackShufflingView::frames().append(picture); };
    return services;
}

} // namespace

int main(int argc, char **argv)
{
    // Without TZ, glibc reads /etc/localtime again for every local time it converts; the
    // records write local date texts on every poll. Naming the file once lets it cache.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    CApplication app(argc, argv);
    CApplication::setOrganizationName(QStringLiteral("Kestrum"));
    CApplication::setApplicationName(QStringLiteral("Kestrum"));
    CApplication::setApplicationVersion(CMain::fullVersion());

    CMain::setServices(applicationServices());

    QGraphicsScene scene(0, 0, CMain::WIDTH, CMain::HEIGHT);
    CGameView view(&scene);
    auto *main = new CMain();
    scene.addItem(main);
    QObject::connect(CFrameClock::instance(), &CFrameClock::frame, main, &CMain::frame);
    CFrameClock::instance()->start();
    view.show();
    return app.exec();
}
