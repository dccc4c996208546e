#pragma once

#include <QObject>

class CClientContext;

// Ads: loading the interstitial and the rewarded video when the ad network has started,
// retrying failed loads, paying the video's reward and offering it from the profile.
class CAdsArea : public QObject
{
    Q_OBJECT
public:
    explicit CAdsArea(CClientContext &context, QObject *parent = nullptr);

    void onAdMobChangeEvent();
    // The profile's balance button: the top-up page when the server named one, else the offer.
    void onBalance();
    void onAdsOfferChangeEvent();

    bool interstitialReady() const { return _adsIReady; }
    bool rewardedVideoReady() const { return _adsRVReady; }
    // Shows the interstitial on the way out; the program ends when it has closed.
    void showInterstitial();

signals:
    void interstitialClosed();

private:
    CClientContext &_ctx;
    bool _adsIReady = false;
    bool _adsRVReady = false;
};
