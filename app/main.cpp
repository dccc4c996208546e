// The kestrum executable: the window over the 800 x 450 design space and the main object.
#include "CApplication.h"
#include "CApplicationServices.h"
#include "CFrameClock.h"
#include "CGameView.h"
#include "CMain.h"

#include <QGraphicsScene>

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

    CMain::setServices(CApplicationServices::create());

    QGraphicsScene scene(0, 0, CMain::WIDTH, CMain::HEIGHT);
    CGameView view(&scene);
    auto *main = new CMain();
    scene.addItem(main);
    QObject::connect(CFrameClock::instance(), &CFrameClock::frame, main, &CMain::frame);
    CFrameClock::instance()->start();
    view.show();
    return app.exec();
}
