/*
 * Turns the ad network's events into load requests, two ready flags and a reward request, and runs
 * the offer that leads to a video. The start-up event requests both kinds of ad; later events set
 * or clear the flags, and a failed load is requested again after ADS_RETRY_MS. The rewarded
 * video's flag is used twice: it is passed to the offer, and it is checked again when the offer is
 * answered.
 */
#include "CAdsArea.h"

#include "CAdMob.h"
#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CNavigation.h"
#include "CTimer.h"
#include "ClientTimings.h"

namespace {
// The offer quotes the daily top-up and the video's prize.
constexpr int TOP_UP = 100;
} // namespace

CAdsArea::CAdsArea(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
}

void CAdsArea::onAdMobChangeEvent()
{
    CAdMob *ads = _ctx.admob;
    switch (ads->eventID()) {
    case CAdMob::EVENT_INIT_OK:
        ads->loadInterstitial();
        ads->loadRewardedVideo();
        break;
    case CAdMob::EVENT_INTERSTITIAL_LOADED_OK:
        _adsIReady = true;
        break;
    case CAdMob::EVENT_INTERSTITIAL_LOAD_FAIL:
        _adsIReady = false;
        CTimer::singleShot(ClientTimings::ADS_RETRY_MS, this, [this] { _ctx.admob->loadInterstitial(); });
        break;
    case CAdMob::EVENT_INTERSTITIAL_CLOSED:
        emit interstitialClosed();
        break;
    case CAdMob::EVENT_REWARDEDVIDEO_LOADED_OK:
        _adsRVReady = true;
        break;
    // The flag drops as soon as the video opens, so an offer made meanwhile does not count on it;
    // the next load is requested only once the video has closed.
    case CAdMob::EVENT_REWARDEDVIDEO_OPENED:
        _adsRVReady = false;
        break;
    case CAdMob::EVENT_REWARDEDVIDEO_REWARDED:
        // The amount is the server's to decide; the network's figure is not used.
        CClientRequests::remuneration(_ctx.hid(), _ctx.userID());
        break;
    case CAdMob::EVENT_REWARDEDVIDEO_CLOSED:
        ads->loadRewardedVideo();
        break;
    case CAdMob::EVENT_REWARDEDVIDEO_LOAD_FAIL:
        _adsRVReady = false;
        CTimer::singleShot(ClientTimings::ADS_RETRY_MS, this, [this] { _ctx.admob->loadRewardedVideo(); });
        break;
    default:
        break;
    }
}

void CAdsArea::onBalance()
{
    if (CNavigation::openWebPage(CGameModel::balanceURL()))
        return;
    _ctx.display->showAdsOffer(
        TOP_UP, _ctx.auth->user().timeBalanceRemained, _adsRVReady, CClientRequests::REMUNERATION);
}

void CAdsArea::onAdsOfferChangeEvent()
{
    // The flag is tested again because the video may have opened or failed to load since the offer
    // was shown.
    _ctx.display->hideAdsOffer();
    if (_ctx.display->adsOfferEventID() == CGameEvent::EVENT_REWARDED_ADS && _adsRVReady)
        _ctx.admob->showRewardedVideo();
}

void CAdsArea::showInterstitial()
{
    _ctx.admob->showInterstitial();
}
