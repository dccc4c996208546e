/*
 * Supplies the ad identifiers from the installed reader or, without one, from the settings store.
 * Each getter reads its key afresh through read(), which checks the form and falls back to the
 * test identifier, so a changed setting takes effect at the next call.
 */
#include "CAdSettings.h"

#include "CCookie.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcAdSettings, "kestrum.toolkit.ads", QtWarningMsg)

namespace {
CAdSettings::Reader &reader()
{
    static CAdSettings::Reader instance;
    return instance;
}
} // namespace

void CAdSettings::setReader(Reader r)
{
    reader() = std::move(r);
}

bool CAdSettings::isAppID(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^ca-app-pub-\\d{16}~\\d{10}$"));
    return form.match(text).hasMatch();
}

bool CAdSettings::isUnitID(const QString &text)
{
    // Only the separator differs from the application form, so an application identifier stored
    // under a unit key is refused.
    static const QRegularExpression form(QStringLiteral("^ca-app-pub-\\d{16}/\\d{10}$"));
    return form.match(text).hasMatch();
}

QString CAdSettings::read(const QString &key, const QString &fallback, bool unit)
{
    const QVariant value = reader() ? reader()(key) : CCookie::instance()->value(key);
    // A missing value falls back silently, while a present but malformed one, even mere blanks, is
    // also logged by its key.
    if (value.isNull())
        return fallback;
    const QString text = value.toString().trimmed();
    if (unit ? isUnitID(text) : isAppID(text))
        return text;
    qCWarning(lcAdSettings) << "ignoring a malformed ad identifier under" << key;
    return fallback;
}

QString CAdSettings::appID()
{
    return read(KEY_APP_ID, TEST_APP_ID, false);
}
QString CAdSettings::bannerID()
{
    return read(KEY_BANNER_ID, TEST_BANNER_ID, true);
}
QString CAdSettings::interstitialID()
{
    return read(KEY_INTERSTITIAL_ID, TEST_INTERSTITIAL_ID, true);
}
QString CAdSettings::rewardedVideoID()
{
    return read(KEY_REWARDED_VIDEO_ID, TEST_REWARDED_VIDEO_ID, true);
}
