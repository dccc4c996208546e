// Failures reaching the client engine with the game server running: an unavailable
// server at the table and the message box that follows, a failure while the user waits to
// enter, a token the server no longer knows, and replies of the wrong shape.
#include "CApplication.h"
#include "CAuthManager.h"
#include "CCookie.h"
#include "CGameMessageBox.h"
#include "CReplyText.h"
#include "support/GameCourseFixture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using E = CGameEvent;
using D = CGameDef;
using M = CClientMessage;

CMessage serverError(int errorID)
{
    return { M::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON,
        CReplyText::make(QJsonValue::Null, "L_SERVER_ERROR", errorID), 0 };
}

CGameMessageBox *messageBox(ClientHarness &app)
{
    for (QGraphicsItem *item : app.main()->scene()->items())
        if (auto *box = dynamic_cast<CGameMessageBox *>(item))
            return box;
    return nullptr;
}

using ServerErrorsTest = GameCourseFixture;

TEST_P(ServerErrorsTest, UnavailableServerAtTheTableHoldsItsPollUntilTheBoxCloses)
{
    createGame();
    gatherAndPlay();
    CPollTimers *p = polls();
    app.clearLog();
    app.engine()->parseMessage(serverError(403));
    ASSERT_TRUE(app.engine()->display()->messageShown());
    EXPECT_EQ(app.engine()->display()->messageShownCode(), E::EVENT_SERVER_UNAVAILABLE);
    ASSERT_FALSE(app.requests().isEmpty());
    EXPECT_EQ(app.requests()[0].msgID, S::MSG_ENGINE_CLEANUP);
    EXPECT_FALSE(p->isOpen(D::ID_TIMER_POLL_GAME_SNAPSHOT));
    // Silent however long the box stays up.
    app.clearLog();
    app.advance(60000);
    EXPECT_EQ(app.requestIDs().count(S::MSG_GAME_SNAPSHOT), 0);
    // OK closes it; the table's poll asks again.
    CGameMessageBox *box = messageBox(app);
    ASSERT_NE(box, nullptr);
    app.click(QPointF(CGameMessageBox::OK_X, CGameMessageBox::OK_Y));
    EXPECT_FALSE(app.engine()->display()->messageShown());
    EXPECT_TRUE(p->isOpen(D::ID_TIMER_POLL_GAME_SNAPSHOT) || app.requestIDs().contains(S::MSG_GAME_SNAPSHOT));
    app.advance(2000);
    EXPECT_GE(app.requestIDs().count(S::MSG_GAME_SNAPSHOT), 1);
    EXPECT_TRUE(app.screen(N::GAME_SCREEN_GAME)->enabled());
}

TEST_P(ServerErrorsTest, FailuresAreIgnoredOnceSignedIn)
{
    app.clearLog();
    for (int code : { 402, 403, 405 })
        app.engine()->parseMessage(serverError(code));
    EXPECT_FALSE(app.engine()->display()->messageShown());
    EXPECT_TRUE(app.requestIDs(true).isEmpty());
}

TEST_P(ServerErrorsTest, ATokenTheServerNoLongerKnowsSignsOutHereAndStartsOver)
{
    ASSERT_TRUE(app.auth()->signUp());
    app.engine()->parseMessage({ M::MSG_AUTH_RESPONSE, CTypeMessage::MSG_TYPE_JSON,
        CReplyText::make(QJsonValue::Null, "L_ERROR_CHECK_AUTH", 404), 0 });
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    EXPECT_FALSE(app.auth()->signUp());
    EXPECT_TRUE(app.auth()->user().hid.isEmpty());
    EXPECT_FALSE(CCookie::cookie().contains(CCookie::KEY_HID));
    for (const CGameDef::PollTimer &poll : CGameDef::POLL_TIMERS)
        EXPECT_FALSE(polls()->running(poll.id)) << poll.id;
    // The entry signs the device in again.
    app.enter();
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    EXPECT_TRUE(app.auth()->signUp());
}

TEST_P(ServerErrorsTest, RepliesOfTheWrongShapeLeaveNothingUpOrDisabled)
{
    createGame();
    const QList<QString> bodies{
        QStringLiteral("not json"),
        CReplyText::make(QJsonObject{ { "gameID", "x" } }),
        CReplyText::make(QJsonArray{ 1, 2 }),
        CReplyText::make(QStringLiteral("{\"gameID\":-5,\"players\":7}")),
        CReplyText::make(QJsonValue(1e300)),
        CReplyText::make(QJsonValue::Null, "", 2147483647),
    };
    for (int id = M::FIRST - 1; id <= M::LAST + 1; ++id) {
        if (id == M::MSG_ENGINE_INITED || id == M::MSG_AUTH_RESPONSE)
            continue; // these two are the login's and start-up's own
        for (const QString &body : bodies)
            app.engine()->parseMessage({ id, CTypeMessage::MSG_TYPE_JSON, body, 0 });
    }
    app.advance(200);
    app.engine()->display()->hideMessage();
    EXPECT_EQ(app.currentScreen(), N::GAME_SCREEN_RECRUIT);
    EXPECT_TRUE(app.screen(N::GAME_SCREEN_RECRUIT)->enabled());
    // The created game is still the one made: no half-read record replaced it.
    EXPECT_NE(app.engine()->game().gameID(), 0);
    EXPECT_GT(app.engine()->game().gameID(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    OneThread, ServerErrorsTest, ::testing::Values(true), [](const auto &) { return "OneThread"; });

} // namespace
