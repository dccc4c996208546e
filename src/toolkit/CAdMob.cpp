/*
 * Runs banners, interstitials and rewarded videos through the wrapper and keeps a state record for
 * each. A request for an interstitial or a rewarded video notes what is wanted in the flags load
 * and show, then makes the first call that is possible. The wrapper's events enter at onAdEvent(),
 * which numbers them and passes them to the handler of their ad kind; the handler updates the
 * record and makes the next wanted call. Outcomes leave through report(). Until INIT_OK arrives,
 * unit requests are dropped rather than queued, so init() has to succeed first.
 */
#include "CAdMob.h"

#include "CAdSettings.h"

namespace {
// An empty identifier means that the caller names none, and the stored one stays in force.
bool given(const QString &id)
{
    return !id.isEmpty();
}
} // namespace

// The settings are read once, here, so a later change to them does not reach an existing
// controller. The network is not initialised until init() is called.
CAdMob::CAdMob(const QString &idApp, QObject *parent)
    : QObject(parent)
    , _idApp(given(idApp) ? idApp : CAdSettings::appID())
{
    _banner.id = CAdSettings::bannerID();
    _interstitial.id = CAdSettings::interstitialID();
    _rewardedVideo.id = CAdSettings::rewardedVideoID();
    // Without the extension the controller stays without a wrapper and silent.
    _admob = AdMob::create();
    if (_admob)
        connect(_admob.get(), &AdMob::adEvent, this, &CAdMob::onAdEvent);
}

CAdMob::~CAdMob() = default;

QVariantMap CAdMob::statusBanner() const
{
    return { { QStringLiteral("id"), _banner.id }, { QStringLiteral("showed"), _banner.showed },
        { QStringLiteral("left_app"), _banner.left_app }, { QStringLiteral("opened"), _banner.opened },
        { QStringLiteral("closed"), _banner.closed }, { QStringLiteral("size"), _banner.size },
        { QStringLiteral("halign"), _banner.halign }, { QStringLiteral("valign"), _banner.valign } };
}

// The flags load and show are left out: they are wishes still pending, not outcomes.
QVariantMap CAdMob::statusInterstitial() const
{
    const Ad &a = _interstitial;
    return { { QStringLiteral("id"), a.id }, { QStringLiteral("inited"), a.inited },
        { QStringLiteral("loaded"), a.loaded }, { QStringLiteral("left_app"), a.left_app },
        { QStringLiteral("opened"), a.opened }, { QStringLiteral("closed"), a.closed } };
}

QVariantMap CAdMob::statusRewardedVideo() const
{
    const Ad &a = _rewardedVideo;
    return { { QStringLiteral("id"), a.id }, { QStringLiteral("inited"), a.inited },
        { QStringLiteral("loaded"), a.loaded }, { QStringLiteral("left_app"), a.left_app },
        { QStringLiteral("opened"), a.opened }, { QStringLiteral("closed"), a.closed },
        { QStringLiteral("started"), a.started }, { QStringLiteral("completed"), a.completed } };
}

// Both fields are set before the signal because changed() has no arguments and its slots read them
// from here. A slot that causes another report finds them overwritten when that call returns.
void CAdMob::report(int eventID, const QVariant &payload)
{
    data = payload;
    _eventID = eventID;
    emit changed();
}

// Used for failures that arrive as events. Those reported right after a refused call go straight
// to report() with no payload, so a listener must cope with a FAIL code without a message.
void CAdMob::reportFailure(int eventID, const QVariant &level)
{
    report(eventID, QVariantMap{ { QStringLiteral("message"), level } });
}

// Network ---------------------------------------------------------------------------

void CAdMob::init(const QString &idApp)
{
    // The identifier is remembered even when no call can be made, so a later init() may omit it.
    // _inited does not change here but when the answering event arrives.
    if (given(idApp))
        _idApp = idApp;
    // Without a wrapper the call fails inside and is dropped; a failing extension call
    // comes back from the wrapper as INIT_FAIL before init returns.
    if (given(_idApp) && _admob)
        _admob->init(_idApp);
}

void CAdMob::onAdEvent(const AdEvent &event)
{
    // The order of AdEvent::types() must match the EVENT_ constants: index 8 gives code 9,
    // EVENT_INTERSTITIAL_LOADED_OK, which the ranges below send to onInterstitialEvent(). An
    // unknown type has index -1 and so code 0, which no case or range takes.
    const int code = int(AdEvent::types().indexOf(event.type())) + 1;
    switch (code) {
    case EVENT_INIT_OK:
        _inited = true;
        report(EVENT_INIT_OK);
        return;
    case EVENT_INIT_FAIL:
        _inited = false;
        reportFailure(EVENT_INIT_FAIL, event.data);
        return;
    case EVENT_SET_VOLUME_FAIL:
        // The controller offers no volume operation: nothing to report.
        return;
    default:
        break;
    }
    if (code >= EVENT_BANNER_SHOW_OK && code <= EVENT_BANNER_CLOSED)
        onBannerEvent(code, event);
    else if (code >= EVENT_INTERSTITIAL_LEFT_APP && code <= EVENT_INTERSTITIAL_INIT_OK)
        onInterstitialEvent(code, event);
    else if (code >= EVENT_REWARDEDVIDEO_REWARDED && code <= EVENT_REWARDEDVIDEO_INIT_OK)
        onRewardedVideoEvent(code, event);
}

// Banner ----------------------------------------------------------------------------

void CAdMob::showBanner(const QString &id, int size, int halign, int valign)
{
    if (given(id))
        _banner.id = id;
    // A default of 0 means "keep the last value" for the size and both alignments. On a new
    // controller, a call with size 0, halign 9 and valign 0 therefore asks for size 5, halign 9
    // and valign 12.
    if (size != BANNER_SIZE_DEFAULT)
        _banner.size = size;
    if (halign != BANNER_HALIGN_DEFAULT)
        _banner.halign = halign;
    if (valign != BANNER_VALIGN_DEFAULT)
        _banner.valign = valign;
    // The choices above are kept even when the call stops here, but the banner is not shown by
    // itself later: the caller has to ask again.
    if (!_inited || !given(_banner.id) || !_admob)
        return;
    if (!_admob->showBanner(_banner.id, _banner.size, _banner.halign, _banner.valign).ok())
        report(EVENT_BANNER_SHOW_FAIL);
}

void CAdMob::hideBanner()
{
    // The record changes only after the extension has accepted the call. No notice is sent, and
    // the identifier and placement stay for the next showBanner().
    if (!_admob || !_admob->hideBanner().ok())
        return;
    _banner.showed = false;
    _banner.clearProgress();
}

void CAdMob::onBannerEvent(int code, const AdEvent &event)
{
    switch (code) {
    case EVENT_BANNER_SHOW_OK:
        _banner.showed = true;
        report(code);
        break;
    case EVENT_BANNER_SHOW_FAIL:
        _banner.showed = false;
        reportFailure(code, event.data);
        break;
    case EVENT_BANNER_OPENED:
        _banner.opened = true;
        report(code);
        break;
    case EVENT_BANNER_CLOSED:
        _banner.closed = true;
        _banner.showed = false;
        report(code);
        break;
    case EVENT_BANNER_LEFT_APP:
        _banner.left_app = true;
        report(code);
        break;
    }
}

// Interstitial ----------------------------------------------------------------------

void CAdMob::initInterstitial(const QString &id)
{
    // _inited becomes true only through an event of the wrapper, so past this test _admob is not
    // null. The other unit requests rely on the same rule.
    if (!_inited)
        return;
    if (given(id))
        _interstitial.id = id;
    // Returning before the resets below keeps the loaded flag and progress of a unit that is
    // already initialised.
    if (_interstitial.inited)
        return;
    _interstitial.loaded = false;
    _interstitial.clearProgress();
    if (!_admob->initInterstitial(_interstitial.id).ok())
        report(EVENT_INTERSTITIAL_INIT_FAIL);
}

void CAdMob::loadInterstitial(const QString &id)
{
    if (!_inited)
        return;
    Ad &a = _interstitial;
    if (!a.inited) {
        // The wish is noted before the call, and INIT_OK then starts the load.
        a.load = true;
        initInterstitial(id);
    } else if (given(id) && id != a.id) {
        // Another unit is initialised afresh and then loaded.
        a.inited = false;
        a.load = true;
        initInterstitial(id);
    } else if (!a.load) {
        // load stays set until the load succeeds or fails, so repeated requests in between start
        // no second one.
        a.load = true;
        a.loaded = false;
        a.clearProgress();
        askLoadInterstitial();
    }
}

void CAdMob::showInterstitial(const QString &id)
{
    if (!_inited)
        return;
    Ad &a = _interstitial;
    if (!a.inited) {
        // With both flags set the chain runs by itself: INIT_OK starts the load, LOADED_OK starts
        // the show and OPENED clears show.
        a.load = true;
        a.show = true;
        initInterstitial(id);
    } else if (given(id) && id != a.id) {
        // Without this, initInterstitial() would take its early return and the new unit would not
        // be initialised.
        a.inited = false;
        a.load = true;
        a.show = true;
        initInterstitial(id);
    } else if (!a.loaded) {
        // If a load is already under way, the call below does nothing more, and LOADED_OK finds
        // show set and shows the ad.
        a.show = true;
        loadInterstitial();
    } else {
        a.show = true;
        // Progress left from an earlier showing would otherwise be read as belonging to this one.
        a.clearProgress();
        askShowInterstitial();
    }
}

void CAdMob::askLoadInterstitial()
{
    if (_admob->loadInterstitial().ok())
        return;
    // No load is under way after a failed call: a later load must be able to start.
    _interstitial.load = false;
    report(EVENT_INTERSTITIAL_LOAD_FAIL);
}

void CAdMob::askShowInterstitial()
{
    if (_admob->showInterstitial().ok())
        return;
    // The show was refused: it must not pop up by itself after some later load.
    _interstitial.show = false;
    // The EVENT_ constants have no code for a refused show, so it shares the one for a failed
    // load.
    report(EVENT_INTERSTITIAL_LOAD_FAIL);
}

void CAdMob::onInterstitialEvent(int code, const AdEvent &event)
{
    Ad &a = _interstitial;
    switch (code) {
    case EVENT_INTERSTITIAL_INIT_OK:
        a.inited = true;
        if (a.load)
            askLoadInterstitial();
        report(code);
        break;
    case EVENT_INTERSTITIAL_INIT_FAIL:
        a.inited = false;
        reportFailure(code, event.data);
        break;
    case EVENT_INTERSTITIAL_LOADED_OK:
        a.loaded = true;
        a.load = false;
        if (a.show)
            askShowInterstitial();
        report(code);
        break;
    case EVENT_INTERSTITIAL_LOAD_FAIL:
        a.loaded = false;
        a.load = false;
        reportFailure(code, event.data);
        break;
    case EVENT_INTERSTITIAL_OPENED:
        a.opened = true;
        // The wish is fulfilled; left set, it would make the next load show its ad unasked.
        a.show = false;
        report(code);
        break;
    case EVENT_INTERSTITIAL_CLOSED:
        a.closed = true;
        report(code);
        break;
    case EVENT_INTERSTITIAL_LEFT_APP:
        a.left_app = true;
        report(code);
        break;
    }
}

// Rewarded video: its unit is named at load time, so a new identifier needs no new
// initialisation ------------------------------------------------------------------------

void CAdMob::initRewardedVideo(const QString &id)
{
    if (!_inited)
        return;
    Ad &v = _rewardedVideo;
    // The identifier is only stored here; it goes to the extension with the load call.
    if (given(id))
        v.id = id;
    if (v.inited)
        return;
    v.loaded = false;
    v.clearProgress();
    if (!_admob->initRewardedVideo().ok())
        report(EVENT_REWARDEDVIDEO_INIT_FAIL);
}

void CAdMob::loadRewardedVideo(const QString &id)
{
    if (!_inited)
        return;
    Ad &v = _rewardedVideo;
    if (given(id))
        v.id = id;
    if (!v.inited) {
        v.load = true;
        initRewardedVideo();
    } else if (!v.load) {
        // As with the interstitial, load blocks a second request until the first has ended.
        v.load = true;
        v.loaded = false;
        v.clearProgress();
        askLoadRewardedVideo();
    }
}

void CAdMob::showRewardedVideo(const QString &id)
{
    if (!_inited)
        return;
    Ad &v = _rewardedVideo;
    if (!v.inited) {
        v.load = true;
        v.show = true;
        initRewardedVideo(id);
    } else if ((given(id) && id != v.id) || !v.loaded) {
        // The identifiers are compared before loadRewardedVideo() stores the new one. With "A"
        // loaded, a request for "B" loads "B" first and LOADED_OK then shows it.
        v.show = true;
        loadRewardedVideo(id);
    } else {
        v.show = true;
        v.clearProgress();
        askShowRewardedVideo();
    }
}

void CAdMob::askLoadRewardedVideo()
{
    if (_admob->loadRewardedVideo(_rewardedVideo.id).ok())
        return;
    // Left set, load would make loadRewardedVideo() ignore later requests for an initialised
    // video.
    _rewardedVideo.load = false;
    report(EVENT_REWARDEDVIDEO_LOAD_FAIL);
}

void CAdMob::askShowRewardedVideo()
{
    if (_admob->showRewardedVideo().ok())
        return;
    _rewardedVideo.show = false;
    report(EVENT_REWARDEDVIDEO_LOAD_FAIL);
}

void CAdMob::onRewardedVideoEvent(int code, const AdEvent &event)
{
    Ad &v = _rewardedVideo;
    switch (code) {
    case EVENT_REWARDEDVIDEO_INIT_OK:
        v.inited = true;
        // Only now can a load wished for before initialisation start.
        if (v.load)
            askLoadRewardedVideo();
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_INIT_FAIL:
        v.inited = false;
        reportFailure(code, event.data);
        break;
    case EVENT_REWARDEDVIDEO_LOADED_OK:
        v.loaded = true;
        v.load = false;
        if (v.show)
            askShowRewardedVideo();
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_LOAD_FAIL:
        v.loaded = false;
        v.load = false;
        reportFailure(code, event.data);
        break;
    case EVENT_REWARDEDVIDEO_OPENED:
        v.opened = true;
        v.show = false;
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_CLOSED:
        v.closed = true;
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_LEFT_APP:
        v.left_app = true;
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_STARTED:
        v.started = true;
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_COMPLETED:
        v.completed = true;
        report(code);
        break;
    case EVENT_REWARDEDVIDEO_REWARDED:
        // The reward goes out as it came, not wrapped as a message, and leaves the record
        // unchanged.
        report(code, event.data);
        break;
    }
}
