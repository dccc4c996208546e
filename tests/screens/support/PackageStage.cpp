/*
 * Drives screens and dialogs over the real resource package, with a fake audio backend and a
 * virtual clock. The constructor starts the package before it sets the language, input then goes
 * to the scene, and sounds() reads back the channels the backend has gathered. Time is moved on by
 * advance(), which click() also calls.
 */
#include "PackageStage.h"

#include "ScreenStage.h"

#include "CMain.h"
#include "CResourcePackage.h"
#include "CTimer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

PackageStage::PackageStage(const QString &langID)
{
    ScreenPackage::boot();
    CTimer::useVirtualTime(true);
    CMain::setSoundMute(false);
    useLanguage(langID);
    QApplication::setActiveWindow(&view);
}

PackageStage::~PackageStage()
{
    // The items go while the audio member and virtual time are still there, and deletions they
    // postponed are carried out before real time returns.
    scene.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}

bool PackageStage::available()
{
    // The file is looked for first because boot() ends the program when the package does not load,
    // which would leave no chance to skip.
    if (!QFile::exists(QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin")))
        return false;
    ScreenPackage::boot();
    return CResourcePackage::isLoaded();
}

void PackageStage::useLanguage(const QString &langID)
{
    ScreenPackage::useLanguage(langID);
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
    // Each character travels as the event's text with key code 0, so code that looks at key codes
    // sees none.
    for (QChar c : text)
        key(0, QString(c));
}

void PackageStage::advance(qint64 ms)
{
    CTimer::advanceVirtualTime(ms);
}

void PackageStage::frames(int count)
{
    stepFrames(count);
}

QStringList PackageStage::sounds() const
{
    QStringList names;
    // A channel already gone gives "?", so the count stays right. With 3 channels at
    // forgetSounds() and 1 added later, the loop starts at index 3 and gives one name.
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
    return renderScreens(*this, scale);
}

bool samePicture(const QImage &a, const QImage &b)
{
    // A null picture matches only another null one. The others are brought to one format first, so
    // a different pixel storage alone does not make them differ.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
