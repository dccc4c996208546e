#include "PackageStage.h"

#include "ScreenStage.h"

#include "CCookie.h"
#include "CFrameClock.h"
#include "CMain.h"
#include "CResourcePackage.h"
#include "CTimer.h"
#include "LANG.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString packagePath()
{
    return QStringLiteral(KESTRUM_OUTPUT_DIR) + QStringLiteral("/resources.bin");
}

} // namespace

PackageStage::PackageStage(const QString &langID)
    : scene(0, 0, CMain::WIDTH, CMain::HEIGHT)
{
    ScreenPackage::boot();
    CTimer::useVirtualTime(true);
    CMain::setSoundMute(false);
    useLanguage(langID);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFixedSize(CMain::WIDTH, CMain::HEIGHT);
    view.setSceneRect(0, 0, CMain::WIDTH, CMain::HEIGHT);
    view.show();
    QApplication::setActiveWindow(&view);
}

PackageStage::~PackageStage()
{
    scene.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}

bool PackageStage::available()
{
    if (!QFile::exists(packagePath()))
        return false;
    ScreenPackage::boot();
    return CResourcePackage::isLoaded();
}

void PackageStage::useLanguage(const QString &langID)
{
    ScreenPackage::useLanguage(langID);
}

void PackageStage::press(QPointF scenePos)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(scenePos));
}

void PackageStage::release(QPointF scenePos)
{
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(scenePos));
}

void PackageStage::click(QPointF scenePos)
{
    press(scenePos);
    release(scenePos);
    advance(200);
}

void PackageStage::key(int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&scene, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&scene, &release);
}

void PackageStage::type(const QString &text)
{
    for (QChar c : text)
        key(0, QString(c));
}

void PackageStage::advance(qint64 ms)
{
    CTimer::advanceVirtualTime(ms);
}

void PackageStage::frames(int count)
{
    for (int i = 0; i < count; ++i)
        CFrameClock::instance()->step();
}

QStringList PackageStage::sounds() const
{
    QStringList names;
    for (qsizetype i = _soundsForgotten; i < audio.channels.size(); ++i) {
        if (CFakeAudioChannel *channel = audio.channels[i].data())
            names << channel->sound().source();
        else
            names << QStringLiteral("?");
    }
    return names;
}

int PackageStage::soundCount(const QString &name) const
{
    return int(sounds().count(name));
}

void PackageStage::forgetSounds()
{
    _soundsForgotten = audio.channels.size();
}

QImage PackageStage::packaged(const QString &name)
{
    return CResourcePackage::image(name);
}

QImage PackageStage::render(int scale)
{
    return renderDesign(scene, scale);
}

bool samePicture(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
