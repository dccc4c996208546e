/*
 * Fills the table of factories and callbacks through which the shell creates and drives objects
 * from the libraries above it. Apart from the avatar encoder, which is installed at once, the
 * lambdas here create nothing until the shell calls them.
 */
#include "CApplicationServices.h"

#include "CAvatarEncoder.h"
#include "CEngineBackside.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelWebProxy.h"
#include "CFPSCounter.h"
#include "CPreloader.h"
#include "CTablePictures.h"

#include <QPointer>

CMain::Services CApplicationServices::create()
{
    // Static, so the lambdas share it without a capture. The QPointer turns null when the meter is
    // destroyed, and frameRate then gives 1 instead of reading a dead object.
    static QPointer<CFPSCounter> meter;
    // The web server takes an avatar as its picture; the transports handle no pictures.
    CEngineServerModelWebProxy::setAvatarEncoder(&CAvatarEncoder::encodeAvatar);
    CMain::Services services;
    services.createBackside = [] { return new CEngineBackside(); };
    services.createBacksideInstance = [] { return CEngineBackside::createInstance(); };
    services.createFrontage = [](QGraphicsItem *container) { return new CEngineFrontage(container); };
    services.createFrontageInstance
        = [](QGraphicsItem *container) { return CEngineFrontage::createInstance(container); };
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
    // The cast is unchecked: the item must be one that createPreloader made. Alpha and mode are
    // set before visibility, so the spinner appears with its new look.
    services.setPreloader = [](QGraphicsObject *item, bool visible, bool transparent, double alpha) {
        auto *spinner = static_cast<CPreloader *>(item);
        spinner->setTransparentAlpha(alpha);
        spinner->setTransparent(transparent);
        spinner->setVisible(visible);
    };
    CTablePictures::bindTo(services);
    return services;
}
