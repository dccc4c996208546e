/*
 * Carries one ad status from AdMob to its listeners as a copyable value: a type text and optional
 * data. The type can be read but not set on its own, while data is open to change. What data holds
 * depends on the type, and AdMob::eventFor() makes that choice.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// An event of the ad extension. Its type is the extension's status code; each constant's
// value is its own name. It does not bubble and cannot be cancelled.
class AdEvent
{
public:
    // Codes are compared as text, so a value must match the extension's spelling exactly. A
    // constant missing from types() is never recognised in a notice.
    static inline const QString INIT_OK = QStringLiteral("INIT_OK");
    // Also raised by AdMob::init() itself when its call fails, with an explanation as data.
    static inline const QString INIT_FAIL = QStringLiteral("INIT_FAIL");
    static inline const QString BANNER_SHOW_OK = QStringLiteral("BANNER_SHOW_OK");
    static inline const QString BANNER_SHOW_FAIL = QStringLiteral("BANNER_SHOW_FAIL");
    static inline const QString BANNER_LEFT_APP = QStringLiteral("BANNER_LEFT_APP");
    // The one type besides the failures whose notice passes its level text on as data.
    static inline const QString BANNER_OPENED = QStringLiteral("BANNER_OPENED");
    static inline const QString BANNER_CLOSED = QStringLiteral("BANNER_CLOSED");
    static inline const QString INTERSTITIAL_LEFT_APP = QStringLiteral("INTERSTITIAL_LEFT_APP");
    static inline const QString INTERSTITIAL_LOADED_OK = QStringLiteral("INTERSTITIAL_LOADED_OK");
    static inline const QString INTERSTITIAL_LOAD_FAIL = QStringLiteral("INTERSTITIAL_LOAD_FAIL");
    static inline const QString INTERSTITIAL_OPENED = QStringLiteral("INTERSTITIAL_OPENED");
    static inline const QString INTERSTITIAL_CLOSED = QStringLiteral("INTERSTITIAL_CLOSED");
    static inline const QString INTERSTITIAL_INIT_FAIL = QStringLiteral("INTERSTITIAL_INIT_FAIL");
    static inline const QString INTERSTITIAL_INIT_OK = QStringLiteral("INTERSTITIAL_INIT_OK");
    // Its data is a map with "amount" and "type", made by AdMob::parseReward().
    static inline const QString REWARDEDVIDEO_REWARDED = QStringLiteral("REWARDEDVIDEO_REWARDED");
    static inline const QString REWARDEDVIDEO_LOADED_OK = QStringLiteral("REWARDEDVIDEO_LOADED_OK");
    static inline const QString REWARDEDVIDEO_LOAD_FAIL = QStringLiteral("REWARDEDVIDEO_LOAD_FAIL");
    static inline const QString REWARDEDVIDEO_OPENED = QStringLiteral("REWARDEDVIDEO_OPENED");
    static inline const QString REWARDEDVIDEO_CLOSED = QStringLiteral("REWARDEDVIDEO_CLOSED");
    static inline const QString REWARDEDVIDEO_LEFT_APP = QStringLiteral("REWARDEDVIDEO_LEFT_APP");
    static inline const QString REWARDEDVIDEO_STARTED = QStringLiteral("REWARDEDVIDEO_STARTED");
    static inline const QString REWARDEDVIDEO_COMPLETED = QStringLiteral("REWARDEDVIDEO_COMPLETED");
    static inline const QString REWARDEDVIDEO_INIT_FAIL = QStringLiteral("REWARDEDVIDEO_INIT_FAIL");
    static inline const QString REWARDEDVIDEO_INIT_OK = QStringLiteral("REWARDEDVIDEO_INIT_OK");
    static inline const QString SET_VOLUME_FAIL = QStringLiteral("SET_VOLUME_FAIL");

    // The 25 types in the order of the ad controller's event codes 1 to 25.
    static const QStringList &types();

    // The type is not checked against types(); eventFor() does that before it builds an event.
    explicit AdEvent(const QString &type, const QVariant &data = QVariant())
        : _type(type)
        , data(data)
    {
    }

    // The reference is good only as long as the event lives; keep a copy beyond that.
    const QString &type() const { return _type; }
    bool bubbles() const { return false; }
    bool cancelable() const { return false; }

private:
    QString _type;

public:
    // An invalid QVariant when the event has nothing to pass on.
    QVariant data;
};
