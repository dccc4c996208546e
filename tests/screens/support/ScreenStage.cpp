/*
 * Puts screens on a stage with the real package, fake audio and virtual time, and holds the
 * package start-up and language switch that other stages share. The stage boots the package before
 * anything is shown. Clicks then reach the scene as pointer events, and the sounds they cause are
 * read from the audio channels.
 */
#include "ScreenStage.h"

#include "CAvatarImageFactory.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CTimer.h"
#include "LANG.h"
#include "MainStage.h"

#include <QCoreApplication>
#include <QGraphicsItem>

namespace ScreenPackage {

void boot()
{
    if (!MainStage::ready())
        qFatal("the resource package did not load");
}

void useLanguage(const QString &langID)
{
    // The old table is emptied and the language set before the texts are stored, so no text of the
    // previous language stays behind.
    LANG::clear();
    LANG::setLangID(langID);
    LANG::storeSplashTexts();
    LANG::storeBuiltInTexts();
    // The placeholder picture holds words, so it follows the language as at start-up.
    if (MainStage::ready())
        CAvatarImageFactory::setNoImage(
            CMain::resourceClass(CResourceNames::localized(CResourceNames::NO_AVATAR, langID)).newImage());
}

} // namespace ScreenPackage

ScreenStage::ScreenStage()
{
    ScreenPackage::boot();
    CTimer::useVirtualTime(true);
    // The pointer is parked so that a screen does not start out hovered.
    parkPointer();
}

ScreenStage::~ScreenStage()
{
    // Items go with the scene; widgets may have timers or sounds under way.
    CTimer::advanceVirtualTime(1000);
    // Deferred deletions are delivered by hand, since no event loop may run between tests, and
    // before the clock goes back to real time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}

void ScreenStage::click(const QPointF &p)
{
    // The move comes first so that the item under the point is hovered when the press arrives, as
    // with a real mouse.
    move(p);
    press(p);
    release(p);
}

void ScreenStage::show(QGraphicsItem *item)
{
    // An item already in a scene is not added again, so show() can also bring back a hidden
    // screen.
    if (!item->scene())
        scene.addItem(item);
    item->setVisible(true);
}

QStringList ScreenStage::sounds() const
{
    QStringList names;
    // Channels that no longer exist are skipped, so the list can be shorter than the number of
    // sounds asked for.
    for (const auto &channel : audio.channels)
        if (channel)
            names << channel->sound().source();
    return names;
}

QImage renderScreens(DesignStage &stage, qreal scale)
{
    return stage.render(scale, Qt::black, DesignStage::SMOOTH | QPainter::TextAntialiasing);
}

QImage ScreenStage::render(qreal scale)
{
    return renderScreens(*this, scale);
}
