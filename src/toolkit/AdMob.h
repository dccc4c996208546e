#pragma once

#include "AdEvent.h"
#include "CExtensionContext.h"

#include <QObject>
#include <memory>
#include <optional>

// The ad network's extension as a class: each method makes the extension call of the
// same name with its arguments in order, and each status notice becomes the AdEvent of
// the same code. Only the ad controller uses it.
class AdMob : public QObject
{
    Q_OBJECT
public:
    using Result = CExtensionContext::Result;

    static inline const QString EXTENSION_ID = QStringLiteral("com.velorask.admob");

    // Opens a context of its own; null (with the reason in error) when the platform has
    // no ad extension, as on the desktop.
    static std::unique_ptr<AdMob> create(QString *error = nullptr);
    ~AdMob() override;

    static bool isSupported();

    // Reports a failing call itself, as INIT_FAIL raised before it returns.
    void init(const QString &idApp);
    Result showBanner(
        const QString &id, int size, int halign, int valign, const QString &testDevice = QString());
    Result hideBanner();
    Result initInterstitial(const QString &id);
    Result loadInterstitial(const QString &testDevice = QString());
    Result showInterstitial();
    Result initRewardedVideo();
    Result loadRewardedVideo(const QString &id, const QString &testDevice = QString());
    Result showRewardedVideo();
    Result setVolume(double volume);
    Result dispose();

    // The event for a status notice, or none for a code outside the 25.
    static std::optional<AdEvent> eventFor(const QString &code, const QString &level);
    // "50:coins" -> {amount 50, type "coins"}; "7" -> {7, none}; "a:b" -> {0, "b"}.
    static QVariantMap parseReward(const QString &level);

    static inline const QString TEXT_DESKTOP
        = QStringLiteral("The Android ad extension does not work on a desktop computer.");
    static inline const QString TEXT_NOT_ADDED
        = QStringLiteral("The ad extension was not properly added to the application.");

signals:
    void adEvent(const AdEvent &event);

private:
    explicit AdMob(std::shared_ptr<CExtensionContext> context);
    Result call(const QString &name, const QVariantList &args = {});
    void onStatus(const QString &code, const QString &level);

    std::shared_ptr<CExtensionContext> _context;
};
