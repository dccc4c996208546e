// Options, chat, network settings and the way out on the real local game server: the
// network screen's settings checked and applied, a chat line sent trimmed, the exit
// sequence with a game at the table and the log-out from the exit dialog.
#include "AdEvent.h"
#include "AdMob.h"
#include "CAdSettings.h"
#include "CApplication.h"
#include "CAuthManager.h"
#include "CCookie.h"
#include "CEngineError.h"
#include "CExtensionRegistry.h"
#include "CFakeExtensionContext.h"
#include "CGameChatBox.h"
#include "CGameDialogConfirm.h"
#include "CGameScreenNetwork.h"
#include "CSimpleEdit.h"
#include "LANG.h"

#include "support/GameCourseFixture.h"
#include <QApplication>
#include <QWidget>

#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using E = CGameEvent;
using D = CGameDef;

// The client is started but never told to enter, so the test begins on the welcome screen. A skip
// in SetUp also keeps the test body from running.
class NetworkSettingsFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ClientHarness::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        ASSERT_TRUE(app.start(true));
    }
    ClientHarness app;
};

TEST_F(NetworkSettingsFlowTest, SettingsAreCheckedThenStoredAndAppliedOnlyWhenChanged)
{
    CClientDisplay *display = app.engine()->display();
    auto *network = qobject_cast<CGameScreenNetwork *>(app.screen(N::GAME_SCREEN_NETWORK));
    ASSERT_NE(network, nullptr);
    const struct
    {
        int kind;
        QString remote; // address[:port] of a LAN host
        QString web; // the web-API base
        int error; // message shown; 0 none
        const char *setEngine; // the new connect step's choice; nullptr: none, back instead
    } cases[] = {
        { 1, "", "", CEngineError::ERROR_EMPTY_REMOTE_ADDRESS, nullptr },
        { 1, "127.0.0.1:99", "", CEngineError::ERROR_REMOTE_PORT, nullptr },
        { 1, "127.0.0.1:65536", "", CEngineError::ERROR_REMOTE_PORT, nullptr },
        { 1, "127.0.0.1:100", "", 0, R"({"type":1,"host":"127.0.0.1","port":100})" },
        { 1, "127.0.0.1:100", "", 0, nullptr }, // the same again: back, no reconnect
        { 2, "", "", CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, nullptr },
        { 2, "", "http://games.example.org/kestrum/", CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, nullptr },
        { 2, "", "http://127.0.0.1:1/kestrum/", 0, R"({"type":2,"host":"http://127.0.0.1:1/kestrum/"})" },
        // Only the base changes while the kind stays: still a change.
        { 2, "", "http://127.0.0.1:2/kestrum/", 0, R"({"type":2,"host":"http://127.0.0.1:2/kestrum/"})" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::number(c.kind) + " " + c.remote + c.web).toStdString());
        ASSERT_EQ(app.currentScreen(), N::GAME_SCREEN_WELCOME);
        display->changeScreen(N::GAME_SCREEN_NETWORK);
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_NETWORK));
        network->setNetworkID(c.kind);
        network->setRemoteServer(c.remote);
        network->setRemoteWebServer(c.web);
        // Cleared after the screen change and the field setup, so the log holds only what the
        // confirming event causes.
        app.clearLog();
        app.report(N::GAME_SCREEN_NETWORK, E::EVENT_NETWORK);
        app.advance(100);
        // A refused row shows its message, sends no request and stays on the network screen. The
        // steps after the checks bring the client back to the welcome screen, which the next row
        // asserts first.
        if (c.error) {
            EXPECT_TRUE(display->messageShown());
            EXPECT_EQ(display->messageShownCode(), c.error);
            EXPECT_TRUE(app.requestIDs().isEmpty());
            EXPECT_EQ(app.currentScreen(), N::GAME_SCREEN_NETWORK);
            display->hideMessage();
            app.report(N::GAME_SCREEN_NETWORK, E::EVENT_CLOSED); // the network screen has no close: stays
            // Emptied by hand here, whereas an accepted row has to leave the stack empty by
            // itself, as the check at the end of the loop shows.
            network->stack().clear();
            display->changeScreen(N::GAME_SCREEN_WELCOME);
            ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
            continue;
        }
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
        // Other requests may be logged along the way, so only the engine choices are collected and
        // counted.
        QList<ClientHarness::Entry> setEngine;
        for (const ClientHarness::Entry &e : app.requests())
            if (e.msgID == S::MSG_SET_ENGINE)
                setEngine << e;
        if (!c.setEngine) {
            EXPECT_TRUE(setEngine.isEmpty());
        } else {
            ASSERT_EQ(setEngine.size(), 1);
            // Both sides are compared as parsed JSON objects, so the order of the keys and the
            // spacing don't matter.
            EXPECT_EQ(setEngine[0].body(), QJsonDocument::fromJson(c.setEngine).object());
            EXPECT_EQ(CCookie::cookie().networkID(), c.kind);
        }
        EXPECT_TRUE(network->stack().isEmpty());
    }
    // The last web row's base is what stays stored, and port 100 from the LAN rows is still there
    // after the switch to the web kind.
    EXPECT_EQ(CCookie::cookie().remoteWebServer(), "http://127.0.0.1:2/kestrum/");
    EXPECT_EQ(CCookie::cookie().remotePort(), 100);
}

TEST(NetworkScreenFillTest, RemoteFieldShowsThePortUnlessItIsTheDefaultAndTheWindowTakesTheTitle)
{
    if (!ClientHarness::packageBuilt())
        GTEST_SKIP() << "resources.bin is not built";
    for (const auto &[port, shown] : std::initializer_list<std::pair<int, const char *>>{
             { 9545, "192.168.1.20" }, { 9000, "192.168.1.20:9000" } }) {
        ClientHarness app;
        // The values go into the cookie after the harness is made and before it starts, so the
        // screen is checked against settings that were present at start.
        CCookie::cookie().setValue(CCookie::KEY_REMOTE_ADDRESS, QStringLiteral("192.168.1.20"));
        CCookie::cookie().setValue(CCookie::KEY_REMOTE_PORT, port);
        ASSERT_TRUE(app.start(true));
        auto *network = qobject_cast<CGameScreenNetwork *>(app.screen(N::GAME_SCREEN_NETWORK));
        EXPECT_EQ(network->remoteServer(), shown);
        bool titled = false;
        // One window with the title is enough; other top-level windows of the test process may
        // carry different ones.
        for (QWidget *window : QApplication::topLevelWidgets())
            titled = titled || window->windowTitle() == LANG::getString(QStringLiteral("L_GAME_TITLE"));
        EXPECT_TRUE(titled);
    }
}

using ExitTest = GameCourseFixture;

TEST_P(ExitTest, ClosingTheWindowAtTheTableLeavesTheGameAndEndsWithinASecond)
{
    createGame();
    gatherAndPlay();
    app.advance(2000);
    // The two seconds at the table have produced poll traffic. Clearing it leaves only what the
    // exit request sends.
    app.clearLog();
    EXPECT_TRUE(CApplication::requestExit()); // the engine took the platform's request over
    // The chat poll is the only one whose gate the way out leaves open.
    const auto requestsNow = [&] {
        QList<ClientHarness::Entry> out;
        for (const ClientHarness::Entry &e : app.requests())
            if (e.msgID != S::MSG_CHAT_MESSAGES)
                out << e;
        return out;
    };
    // No time is advanced between the exit request and this reading, so both requests must go out
    // within the call itself, clean-up first and the leaving of the game second.
    const QList<ClientHarness::Entry> requests = requestsNow();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].msgID, S::MSG_ENGINE_CLEANUP);
    EXPECT_EQ(requests[1].msgID, S::MSG_LEFT_GAME);
    // A missing field would read as -1, so 0 shows that gameID was really sent with that value.
    EXPECT_EQ(requests[1].body().value("gameID").toInt(-1), 0);
    EXPECT_TRUE(CApplication::requestExit()); // a second close adds nothing
    // The exit is bracketed in time: no exit code after 900 ms, code 0 by 1500 ms. The request
    // count stays at two throughout, even after the second close.
    app.advance(900);
    EXPECT_EQ(requestsNow().size(), 2);
    EXPECT_FALSE(app.exitCode().has_value());
    app.advance(600);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(requestsNow().size(), 2);
}

TEST_P(ExitTest, ChatLinesAreSentTrimmedAndBlankOnesNotAtAll)
{
    auto *chat = qobject_cast<CGameChatBox *>(app.engine()->display()->chatBox());
    ASSERT_NE(chat, nullptr);
    // The chat has to be visible before its edit field can be clicked in the loop below.
    app.engine()->display()->setChatVisible(true);
    const struct
    {
        QString typed;
        const char *sent; // nullptr: nothing
    } cases[] = { { "  hello there  ", "hello there" }, { "   ", nullptr }, { "x", "x" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        app.clickOn(chat->edit());
        app.type(c.typed);
        app.clearLog();
        // The key press goes straight to the scene and is handled before sendEvent returns; the
        // 100 ms that follow give the request time to reach the log.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(app.main()->scene(), &enter);
        app.advance(100);
        QList<ClientHarness::Entry> lines;
        for (const ClientHarness::Entry &e : app.requests())
            if (e.msgID == S::MSG_CHAT_MESSAGE)
                lines << e;
        if (c.sent) {
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(lines[0].body().value("msg").toString(), c.sent);
            EXPECT_EQ(lines[0].body().value("gameID").toInt(-1), 0); // the lobby
        } else {
            EXPECT_TRUE(lines.isEmpty());
        }
        // The field must be empty even after a blank line that wasn't sent. Otherwise the three
        // spaces of the second row would still stand before the "x" of the third.
        EXPECT_TRUE(chat->message().isEmpty());
    }
}

TEST_P(ExitTest, LogOutFromTheExitDialogLeavesNoToken)
{
    createGame();
    // Kept as a copy before the log-out, because the user's token is empty afterwards and both
    // requests must be compared with the old one.
    const QString token = app.auth()->user().hid;
    ASSERT_FALSE(token.isEmpty());
    app.clearLog();
    app.engine()->display()->showExitDialog();
    CGameDialogConfirm *dialog = nullptr;
    // The dialog is found among the scene's visible items. A graphics item isn't necessarily a
    // QObject, hence dynamic_cast rather than qobject_cast.
    for (QGraphicsItem *item : app.main()->scene()->items())
        if (auto *d = dynamic_cast<CGameDialogConfirm *>(item); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    app.clickOn(dialog->leftButton()); // log out
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    QList<ClientHarness::Entry> out = app.requests();
    QList<int> ids;
    for (const ClientHarness::Entry &e : out)
        if (e.msgID == S::MSG_REMOVE_GAME || e.msgID == S::MSG_LOGOUT)
            ids << e.msgID;
    // The created game goes first, then the two log-outs with the same token.
    ASSERT_GE(ids.size(), 3);
    EXPECT_EQ(ids[0], S::MSG_REMOVE_GAME);
    QList<QJsonObject> logouts;
    for (const ClientHarness::Entry &e : out)
        if (e.msgID == S::MSG_LOGOUT)
            logouts << e.body();
    ASSERT_EQ(logouts.size(), 2);
    // QJsonObject lists its keys in sorted order, so these lists don't depend on how the request
    // was built. The first log-out names the user as well, the second carries the token alone.
    EXPECT_EQ(logouts[0].keys(), QStringList({ "hid", "userID" }));
    EXPECT_EQ(logouts[1].keys(), QStringList({ "hid" }));
    EXPECT_EQ(logouts[0].value("hid").toString(), token);
    EXPECT_EQ(logouts[1].value("hid").toString(), token);
    EXPECT_FALSE(CCookie::cookie().contains(CCookie::KEY_HID));
    EXPECT_TRUE(app.auth()->user().hid.isEmpty());
    EXPECT_FALSE(app.auth()->signUp());
}

// The ad network on a fake extension: installed before the client starts, as a device's is.
class AdsTest : public ::testing::Test
{
protected:
    // The extension and the settings reader have to be in place before the harness starts. The
    // factory hands out the same fake each time, so the statuses a test sends reach the context
    // the client uses. The reader answers every key with an invalid QVariant, meaning no stored
    // setting.
    void SetUp() override
    {
        if (!ClientHarness::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        CExtensionRegistry::install(AdMob::EXTENSION_ID, [this] { return ext; });
        CAdSettings::setReader([](const QString &) { return QVariant(); });
        app = std::make_unique<ClientHarness>();
        ASSERT_TRUE(app->start(true));
        ASSERT_TRUE(app->registerDevice(QStringLiteral("Ada Lovelace")));
    }
    void TearDown() override
    {
        // The client is destroyed first, while the extension it was started with is still
        // registered; only then are the registry and the reader reset for other tests.
        app.reset();
        CExtensionRegistry::clear();
        CAdSettings::setReader(nullptr);
    }
    std::shared_ptr<CFakeExtensionContext> ext = std::make_shared<CFakeExtensionContext>();
    std::unique_ptr<ClientHarness> app;
};

// Reports the ads as initialised and loaded, then follows two paths: a reward becoming a payment
// request, and an exit held back until the interstitial closes.
TEST_F(AdsTest, RewardPaysFiftyCoinsAndTheExitWaitsForTheInterstitial)
{
    for (const QString &status :
        { AdEvent::INIT_OK, AdEvent::INTERSTITIAL_INIT_OK, AdEvent::REWARDEDVIDEO_INIT_OK,
            AdEvent::INTERSTITIAL_LOADED_OK, AdEvent::REWARDEDVIDEO_LOADED_OK })
        ext->sendStatus(status);
    EXPECT_TRUE(ext->callNames().contains("loadInterstitial"));
    EXPECT_TRUE(ext->callNames().contains("loadRewardedVideo"));
    app->clearLog();
    // The ad reports an amount of 1000, yet the request must carry 50, so the sum paid doesn't
    // follow the number in the ad's message.
    ext->sendStatus(AdEvent::REWARDEDVIDEO_REWARDED, QStringLiteral("{\"amount\":1000,\"type\":\"coins\"}"));
    app->advance(100);
    QList<ClientHarness::Entry> paid;
    for (const ClientHarness::Entry &e : app->requests())
        if (e.msgID == S::MSG_REMUNERATION)
            paid << e;
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].body().value("remuneration").toInt(), 50);

    // Forgets the loading calls, so the showInterstitial found below comes from the exit request.
    ext->clearCalls();
    ASSERT_FALSE(app->exitCode().has_value());
    EXPECT_TRUE(CApplication::requestExit());
    ASSERT_FALSE(app->exitCode().has_value());
    EXPECT_TRUE(ext->callNames().contains("showInterstitial"));
    // Three seconds is well beyond the 1500 ms in which the exit at the table ends, so the missing
    // exit code shows that the ad is what holds it.
    app->advance(3000);
    EXPECT_FALSE(app->exitCode().has_value()); // the ad is on show
    ext->sendStatus(AdEvent::INTERSTITIAL_CLOSED);
    // Closing the ad starts the rest of the way out: still no exit code after 450 ms, code 0 by
    // 550 ms.
    app->advance(450);
    EXPECT_FALSE(app->exitCode().has_value());
    app->advance(100);
    EXPECT_EQ(app->exitCode(), 0);
}

// The exit tests take a thread mode as parameter but are run with true alone, the one-thread mode.
INSTANTIATE_TEST_SUITE_P(
    OneThread, ExitTest, ::testing::Values(true), [](const auto &) { return "OneThread"; });

} // namespace
