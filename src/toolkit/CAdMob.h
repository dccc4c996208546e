#pragma once

#include "AdMob.h"

#include <QObject>
#include <QVariant>
#include <memory>

// The ad controller: a banner, an interstitial and a rewarded video over the ad
// extension. It chains the network's steps (network, unit initialisation, load, show) so
// that a caller may ask for a later step at once, and reports every outcome through
// eventID, data and one changed() notice. Without the extension nothing it is asked
// reaches a network and nothing is ever reported.
class CAdMob : public QObject
{
    Q_OBJECT
public:
    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_INIT_OK = 1;
    static constexpr int EVENT_INIT_FAIL = 2;
    static constexpr int EVENT_BANNER_SHOW_OK = 3;
    static constexpr int EVENT_BANNER_SHOW_FAIL = 4;
    static constexpr int EVENT_BANNER_LEFT_APP = 5;
    static constexpr int EVENT_BANNER_OPENED = 6;
    static constexpr int EVENT_BANNER_CLOSED = 7;
    static constexpr int EVENT_INTERSTITIAL_LEFT_APP = 8;
    static constexpr int EVENT_INTERSTITIAL_LOADED_OK = 9;
    static constexpr int EVENT_INTERSTITIAL_LOAD_FAIL = 10;
    static constexpr int EVENT_INTERSTITIAL_OPENED = 11;
    static constexpr int EVENT_INTERSTITIAL_CLOSED = 12;
    static constexpr int EVENT_INTERSTITIAL_INIT_FAIL = 13;
    static constexpr int EVENT_INTERSTITIAL_INIT_OK = 14;
    static constexpr int EVENT_REWARDEDVIDEO_REWARDED = 15;
    static constexpr int EVENT_REWARDEDVIDEO_LOADED_OK = 16;
    static constexpr int EVENT_REWARDEDVIDEO_LOAD_FAIL = 17;
    static constexpr int EVENT_REWARDEDVIDEO_OPENED = 18;
    static constexpr int EVENT_REWARDEDVIDEO_CLOSED = 19;
    static constexpr int EVENT_REWARDEDVIDEO_LEFT_APP = 20;
    static constexpr int EVENT_REWARDEDVIDEO_STARTED = 21;
    static constexpr int EVENT_REWARDEDVIDEO_COMPLETED = 22;
    static constexpr int EVENT_REWARDEDVIDEO_INIT_FAIL = 23;
    static constexpr int EVENT_REWARDEDVIDEO_INIT_OK = 24;
    static constexpr int EVENT_SET_VOLUME_FAIL = 25;

    static constexpr int BANNER_SIZE_DEFAULT = 0;
    static constexpr int BANNER_SIZE_BANNER = 1;
    static constexpr int BANNER_SIZE_MEDIUM_RECTANGLE = 2;
    static constexpr int BANNER_SIZE_FULL_BANNER = 3;
    static constexpr int BANNER_SIZE_LEADERBOARD = 4;
    static constexpr int BANNER_SIZE_SMART_BANNER = 5;
    static constexpr int BANNER_SIZE_WIDE_SKYSCRAPER = 6;

    // Android's layout rules for aligning to the parent; passed unchanged to the extension.
    static constexpr int BANNER_HALIGN_DEFAULT = 0;
    static constexpr int BANNER_HALIGN_LEFT = 9;
    static constexpr int BANNER_HALIGN_CENTER = 14;
    static constexpr int BANNER_HALIGN_RIGHT = 11;
    static constexpr int BANNER_VALIGN_DEFAULT = 0;
    static constexpr int BANNER_VALIGN_TOP = 10;
    static constexpr int BANNER_VALIGN_MIDDLE = 15;
    static constexpr int BANNER_VALIGN_BOTTOM = 12;

    // The identifiers default to the ad settings (CAdSettings).
    explicit CAdMob(const QString &idApp = QString(), QObject *parent = nullptr);
    ~CAdMob() override;

    int eventID() const { return _eventID; }
    bool inited() const { return _inited; }
    bool hasExtension() const { return _admob != nullptr; }

    // New objects each time, copies of the records.
    QVariantMap statusBanner() const;
    QVariantMap statusInterstitial() const;
    QVariantMap statusRewardedVideo() const;

    void init(const QString &idApp = QString());
    void showBanner(const QString &id = QString(), int size = BANNER_SIZE_DEFAULT,
        int halign = BANNER_HALIGN_DEFAULT, int valign = BANNER_VALIGN_DEFAULT);
    void hideBanner();
    void initInterstitial(const QString &id = QString());
    void loadInterstitial(const QString &id = QString());
    void showInterstitial(const QString &id = QString());
    void initRewardedVideo(const QString &id = QString());
    void loadRewardedVideo(const QString &id = QString());
    void showRewardedVideo(const QString &id = QString());

    // The payload of the last notice: {message} for a network failure, {amount, type} for
    // a reward, none otherwise.
    QVariant data;
    QVariant tag;
    int id = 0;

signals:
    void changed();

private:
    // What the person did with an ad on screen; cleared before it is loaded or shown anew.
    struct Progress
    {
        bool left_app = false, opened = false, closed = false;
        // A rewarded video's own steps: the banner and an interstitial never set them.
        bool started = false, completed = false;

        void clearProgress() { left_app = opened = closed = started = completed = false; }
    };
    struct Banner : Progress
    {
        QString id;
        bool showed = false;
        int size = BANNER_SIZE_SMART_BANNER, halign = BANNER_HALIGN_CENTER, valign = BANNER_VALIGN_BOTTOM;
    };
    struct Ad : Progress
    {
        QString id;
        bool inited = false, load = false, loaded = false, show = false;
    };

    void report(int eventID, const QVariant &payload = QVariant());
    void reportFailure(int eventID, const QVariant &level);
    void onAdEvent(const AdEvent &event);
    void onBannerEvent(int code, const AdEvent &event);
    void onInterstitialEvent(int code, const AdEvent &event);
    void onRewardedVideoEvent(int code, const AdEvent &event);
    void askLoadInterstitial();
    void askShowInterstitial();
    void askLoadRewardedVideo();
    void askShowRewardedVideo();

    std::unique_ptr<AdMob> _admob;
    QString _idApp;
    bool _inited = false;
    int _eventID = EVENT_NONE;
    Banner _banner;
    Ad _interstitial;
    Ad _rewardedVideo;
};
