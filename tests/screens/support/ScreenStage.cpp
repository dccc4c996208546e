#include "ScreenStage.h"

#include "CAvatarImageFactory.h"
#include "CAvatarView.h"
#include "CCookie.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayingCardView.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CResourcePackage.h"
#include "CTimer.h"
#include "LANG.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace ScreenPackage {

namespace {
    struct Booted
    {
        QTemporaryDir storage;
        QGraphicsScene scene{ 0, 0, 800, 450 };
        CMain *main = nullptr;
        bool initialised = false;
    };

    Booted *booted = nullptr;
} // namespace

void boot()
{
    if (booted)
        return;
    booted = new Booted;
    CCookie::setDirectory(booted->storage.path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CMain::Services services;
    services.resourcePath = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");
    services.storagePath = booted->storage.path() + QStringLiteral("/storage");
    // The shared pictures of the views, bound as the application binds them.
    services.setAvatarBitmap
        = [](int kind, const QImage &picture) { CAvatarView::setBitmapData(kind, picture); };
    services.setCardImage = [](int rank, int suit, const QImage &picture) {
        CGamePlayingCardView::setCardImage(rank, suit, picture);
    };
    services.addCardBackside = [](const QImage &picture) { CGamePlayingCardView::addCardBackside(picture); };
    services.addShufflingFrame
        = [](const QImage &picture) { CGamePackShufflingView::frames().append(picture); };
    CMain::setServices(services);
    CMain::setExitHook([](int) {});

    const bool wasVirtual = CTimer::virtualTime();
    CTimer::useVirtualTime(true);
    booted->main = new CMain();
    QObject::connect(booted->main, &CMain::initialised, [] { booted->initialised = true; });
    booted->scene.addItem(booted->main);
    QElapsedTimer real;
    real.start();
    while (!booted->initialised && real.elapsed() < 20000) {
        QCoreApplication::processEvents();
        CTimer::advanceVirtualTime(50);
    }
    CTimer::useVirtualTime(wasVirtual);
    if (!booted->initialised)
        qFatal("the resource package did not load");
}

void useLanguage(const QString &langID)
{
    LANG::clear();
    LANG::setLangID(langID);
    LANG::storeSplashTexts();
    LANG::storeBuiltInTexts();
    // The placeholder picture holds words, so it follows the language as at start-up.
    if (booted && booted->initialised)
        CAvatarImageFactory::setNoImage(
            CMain::resourceClass(CResourceNames::localized(CResourceNames::NO_AVATAR, langID)).newImage());
}

} // namespace ScreenPackage

ScreenStage::ScreenStage()
{
    ScreenPackage::boot();
    CTimer::useVirtualTime(true);
    scene.setSceneRect(0, 0, 800, 450);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(800, 450);
    view.show();
    QTest::mouseMove(view.viewport(), QPoint(799, 449));
}

ScreenStage::~ScreenStage()
{
    // Items go with the scene; widgets may have timers or sounds under way.
    CTimer::advanceVirtualTime(1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}

QPoint ScreenStage::at(const QPointF &scenePos) const
{
    return view.mapFromScene(scenePos);
}

void ScreenStage::press(const QPointF &p)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(p));
}

void ScreenStage::release(const QPointF &p)
{
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(p));
}

void ScreenStage::click(const QPointF &p)
{
    move(p);
    press(p);
    release(p);
}

void ScreenStage::move(const QPointF &p)
{
    QTest::mouseMove(view.viewport(), at(p));
}

void ScreenStage::wheel(const QPointF &p, int delta)
{
    const QPoint pos = at(p);
    QWheelEvent event(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

void ScreenStage::show(QGraphicsItem *item)
{
    if (!item->scene())
        scene.addItem(item);
    item->setVisible(true);
}

QStringList ScreenStage::sounds() const
{
    QStringList names;
    for (const auto &channel : audio.channels)
        if (channel)
            names << channel->sound().source();
    return names;
}

QImage renderDesign(QGraphicsScene &scene, qreal scale)
{
    QImage image(qRound(800 * scale), qRound(450 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, 800, 450));
    return image;
}

QImage ScreenStage::render(qreal scale)
{
    return renderDesign(scene, scale);
}
