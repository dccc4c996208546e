#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// The ad identifiers are settings. They are read through a hook, by default from the
// settings store (CCookie); a missing value, or one not in the ad network's published
// form, gives the network's public test identifier, so a build without its own
// identifiers never serves real ads.
class CAdSettings
{
public:
    CAdSettings() = delete;

    static inline const QString KEY_APP_ID = QStringLiteral("adAppID");
    static inline const QString KEY_BANNER_ID = QStringLiteral("adBannerID");
    static inline const QString KEY_INTERSTITIAL_ID = QStringLiteral("adInterstitialID");
    static inline const QString KEY_REWARDED_VIDEO_ID = QStringLiteral("adRewardedVideoID");

    static inline const QString TEST_APP_ID = QStringLiteral("ca-app-pub-3940256099942544~3347511713");
    static inline const QString TEST_BANNER_ID = QStringLiteral("ca-app-pub-3940256099942544/6300978111");
    static inline const QString TEST_INTERSTITIAL_ID
        = QStringLiteral("ca-app-pub-3940256099942544/1033173712");
    static inline const QString TEST_REWARDED_VIDEO_ID
        = QStringLiteral("ca-app-pub-3940256099942544/5224354917");

    using Reader = std::function<QVariant(const QString &key)>;
    // Installs the settings reader; an empty one restores the settings store.
    static void setReader(Reader reader);

    static QString appID();
    static QString bannerID();
    static QString interstitialID();
    static QString rewardedVideoID();

    // The network's forms: prefix, 16-digit publisher, "~" or "/" and a 10-digit number.
    static bool isAppID(const QString &text);
    static bool isUnitID(const QString &text);

private:
    static QString read(const QString &key, const QString &fallback, bool unit);
};
