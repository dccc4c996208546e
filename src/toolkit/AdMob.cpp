/*
 * Wraps one extension context: requests go out through call() and return a Result at once, while
 * status notices come back through onStatus() and leave as adEvent signals. create() gives an
 * object only when a context could be opened, so each one starts with a context. dispose() gives
 * it up for good, and later requests then fail inside call().
 */
#include "AdMob.h"

#include "CExtensionRegistry.h"

#include <QRegularExpression>

namespace {
// The codes whose notice passes its level text on as the event's data.
bool carriesLevel(const QString &code)
{
    // The failures and BANNER_OPENED; for other codes the level is dropped. REWARDEDVIDEO_REWARDED
    // is absent because eventFor() parses its level before asking here.
    static const QStringList codes = { AdEvent::INIT_FAIL, AdEvent::BANNER_SHOW_FAIL, AdEvent::BANNER_OPENED,
        AdEvent::INTERSTITIAL_LOAD_FAIL, AdEvent::INTERSTITIAL_INIT_FAIL, AdEvent::REWARDEDVIDEO_LOAD_FAIL,
        AdEvent::REWARDEDVIDEO_INIT_FAIL, AdEvent::SET_VOLUME_FAIL };
    return codes.contains(code);
}
} // namespace

std::unique_ptr<AdMob> AdMob::create(QString *error)
{
    auto context = CExtensionRegistry::open(EXTENSION_ID);
    if (!context) {
        if (error)
            *error = QStringLiteral("The ad extension is not supported on this platform.");
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<AdMob>(new AdMob(std::move(context)));
}

AdMob::AdMob(std::shared_ptr<CExtensionContext> context)
    : _context(std::move(context))
{
    connect(_context.get(), &CExtensionContext::status, this, &AdMob::onStatus);
}

AdMob::~AdMob()
{
    // The context is shared and may outlive this object; it is already null after dispose().
    if (_context)
        _context->disconnect(this);
}

bool AdMob::isSupported()
{
    return CExtensionRegistry::platformIsAndroid();
}

AdMob::Result AdMob::call(const QString &name, const QVariantList &args)
{
    // Reached after dispose(): the caller gets a failure Result and the null context is not
    // touched.
    if (!_context)
        return Result::failure(CExtensionContext::ERROR_CALL_UNSUPPORTED, QStringLiteral("context released"));
    return _context->call(name, args);
}

void AdMob::init(const QString &idApp)
{
    const Result result = call(QStringLiteral("init"), { CExtensionContext::textOrNone(idApp) });
    // Success raises nothing here; further news comes as status notices.
    if (result.ok())
        return;
    const QString text
        = result.errorCode == CExtensionContext::ERROR_CALL_UNSUPPORTED ? TEXT_DESKTOP : TEXT_NOT_ADDED;
    emit adEvent(AdEvent(AdEvent::INIT_FAIL, text));
}

AdMob::Result AdMob::showBanner(
    const QString &id, int size, int halign, int valign, const QString &testDevice)
{
    return call(QStringLiteral("showBanner"),
        { CExtensionContext::textOrNone(id), size, halign, valign,
            CExtensionContext::textOrNone(testDevice) });
}

AdMob::Result AdMob::hideBanner()
{
    return call(QStringLiteral("hideBanner"));
}

AdMob::Result AdMob::initInterstitial(const QString &id)
{
    return call(QStringLiteral("initInterstitial"), { CExtensionContext::textOrNone(id) });
}

AdMob::Result AdMob::loadInterstitial(const QString &testDevice)
{
    return call(QStringLiteral("loadInterstitial"), { CExtensionContext::textOrNone(testDevice) });
}

AdMob::Result AdMob::showInterstitial()
{
    return call(QStringLiteral("showInterstitial"));
}

AdMob::Result AdMob::initRewardedVideo()
{
    return call(QStringLiteral("initRewardedVideo"));
}

AdMob::Result AdMob::loadRewardedVideo(const QString &id, const QString &testDevice)
{
    return call(QStringLiteral("loadRewardedVideo"),
        { CExtensionContext::textOrNone(id), CExtensionContext::textOrNone(testDevice) });
}

AdMob::Result AdMob::showRewardedVideo()
{
    return call(QStringLiteral("showRewardedVideo"));
}

AdMob::Result AdMob::setVolume(double volume)
{
    return call(QStringLiteral("setVolume"), { volume });
}

AdMob::Result AdMob::dispose()
{
    // Sent first, while there is still a context to carry it. The disconnect comes before the
    // context's own dispose(), so notices raised during closing no longer arrive here. A second
    // dispose() returns the failure from call().
    const Result result = call(QStringLiteral("dispose"));
    if (_context) {
        _context->disconnect(this);
        _context->dispose();
        _context.reset();
    }
    return result;
}

QVariantMap AdMob::parseReward(const QString &level)
{
    const QStringList fields = level.split(QLatin1Char(':'));
    // Takes the number at the start and ignores what follows: "12abc" gives 12 and " -5" gives -5.
    static const QRegularExpression leadingInteger(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = leadingInteger.match(fields.value(0));
    bool ok = false;
    // A number too large for int clears ok, so "99999999999" yields the amount 0, as a missing
    // number does.
    const int amount = match.hasMatch() ? match.captured(0).trimmed().toInt(&ok) : 0;
    QVariantMap reward;
    reward.insert(QStringLiteral("amount"), ok ? amount : 0);
    // "7" has no type at all, an invalid QVariant, whereas "7:" has an empty text. Fields after
    // the second are ignored.
    reward.insert(QStringLiteral("type"), fields.size() > 1 ? QVariant(fields.at(1)) : QVariant());
    return reward;
}

std::optional<AdEvent> AdMob::eventFor(const QString &code, const QString &level)
{
    if (!AdEvent::types().contains(code))
        return std::nullopt;
    // Handled before the general case, since here the level becomes a map and not plain text.
    if (code == AdEvent::REWARDEDVIDEO_REWARDED)
        return AdEvent(code, parseReward(level));
    return AdEvent(code, carriesLevel(code) ? QVariant(level) : QVariant());
}

void AdMob::onStatus(const QString &code, const QString &level)
{
    // A code that eventFor() does not know ends here without a signal.
    if (const auto event = eventFor(code, level))
        emit adEvent(*event);
}
