/*
 * Checks how the wrappers for ads, permissions, device identifiers and the store turn their
 * methods into named extension calls, and status codes into events. A CFakeExtensionContext is
 * installed in CExtensionRegistry under the wrapper's extension id. It records the calls, returns
 * the results set by the test and sends status codes as an extension would. The fake has to be
 * installed before the wrapper looks its extension up. Contexts, identifiers and installs are kept
 * in static state, so the fixture resets them before and after each test.
 */
#include "AdMob.h"
#include "AndroidDeviceID.h"
#include "AndroidPermissions.h"
#include "CDeviceID.h"
#include "CExtensionRegistry.h"
#include "CFakeExtensionContext.h"
#include "PlayStoreTools.h"

#include <gtest/gtest.h>

namespace {
class ExtensionWrappersTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        AndroidDeviceID::dispose();
        PlayStoreTools::dispose();
        CDeviceID::cleanup();
        CExtensionRegistry::clear();
    }
    std::shared_ptr<CFakeExtensionContext> install(const QString &id)
    {
        auto ctx = std::make_shared<CFakeExtensionContext>();
        // The factory holds its own reference and hands out the same context on each open, so the
        // test inspects the very object the wrapper uses.
        CExtensionRegistry::install(id, [ctx] { return ctx; });
        return ctx;
    }
};

TEST_F(ExtensionWrappersTest, RewardLevelsParse)
{
    // The level is split at colons: the leading digits of the first part are the amount, the
    // second part is the type, and further parts are ignored. So "12x:gems:extra" gives 12 and
    // gems, "a" counts as 0, and a missing type stays an invalid QVariant.
    const struct
    {
        QString level;
        int amount;
        QVariant type;
    } cases[] = { { "50:coins", 50, "coins" }, { "7", 7, QVariant() }, { "a:b", 0, "b" },
        { "12x:gems:extra", 12, "gems" } };
    for (const auto &c : cases) {
        const QVariantMap reward = AdMob::parseReward(c.level);
        EXPECT_EQ(reward.value("amount").toInt(), c.amount) << c.level.toStdString();
        EXPECT_EQ(reward.value("type"), c.type) << c.level.toStdString();
    }
}

TEST_F(ExtensionWrappersTest, AdStatusCodesBecomeEventsOfTheSameType)
{
    // These codes hand the level on unchanged as the event's data.
    const QStringList withLevel = { "INIT_FAIL", "BANNER_SHOW_FAIL", "BANNER_OPENED",
        "INTERSTITIAL_LOAD_FAIL", "INTERSTITIAL_INIT_FAIL", "REWARDEDVIDEO_LOAD_FAIL",
        "REWARDEDVIDEO_INIT_FAIL", "SET_VOLUME_FAIL" };
    auto ctx = install(AdMob::EXTENSION_ID);
    auto admob = AdMob::create();
    ASSERT_TRUE(admob);
    QList<AdEvent> events;
    QObject::connect(admob.get(), &AdMob::adEvent, [&](const AdEvent &e) { events.append(e); });

    // The codes are sent in the order of types(), which lets the loop below match events by index.
    ASSERT_EQ(AdEvent::types().size(), 25);
    for (const QString &code : AdEvent::types())
        ctx->sendStatus(code, QStringLiteral("7:gems"));
    // An unknown code must be dropped, so the count stays at 25.
    ctx->sendStatus(QStringLiteral("NOT_A_CODE"), QStringLiteral("x"));
    ASSERT_EQ(events.size(), 25);
    for (int i = 0; i < 25; ++i) {
        const AdEvent &e = events[i];
        EXPECT_EQ(e.type(), AdEvent::types()[i]);
        EXPECT_FALSE(e.bubbles());
        // All codes were sent with the level "7:gems", but only the reward parses it, the listed
        // codes keep it as text, and the others discard it.
        if (e.type() == AdEvent::REWARDEDVIDEO_REWARDED)
            EXPECT_EQ(e.data.toMap(), (QVariantMap{ { "amount", 7 }, { "type", "gems" } }));
        else if (withLevel.contains(e.type()))
            EXPECT_EQ(e.data, QVariant("7:gems")) << e.type().toStdString();
        else
            EXPECT_FALSE(e.data.isValid()) << e.type().toStdString();
    }
}

TEST_F(ExtensionWrappersTest, AdMethodsMakeTheCallsOfTheirNamesInArgumentOrder)
{
    auto ctx = install(AdMob::EXTENSION_ID);
    auto admob = AdMob::create();
    admob->showBanner("unit", 1, 9, 12);
    admob->loadRewardedVideo("video", "device");
    admob->setVolume(0.5);
    admob->dispose();
    EXPECT_EQ(ctx->callNames(), (QStringList{ "showBanner", "loadRewardedVideo", "setVolume", "dispose" }));
    // The fifth argument was left out of the call and is still passed on, as an invalid QVariant.
    EXPECT_EQ(ctx->calls[0].args, (QVariantList{ "unit", 1, 9, 12, QVariant() }));
    EXPECT_EQ(ctx->calls[1].args, (QVariantList{ "video", "device" }));
    EXPECT_TRUE(ctx->disposed());
    EXPECT_FALSE(admob->showInterstitial().ok()) << "calls after dispose fail";
}

TEST_F(ExtensionWrappersTest, WrappersWithoutTheirExtension)
{
    QString error;
    EXPECT_EQ(AdMob::create(&error), nullptr);
    EXPECT_TRUE(error.contains("not supported"));
    // Cleared so that the next check cannot pass on the message left by AdMob.
    error.clear();
    EXPECT_EQ(AndroidPermissions::create(&error), nullptr);
    EXPECT_TRUE(error.contains("not supported"));
    // Built directly, without create(), so a missing extension shows only when a method is called.
    // doRateApp() must then simply return.
    PlayStoreTools store;
    store.doRateApp("app");
    AndroidDeviceID device;
    EXPECT_EQ(device.getUUID(), std::nullopt);
}

TEST_F(ExtensionWrappersTest, DeviceIdentifiersAreReadOnceAndAgainAfterCleanup)
{
    const QString id = AndroidDeviceID::EXTENSION_ID;
    EXPECT_EQ(CDeviceID::UUID(), QString(""));
    EXPECT_EQ(CDeviceID::IMEI(), QString(""));
    // The failed attempt is remembered too: the second getter answers with an empty string without
    // opening again.
    EXPECT_EQ(CExtensionRegistry::openCount(id), 1) << "later getters do not try the extension again";

    auto ctx = install(id);
    // Each call returns its own name without "get", so swapped identifiers would show up.
    for (const char *name :
        { "getIMEI", "getIMSI", "getMEID", "getBuildID", "getSerialNumber", "getAndroidID" })
        ctx->setResult(name, CExtensionContext::Result::success(QString::fromLatin1(name).mid(3)));
    ctx->setResult("getUUID", CExtensionContext::Result::success(QStringLiteral("0b5e-uuid")));
    // The failure takes precedence over the result set for getIMSI in the loop above.
    ctx->failCall("getIMSI");
    // Without this the empty identifiers from the first attempt would stay in use.
    CDeviceID::cleanup();
    // The first getter reads all seven identifiers at once, which is why the call list is already
    // complete after it.
    EXPECT_EQ(CDeviceID::IMEI(), QString("IMEI"));
    EXPECT_EQ(ctx->callNames(),
        (QStringList{
            "getIMEI", "getIMSI", "getMEID", "getBuildID", "getSerialNumber", "getAndroidID", "getUUID" }));
    EXPECT_EQ(CDeviceID::IMSI(), QString("")) << "a failing call leaves only its own value empty";
    EXPECT_EQ(CDeviceID::UUID(), QString("0b5e-uuid"));
    EXPECT_EQ(CDeviceID::SerialNumber(), QString("SerialNumber"));
    // Still seven calls: the getters after the first were served from the stored values.
    EXPECT_EQ(ctx->calls.size(), 7);
    EXPECT_EQ(CExtensionRegistry::openCount(id), 2);
}

TEST_F(ExtensionWrappersTest, PermissionEventsAndCalls)
{
    using E = AndroidPermissionsEvent;
    // The level is a run of name and flag pairs, 1 for granted and 0 for refused. LONELY has no
    // flag and is left out.
    const E result(E::REQUEST_PERMISSIONS_RESULT, "CAMERA 1 STORAGE 0 LONELY");
    EXPECT_EQ(result.permissions(), (QMap<QString, bool>{ { "CAMERA", true }, { "STORAGE", false } }));
    // Only the request result is parsed, even when another event's level looks like a pair.
    EXPECT_TRUE(E(E::CHECK_PERMISSION_FAIL, "CAMERA 1").permissions().isEmpty());

    auto ctx = install(AndroidPermissions::EXTENSION_ID);
    auto permissions = AndroidPermissions::create();
    ASSERT_TRUE(permissions);
    QList<E> events;
    QObject::connect(
        permissions.get(), &AndroidPermissions::permissionsEvent, [&](const E &e) { events.append(e); });
    const QStringList codes
        = { "REQUEST_PERMISSIONS_RESULT", "CHECK_PERMISSION_FAIL", "REQUEST_PERMISSIONS_FAIL",
              "SHOULD_SHOW_REQUEST_PERMISSION_RATIONALE_FAIL", "SHOW_PERMISSION_ALERT_DIALOG_OK",
              "SHOW_PERMISSION_ALERT_DIALOG_FAIL", "SHOW_PERMISSION_REASON_FAIL", "OTHER" };
    for (const QString &code : codes)
        ctx->sendStatus(code, "level");
    // Eight codes give six events: OTHER and the literal SHOW_PERMISSION_REASON_FAIL are dropped.
    // That name appears instead as the event type for the fourth code,
    // SHOULD_SHOW_REQUEST_PERMISSION_RATIONALE_FAIL.
    ASSERT_EQ(events.size(), 6);
    EXPECT_EQ(events[3].type(), QString("SHOW_PERMISSION_REASON_FAIL"));
    EXPECT_EQ(events[3].data(), QString("level"));
    EXPECT_EQ(events[4].data(), QString()) << "the dialog's success carries no level";
    EXPECT_EQ(events[5].data(), QString("level"));

    ctx->setResult("checkPermission", CExtensionContext::Result::success(true));
    EXPECT_TRUE(permissions->checkPermission("CAMERA"));
    // No result was set for this call, and the wrapper reports that as false.
    EXPECT_FALSE(permissions->requestPermissions({ "A", "B" }));
    // The permissions travel as one list argument, not as one argument each.
    EXPECT_EQ(ctx->calls[1].args, QVariantList{ QStringList({ "A", "B" }) });
    permissions->dispose();
    EXPECT_TRUE(ctx->disposed());
    // The fake still has true set for this call, so the false comes from the disposal.
    EXPECT_FALSE(permissions->checkPermission("CAMERA"));
}

TEST_F(ExtensionWrappersTest, StoreToolsShareOneContext)
{
    auto ctx = install(PlayStoreTools::EXTENSION_ID);
    PlayStoreTools first;
    PlayStoreTools second;
    first.doRateApp("com.example.app");
    second.doDevApp();
    EXPECT_EQ(CExtensionRegistry::openCount(PlayStoreTools::EXTENSION_ID), 1);
    EXPECT_EQ(ctx->callNames(), (QStringList{ "doRateApp", "doDevApp" }));
    EXPECT_EQ(ctx->calls[0].args, QVariantList{ "com.example.app" });
}
} // namespace
