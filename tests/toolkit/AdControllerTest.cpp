/*
 * Tests the advertising controller against a fake extension that records calls and lets the test
 * send back statuses by hand. Requests go from CAdMob to ext->calls, statuses come back through
 * sendStatus, and the resulting notices are collected in order. An ad passes through initialising,
 * loading and showing, and the tests pin down which step each request triggers, what is remembered
 * while a step is pending, and what a failure leaves behind. Most orders of calls matter, since
 * one status can set off the next call.
 */
#include "CAdSettings.h"
#include "support/AdFixture.h"

namespace {
const QString kApp = QStringLiteral("ca-app-pub-1234567890123456~1234567890");
const QString kUnitA = QStringLiteral("ca-app-pub-1234567890123456/1111111111");
const QString kUnitB = QStringLiteral("ca-app-pub-1234567890123456/2222222222");

class AdControllerTest : public AdFixture
{
protected:
    // A controller whose network is up.
    std::unique_ptr<CAdMob> started()
    {
        auto ads = makeController();
        ads->init(kApp);
        ext->sendStatus(AdEvent::INIT_OK);
        // The start-up notice and the init call are dropped, so tests see only what they cause
        // themselves.
        notices.clear();
        ext->clearCalls();
        return ads;
    }
    QVariantMap message(const QString &text) { return { { QStringLiteral("message"), text } }; }
};

// Only the registry is emptied; the fake itself is still there, so its call list can show that
// nothing arrived.
TEST_F(AdControllerTest, WithoutTheExtensionNothingReachesANetworkOrRaisesANotice)
{
    CExtensionRegistry::clear();
    auto ads = makeController();
    EXPECT_FALSE(ads->hasExtension());
    ads->init(kApp);
    ads->loadInterstitial();
    ads->showInterstitial(kUnitA);
    ads->loadRewardedVideo();
    ads->showRewardedVideo();
    ads->showBanner(kUnitA);
    ads->hideBanner();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(ext->calls.isEmpty());
}

TEST_F(AdControllerTest, StartsTheNetworkAndLoadsBothAdsFromTheReadyHandler)
{
    auto ads = makeController();
    // Both loads are requested from inside the ready notice, which requires the controller to
    // count itself as ready before it raises that notice.
    onNotice = [](CAdMob &c) {
        if (c.eventID() == CAdMob::EVENT_INIT_OK) {
            c.loadInterstitial(kUnitA);
            c.loadRewardedVideo(kUnitB);
        }
    };
    ads->init(kApp);
    ASSERT_EQ(ext->callNames(), QStringList{ "init" });
    EXPECT_EQ(ext->calls[0].args, QVariantList{ kApp });
    // A successful init call is not enough: the controller is ready only when the status arrives.
    EXPECT_FALSE(ads->inited());

    ext->sendStatus(AdEvent::INIT_OK);
    EXPECT_TRUE(ads->inited());
    EXPECT_EQ(ext->callNames(), (QStringList{ "init", "initInterstitial", "initRewardedVideo" }));
    EXPECT_EQ(ext->calls[1].args, QVariantList{ kUnitA });
    // The rewarded video is initialised without an identifier; its unit goes with the load call.
    // The interstitial does the opposite and sends its unit at initialisation.
    EXPECT_TRUE(ext->calls[2].args.isEmpty());

    ext->sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_INIT_OK);
    // mid(3) skips the three init calls, leaving the loads that the two init statuses set off.
    EXPECT_EQ(ext->callNames().mid(3), (QStringList{ "loadInterstitial", "loadRewardedVideo" }));
    EXPECT_EQ(ext->calls[3].args, QVariantList{ QVariant() }) << "no test device";
    EXPECT_EQ(ext->calls[4].args, (QVariantList{ kUnitB, QVariant() }));

    ext->sendStatus(AdEvent::INTERSTITIAL_LOADED_OK);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_LOADED_OK);
    EXPECT_EQ(eventIDs(),
        (QList<int>{ CAdMob::EVENT_INIT_OK, CAdMob::EVENT_INTERSTITIAL_INIT_OK,
            CAdMob::EVENT_REWARDEDVIDEO_INIT_OK, CAdMob::EVENT_INTERSTITIAL_LOADED_OK,
            CAdMob::EVENT_REWARDEDVIDEO_LOADED_OK }));
    EXPECT_TRUE(ads->statusInterstitial().value("loaded").toBool());
    EXPECT_TRUE(ads->statusRewardedVideo().value("loaded").toBool());
    EXPECT_EQ(ads->statusInterstitial().value("id"), kUnitA);
}

// Covers both ways to fail: the call itself failing with an error code, which selects the text,
// and a later status that brings its own text.
TEST_F(AdControllerTest, InitFailuresReportTheirText)
{
    const struct
    {
        int code;
        QString text;
    } cases[] = { { CExtensionContext::ERROR_CALL_UNSUPPORTED, AdMob::TEXT_DESKTOP },
        { 7, AdMob::TEXT_NOT_ADDED } };
    for (const auto &c : cases) {
        notices.clear();
        ext->failCall(QStringLiteral("init"), c.code);
        auto ads = makeController();
        ads->init();
        // No status is sent here, so the notice must have been raised within init() itself.
        ASSERT_EQ(eventIDs(), QList<int>{ CAdMob::EVENT_INIT_FAIL }) << c.code;
        EXPECT_EQ(notices[0].data.toMap(), message(c.text));
    }

    // A network failure after a success clears the ready state and passes its text on.
    auto ads = started();
    ext->sendStatus(AdEvent::INIT_FAIL, QStringLiteral("no fill"));
    EXPECT_FALSE(ads->inited());
    EXPECT_EQ(notices.last().data.toMap(), message("no fill"));
    // With the ready state gone, a load request makes no call.
    ads->loadInterstitial();
    EXPECT_TRUE(ext->calls.isEmpty());
}

// Early requests are dropped, not queued: once the network is up the call list still holds only
// init, and the interstitial has not been initialised.
TEST_F(AdControllerTest, RequestsBeforeTheNetworkIsUpAreNotRemembered)
{
    auto ads = makeController();
    ads->init(kApp);
    ads->loadInterstitial();
    ads->showRewardedVideo();
    ext->sendStatus(AdEvent::INIT_OK);
    EXPECT_EQ(ext->callNames(), QStringList{ "init" });
    EXPECT_FALSE(ads->statusInterstitial().value("inited").toBool());
}

TEST_F(AdControllerTest, DefaultIdentifiersComeFromTheSettings)
{
    // One key gives a valid unit, one gives malformed text and the rest give nothing. Malformed
    // and absent values both fall back to the test identifiers. The reader is set before the
    // controller is made, as the identifiers are checked straight after construction.
    CAdSettings::setReader([](const QString &key) -> QVariant {
        if (key == CAdSettings::KEY_INTERSTITIAL_ID)
            return kUnitA;
        if (key == CAdSettings::KEY_REWARDED_VIDEO_ID)
            return QStringLiteral("not an identifier");
        return {};
    });
    auto ads = makeController();
    EXPECT_EQ(ads->statusInterstitial().value("id"), kUnitA);
    EXPECT_EQ(ads->statusRewardedVideo().value("id"), CAdSettings::TEST_REWARDED_VIDEO_ID);
    EXPECT_EQ(ads->statusBanner().value("id"), CAdSettings::TEST_BANNER_ID);
    ads->init();
    EXPECT_EQ(ext->calls[0].args, QVariantList{ CAdSettings::TEST_APP_ID });
}

TEST_F(AdControllerTest, AShowDuringALoadWaitsForItWithoutASecondLoad)
{
    auto ads = started();
    ads->loadRewardedVideo();
    ext->sendStatus(AdEvent::REWARDEDVIDEO_INIT_OK);
    ASSERT_EQ(ext->callNames(), (QStringList{ "initRewardedVideo", "loadRewardedVideo" }));

    ads->showRewardedVideo();
    // The show is only remembered: the count stays at the two calls already made, and the loaded
    // status then sends it.
    EXPECT_EQ(ext->callNames().size(), 2);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_LOADED_OK);
    EXPECT_EQ(ext->callNames().last(), QStringLiteral("showRewardedVideo"));

    ext->sendStatus(AdEvent::REWARDEDVIDEO_OPENED);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_STARTED);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_COMPLETED);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_REWARDED, QStringLiteral("50:coins"));
    ext->sendStatus(AdEvent::REWARDEDVIDEO_CLOSED);
    const QVariantMap status = ads->statusRewardedVideo();
    // The flags build up over one showing, and loaded is still true after the ad has closed.
    for (const char *flag : { "opened", "started", "completed", "closed", "loaded" })
        EXPECT_TRUE(status.value(flag).toBool()) << flag;
    // The reward is the last notice but one because the closing notice follows it. Its text
    // "50:coins" is split at the colon into amount 50 and type "coins".
    const AdNotice reward = notices[notices.size() - 2];
    EXPECT_EQ(reward.eventID, CAdMob::EVENT_REWARDEDVIDEO_REWARDED);
    EXPECT_EQ(reward.data.toMap(), (QVariantMap{ { "amount", 50 }, { "type", "coins" } }));
    EXPECT_FALSE(notices.last().data.isValid()) << "data is cleared by the next notice";
}

// One show request leads to initialisation and then to a load. When that load fails, the wish to
// show survives, so the retry needs only loadInterstitial.
TEST_F(AdControllerTest, AFailedLoadKeepsAPendingShowForTheRetry)
{
    auto ads = started();
    ads->showInterstitial();
    ext->sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
    ASSERT_EQ(ext->callNames(), (QStringList{ "initInterstitial", "loadInterstitial" }));
    ext->sendStatus(AdEvent::INTERSTITIAL_LOAD_FAIL, QStringLiteral("timeout"));
    EXPECT_EQ(notices.last().eventID, CAdMob::EVENT_INTERSTITIAL_LOAD_FAIL);
    EXPECT_EQ(notices.last().data.toMap(), message("timeout"));

    // The owner retries later; the show goes out as soon as that load completes.
    ads->loadInterstitial();
    EXPECT_EQ(ext->callNames().last(), QStringLiteral("loadInterstitial"));
    ext->sendStatus(AdEvent::INTERSTITIAL_LOADED_OK);
    EXPECT_EQ(ext->callNames().last(), QStringLiteral("showInterstitial"));
    ext->sendStatus(AdEvent::INTERSTITIAL_OPENED);
    ext->sendStatus(AdEvent::INTERSTITIAL_CLOSED);

    // After closing it still counts as loaded: a new show goes out at once.
    ext->clearCalls();
    ads->showInterstitial();
    EXPECT_EQ(ext->callNames(), QStringList{ "showInterstitial" });
    // The new show resets the closed flag left by the previous one.
    EXPECT_FALSE(ads->statusInterstitial().value("closed").toBool());
}

// The interstitial's unit is bound at initialisation, so changing it discards the loaded state and
// starts again from initInterstitial; the load follows on its status.
TEST_F(AdControllerTest, ANewInterstitialUnitIsInitialisedAfresh)
{
    auto ads = started();
    ads->loadInterstitial(kUnitA);
    ext->sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
    ext->sendStatus(AdEvent::INTERSTITIAL_LOADED_OK);
    ext->clearCalls();

    ads->loadInterstitial(kUnitB);
    ASSERT_EQ(ext->callNames(), QStringList{ "initInterstitial" });
    EXPECT_EQ(ext->calls[0].args, QVariantList{ kUnitB });
    EXPECT_FALSE(ads->statusInterstitial().value("loaded").toBool());
    ext->sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
    EXPECT_EQ(ext->callNames().last(), QStringLiteral("loadInterstitial"));
}

// Here the unit travels with the load, so a change needs a new load but no new initialisation.
// While a load is pending, a new unit replaces the stored one without a call.
TEST_F(AdControllerTest, ANewRewardedVideoUnitIsLoadedWithoutANewInitialisation)
{
    auto ads = started();
    ads->loadRewardedVideo(kUnitA);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_INIT_OK);
    ext->clearCalls();

    ads->loadRewardedVideo(kUnitB);
    EXPECT_TRUE(ext->calls.isEmpty()) << "a load is pending: the identifier is only stored";
    EXPECT_EQ(ads->statusRewardedVideo().value("id"), kUnitB);
    ext->sendStatus(AdEvent::REWARDEDVIDEO_LOADED_OK);

    // With the load finished and the unit changed again, the request goes out at once, carrying
    // kUnitA.
    ads->loadRewardedVideo(kUnitA);
    ASSERT_EQ(ext->callNames(), QStringList{ "loadRewardedVideo" });
    EXPECT_EQ(ext->calls[0].args, (QVariantList{ kUnitA, QVariant() }));
}

// Goes through a failing init call and then a failing load call, and checks that each can be tried
// again.
TEST_F(AdControllerTest, LocalCallFailuresReportWithoutDataAndAllowARetry)
{
    auto ads = started();
    ext->failCall(QStringLiteral("initInterstitial"));
    ads->loadInterstitial();
    EXPECT_EQ(eventIDs(), QList<int>{ CAdMob::EVENT_INTERSTITIAL_INIT_FAIL });
    EXPECT_FALSE(notices.last().data.isValid());

    // An empty result takes the place of the failure set up above, so this call succeeds from here
    // on.
    ext->setResult(QStringLiteral("initInterstitial"), {});
    ext->failCall(QStringLiteral("loadInterstitial"));
    ads->loadInterstitial();
    ext->sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
    // The load failure comes before the init notice: the pending load is started while the init
    // status is being handled, ahead of raising that status's own notice. mid(1) skips the earlier
    // init failure.
    EXPECT_EQ(eventIDs().mid(1),
        (QList<int>{ CAdMob::EVENT_INTERSTITIAL_LOAD_FAIL, CAdMob::EVENT_INTERSTITIAL_INIT_OK }));

    ext->setResult(QStringLiteral("loadInterstitial"), {});
    ext->clearCalls();
    ads->loadInterstitial();
    EXPECT_EQ(ext->callNames(), QStringList{ "loadInterstitial" }) << "a failed call leaves no load pending";

    ext->failCall(QStringLiteral("loadRewardedVideo"));
    ads->loadRewardedVideo();
    ext->sendStatus(AdEvent::REWARDEDVIDEO_INIT_OK);
    EXPECT_EQ(notices.last().eventID, CAdMob::EVENT_REWARDEDVIDEO_INIT_OK);
    // The same order holds for the rewarded video, so its load failure is the last notice but one.
    EXPECT_EQ(notices[notices.size() - 2].eventID, CAdMob::EVENT_REWARDEDVIDEO_LOAD_FAIL);
}

// The fake answers each call before the call returns, so one showInterstitial() runs the whole
// chain. The controller has to record the pending step before calling out; state written
// afterwards would miss or overwrite the answer.
TEST_F(AdControllerTest, ANetworkThatAnswersInsideTheCallFindsTheStateItExpects)
{
    auto ads = started();
    ext->onCall = [](CFakeExtensionContext &ctx, const CFakeExtensionContext::Call &call) {
        if (call.name == "initInterstitial")
            ctx.sendStatus(AdEvent::INTERSTITIAL_INIT_OK);
        else if (call.name == "loadInterstitial")
            ctx.sendStatus(AdEvent::INTERSTITIAL_LOADED_OK);
        else if (call.name == "showInterstitial")
            ctx.sendStatus(AdEvent::INTERSTITIAL_OPENED);
    };
    ads->showInterstitial();
    EXPECT_EQ(ext->callNames(), (QStringList{ "initInterstitial", "loadInterstitial", "showInterstitial" }));
    EXPECT_TRUE(ads->statusInterstitial().value("opened").toBool());
}

// Arguments given before the network is up are kept, and a later showBanner() without arguments
// uses them. The default horizontal alignment reaches the extension as BANNER_HALIGN_CENTER.
TEST_F(AdControllerTest, BannerStoresItsArgumentsUntilTheNetworkIsUp)
{
    auto ads = makeController();
    ads->showBanner(
        kUnitA, CAdMob::BANNER_SIZE_BANNER, CAdMob::BANNER_HALIGN_DEFAULT, CAdMob::BANNER_VALIGN_TOP);
    ads->init(kApp);
    EXPECT_EQ(ext->callNames(), QStringList{ "init" });
    ext->sendStatus(AdEvent::INIT_OK);
    ads->showBanner();
    EXPECT_EQ(ext->calls.last().args,
        (QVariantList{ kUnitA, CAdMob::BANNER_SIZE_BANNER, CAdMob::BANNER_HALIGN_CENTER,
            CAdMob::BANNER_VALIGN_TOP, QVariant() }));
    ext->sendStatus(AdEvent::BANNER_SHOW_OK);
    ext->sendStatus(AdEvent::BANNER_OPENED, QStringLiteral("detail"));
    EXPECT_TRUE(ads->statusBanner().value("showed").toBool());
    EXPECT_FALSE(notices.last().data.isValid()) << "the opened level is not passed on";

    ext->failCall(QStringLiteral("hideBanner"));
    ads->hideBanner();
    EXPECT_TRUE(ads->statusBanner().value("showed").toBool()) << "a failed hide changes nothing";
    ext->setResult(QStringLiteral("hideBanner"), {});
    ads->hideBanner();
    // A successful hide clears both flags at once, with no status from the network.
    EXPECT_FALSE(ads->statusBanner().value("showed").toBool());
    EXPECT_FALSE(ads->statusBanner().value("opened").toBool());

    ext->failCall(QStringLiteral("showBanner"));
    // Counted beforehand to show that a failing show raises exactly one notice.
    const int before = int(notices.size());
    ads->showBanner();
    EXPECT_EQ(notices.size(), before + 1);
    EXPECT_EQ(notices.last().eventID, CAdMob::EVENT_BANNER_SHOW_FAIL);
    EXPECT_FALSE(notices.last().data.isValid());
}

TEST_F(AdControllerTest, VolumeFailuresAndUnknownCodesRaiseNothing)
{
    auto ads = started();
    ext->sendStatus(AdEvent::SET_VOLUME_FAIL, QStringLiteral("x"));
    ext->sendStatus(QStringLiteral("SOMETHING_ELSE"), QStringLiteral("x"));
    EXPECT_TRUE(notices.isEmpty());
    // The controller's current event must not change either, not just the list of notices.
    EXPECT_NE(ads->eventID(), CAdMob::EVENT_SET_VOLUME_FAIL);
}

// Changing the returned map must not reach the controller's own state.
TEST_F(AdControllerTest, StatusObjectsAreCopies)
{
    auto ads = started();
    QVariantMap status = ads->statusInterstitial();
    status["loaded"] = true;
    status["id"] = kUnitB;
    EXPECT_FALSE(ads->statusInterstitial().value("loaded").toBool());
    // QVariantMap sorts its keys, so the names are listed alphabetically; an added or missing key
    // fails the comparison.
    EXPECT_EQ(ads->statusInterstitial().keys(),
        (QStringList{ "closed", "id", "inited", "left_app", "loaded", "opened" }));
}
} // namespace
