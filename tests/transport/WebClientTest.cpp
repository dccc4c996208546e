// The web client and the web-API model against a real local HTTP server.
#include "CClientMessage.h"
#include "CClientRequestQueue.h"
#include "CEngineClientWeb.h"
#include "CEngineServerCustom.h"
#include "CEngineServerModelWebProxy.h"
#include "CManualClock.h"
#include "CServerMessage.h"
#include "CServerOperationTable.h"
#include "CTypeMessage.h"
#include "server/support/CCapturingEngine.h"
#include "support/FakeServerModel.h"
#include "support/TestHttpServer.h"
#include "support/TransportTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using Fault = TestHttpServer::Fault;

namespace {

// Posts requests through a web client to an HTTP server on this machine, behind which a fake model
// records the calls and answers them. What the client hands back lands in log, so a test posts,
// waits with replies(n), then compares the server's requests with the log's messages. Network
// traffic runs in real time, while resends and time limits move when the test advances the manual
// clock.
class WebClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server takes ownership of the model, so the test keeps a plain pointer to it, taken
        // before the model is handed over. That pointer is valid as long as the server keeps the
        // model.
        server = std::make_unique<TestHttpServer>([this](IEngine *engine) {
            auto model = std::make_unique<FakeServerModel>(engine);
            fake = model.get();
            return model;
        });
        client = std::make_unique<CEngineClientWeb>(log.sink());
        // Leaving out the slash makes each test rely on the client putting it back: without it the
        // path and the operation name would run together.
        setBase(server->baseUrl().chopped(1)); // without its last "/"
    }
    // Sets the address by the same message an application sends. No reply reaches the log for it,
    // so tests can count their messages from zero afterwards.
    void setBase(const QString &url)
    {
        client->parseMessage(
            { CServerMessage::MSG_CONNECT, CTypeMessage::MSG_TYPE_JSON, json({ { "host", url } }), 0 });
    }
    // Waits for at least n messages, counted from the start of the test. More may have come, so a
    // test that needs an exact number checks the size as well.
    bool replies(int n)
    {
        return waitFor([&] { return log.messages.size() >= n; }, 10000);
    }
    // Failures found on the client's side have this one form, whatever the cause, and the text is
    // compared to the letter. The label tells which case of a loop failed.
    void expectServerError(const CMessage &m, const char *what)
    {
        EXPECT_EQ(m.msgID, CClientMessage::MSG_SERVER_ERROR) << what << " " << m.msg.toString().toStdString();
        EXPECT_EQ(m.msgType, CTypeMessage::MSG_TYPE_JSON) << what;
        EXPECT_EQ(m.msg.toString(), R"({"result":null,"errorMessage":"L_SERVER_ERROR","errorID":402})")
            << what;
    }

    // Members are destroyed from the last to the first, so the client goes before the server it
    // talks to, and both go before the log and the clock that they use.
    CManualClock clock;
    MessageLog log;
    FakeServerModel *fake = nullptr;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<CEngineClientWeb> client;
};

} // namespace

TEST_F(WebClient, AnOperationIsOneFormEncodedPost)
{
    // The characters are chosen to break careless encoding: & and = would split the field, + would
    // read back as a space, and % would start an escape.
    const QString password = QString::fromUtf8("p&a=s+s %ü/?#");
    // The counter is static and runs on from test to test, so the expected number is worked out
    // before posting. With the counter at 41, the path ends in register/42.json.
    const int frame = CEngineClientWeb::frameCounter() + 1;
    client->parseMessage(request(CServerMessage::MSG_REGISTRATION,
        json({ { "login", "ann" }, { "password", password }, { "fullName", "Ann B" } })));
    ASSERT_TRUE(replies(1));
    ASSERT_EQ(server->requests.size(), 1);
    const TestHttpServer::Request &r = server->requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/kestrum/register/" + QByteArray::number(frame) + ".json");
    // The query is a bare run of digits with no name or value. It differs between two sends of one
    // frame, as the resend test below checks.
    EXPECT_TRUE(QRegularExpression("^\\d{14,17}$").match(QString::fromLatin1(r.query)).hasMatch())
        << r.query.data();
    EXPECT_EQ(r.headers.value("pragma"), "no-cache");
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(r.body.contains('+')); // every value percent-encoded on its own
    // Comparing the whole map also rules out extra fields. The payload's fullName travels as name,
    // and clientID is added by the client.
    EXPECT_EQ(r.form,
        (QMap<QString, QString>{ { "clientID", "4.2.5.1010" }, { "login", "ann" }, { "password", password },
            { "name", "Ann B" } }));
    // The reply goes out under the server's msgID, with the server's reply text.
    ASSERT_EQ(log.messages.size(), 1);
    // The fake's answer names the model method that was called, so the text also proves that the
    // register path led to doRegistry.
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(log.messages[0].msg.toString(), R"({"result":"doRegistry","errorMessage":"","errorID":400})");
    EXPECT_EQ(log.messages[0].frameID, 0);
}

TEST_F(WebClient, OperationNamesAndFields)
{
    struct Case
    {
        CMessage request;
        QString path;
        QMap<QString, QString> form;
    };
    // The form is not a copy of the payload. Request 20014 drops its gameID, 20029 sends ownerID 3
    // as userID, and 20005 sends its auth as hid. An empty auth still goes out as an empty hid,
    // while a field missing from the payload is left out.
    const QList<Case> cases{
        { request(20014, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } })), "listInvitingGames",
            { { "hid", "h" }, { "ownerID", "3" } } },
        { request(20015, json({ { "hid", "h" }, { "userID", 3 } })), "listAvailableGames",
            { { "hid", "h" }, { "userID", "3" } } },
        { request(20029, json({ { "hid", "h" }, { "ownerID", 3 } })), "listSavedGames",
            { { "hid", "h" }, { "userID", "3" } } },
        { request(
              20009, json({ { "hid", "h" }, { "userID", 3 }, { "userName", "N" }, { "avatar", "pic.png" } })),
            "saveProfile", { { "hid", "h" }, { "userID", "3" }, { "name", "N" }, { "avatar", "pic.png" } } },
        { { 20011, CTypeMessage::MSG_TYPE_STRING, QString(), 0 }, "costGames", {} },
        { request(20024, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 3 }, { "card", 0 } })),
            "gameCall", { { "hid", "h" }, { "gameID", "9" }, { "userID", "3" }, { "card", "0" } } },
        { request(20022, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } })), "distributionCards",
            { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" } } },
        { request(20032, json({ { "hid", "h" }, { "userID", 3 }, { "gameID", 0 }, { "msg", "a&b" } })),
            "sendMessage", { { "hid", "h" }, { "userID", "3" }, { "gameID", "0" }, { "msg", "a&b" } } },
        // An absent field sends nothing.
        { request(20008, json({ { "hid", "h" } })), "logout", { { "hid", "h" } } },
        // The other operations' names and fields.
        { request(20005, json({ { "auth", "" } })), "checkAuth", { { "hid", "" } } },
        { request(20007, json({ { "login", "l" }, { "password", "p" } })), "signUp",
            { { "login", "l" }, { "password", "p" } } },
        { request(20010, json({ { "hid", "h" }, { "userID", 3 } })), "deleteProfile",
            { { "hid", "h" }, { "userID", "3" } } },
        { request(20034, json({ { "hid", "h" }, { "userID", 3 }, { "remuneration", 50 } })), "remunerate",
            { { "hid", "h" }, { "userID", "3" }, { "remuneration", "50" } } },
        { request(20021, json({ { "hid", "h" }, { "userID", 3 }, { "gameID", 9 } })), "gameSnapshot",
            { { "hid", "h" }, { "userID", "3" }, { "gameID", "9" } } },
        { request(20012, json({ { "hid", "h" }, { "ownerID", 3 } })), "createGame",
            { { "hid", "h" }, { "ownerID", "3" } } },
        { request(20013, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } })), "removeGame",
            { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" } } },
        { request(20016, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } })),
            "invitePlayer", { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20017, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } })),
            "removePlayer", { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20019, json({ { "hid", "h" }, { "gameID", 0 }, { "userID", 4 } })), "leftGame",
            { { "hid", "h" }, { "gameID", "0" }, { "userID", "4" } } },
        { request(20018, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 4 } })), "joinGame",
            { { "hid", "h" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20020, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } })), "startGame",
            { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" } } },
        { request(20023, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } })),
            "requestCard", { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20025, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 4 }, { "suit", 2 } })),
            "gameSetSuit", { { "hid", "h" }, { "gameID", "9" }, { "userID", "4" }, { "suit", "2" } } },
        { request(20026, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } })),
            "callNPC", { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20027, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } })),
            "suitNPC", { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" }, { "userID", "4" } } },
        { request(20031, json({ { "hid", "h" }, { "limit", 10 } })), "ratingList",
            { { "hid", "h" }, { "limit", "10" } } },
        { request(20028, json({ { "hid", "h" }, { "gameID", 9 } })), "resetTrigger",
            { { "hid", "h" }, { "gameID", "9" } } },
        { request(20030, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } })), "restoreGame",
            { { "hid", "h" }, { "ownerID", "3" }, { "gameID", "9" } } },
        { request(20033, json({ { "hid", "h" }, { "gameID", 9 } })), "chatMessages",
            { { "hid", "h" }, { "gameID", "9" } } },
    };
    // Each case waits for its reply before the next is posted, so the request at index i belongs
    // to case i.
    for (int i = 0; i < cases.size(); ++i) {
        client->parseMessage(cases[i].request);
        ASSERT_TRUE(replies(i + 1));
        const TestHttpServer::Request &r = server->requests.value(i);
        EXPECT_EQ(r.operation, cases[i].path);
        QMap<QString, QString> expected = cases[i].form;
        // The client adds clientID to each of these forms, so it is put in here instead of being
        // repeated in the table.
        expected.insert("clientID", "4.2.5.1010");
        EXPECT_EQ(r.form, expected) << cases[i].path.toStdString();
    }
}

TEST_F(WebClient, EveryRequestReachesTheWebServersModelAsTheDispatcherCallsItsOwn)
{
    // The tests' web server maps each form back onto the model call; the call must be the
    // one the dispatcher makes on the device's own roads, so one test of the game holds for
    // both. A payload carries every field its request reads, except a defaulted one (the
    // web API keeps its own filter of the inviting list).
    using Table = CServerOperationTable;
    // The hid sits inside a serialized login, because fields under the HidFromAuth rule take it
    // from there. Both the dispatcher and the web road must come out with "abc".
    const QString login = json({ { "id", 5 }, { "hid", "abc" }, { "remained", 0 } });
    int sent = 0;
    for (const Table::Operation &op : Table::operations()) {
        if (!op.requestID || !op.webName || op.payload != Table::Payload::Json)
            continue;
        QJsonObject payload;
        for (const Table::RequestField &field : op.request) {
            // Payload keys are the source names, which can differ from the names of the model's
            // arguments. A text value repeats its key, as in "t-login", so two texts that changed
            // places would show up in the comparison.
            const QString source = field.sourceName();
            if (field.rule == Table::Rule::Int)
                payload.insert(source, 7);
            else if (field.rule == Table::Rule::Text)
                payload.insert(source, "t-" + source);
            else if (field.rule == Table::Rule::HidFromAuth)
                payload.insert(source, login);
        }
        const CMessage message
            = request(*op.requestID, QJsonDocument(payload).toJson(QJsonDocument::Compact));
        // The expected arguments come from the dispatcher's own code, not from a second list
        // written here. The result is optional and is dereferenced below, so it has to be checked
        // first.
        const auto expected = CEngineServerCustom::argumentsFor(message);
        ASSERT_TRUE(expected) << op.member;
        client->parseMessage(message);
        ASSERT_TRUE(replies(++sent)) << op.member;
        ASSERT_EQ(fake->calls.size(), sent);
        const FakeServerModel::Call &call = fake->calls.last();
        EXPECT_EQ(call.op, QLatin1String(op.member));
        QVariantMap args = *expected;
        // The frame number is given out by the client when it sends, so it is taken from the
        // request the server saw and put over whatever the dispatcher's arguments hold.
        args.insert("frameID", server->requests.last().frameID);
        EXPECT_EQ(call.args, args) << op.member;
    }
    // The table has 32 rows. One has no request and another has no web name, which leaves 30, and
    // one of those has a payload that is not JSON. A new operation that fits the filter changes
    // this number.
    EXPECT_EQ(sent, 29);
}

TEST_F(WebClient, EngineStartIsAnsweredAtOnceWithoutARequest)
{
    client->parseMessage({ CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING, "/storage", 0 });
    // There is no wait before this check: the reply must already be in the log when parseMessage
    // returns.
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(log.messages[0].msg.toString(), R"({"result":null,"errorMessage":"","errorID":400})");
    EXPECT_TRUE(client->queue().isEmpty());
    EXPECT_TRUE(server->requests.isEmpty());
}

TEST_F(WebClient, BaseAddressRules)
{
    // Each row gives the address as set, the address as kept and whether it may be used. A missing
    // last slash is added once, and an empty address stays empty. A refused address is still kept
    // in the same form, so the refusal shows in isUrlAllowed() alone.
    const QList<std::tuple<QString, QString, bool>> cases{
        { "https://games.example.org/kestrum", "https://games.example.org/kestrum/", true },
        { "https://games.example.org/kestrum/", "https://games.example.org/kestrum/", true },
        { "http://127.0.0.1:8080/kestrum", "http://127.0.0.1:8080/kestrum/", true },
        { "http://localhost/kestrum/", "http://localhost/kestrum/", true },
        { "http://[::1]/kestrum/", "http://[::1]/kestrum/", true },
        // Plain http elsewhere would carry passwords and tokens in clear.
        { "http://games.example.org/kestrum/", "http://games.example.org/kestrum/", false },
        { "ftp://games.example.org/kestrum/", "ftp://games.example.org/kestrum/", false },
        { "", "", false },
    };
    for (const auto &[given, kept, allowed] : cases) {
        setBase(given);
        EXPECT_EQ(client->webModel()->urlAPI(), kept);
        EXPECT_EQ(client->webModel()->isUrlAllowed(), allowed) << given.toStdString();
    }
    // A refused base fails every request at once, without a request.
    setBase("http://games.example.org/kestrum/");
    // The error is expected at once, with no wait, and the queue must be empty after it, or the
    // refused request would block those that follow.
    client->parseMessage(snapshot(1));
    ASSERT_EQ(log.messages.size(), 1);
    expectServerError(log.messages[0], "refused base");
    EXPECT_TRUE(client->queue().isEmpty());
}

TEST_F(WebClient, FailedOrUnreadableAnswersBecomeServerErrorsAndTheQueueMovesOn)
{
    // The order matters: each request uses up one fault, in the order of posting, and the error at
    // index i is checked against the label at index i.
    const QList<std::pair<Fault, const char *>> faults{
        { Fault::NotJson, "not json" },
        { Fault::MissingErrorID, "no errorID" },
        { Fault::NullErrorID, "null errorID" },
        { Fault::Http500, "HTTP 500" },
        { Fault::Reset, "reset" },
        { Fault::Truncated, "truncated" },
        { Fault::Huge, "over 16 MiB" },
        { Fault::BadReplyId, "request id" },
        { Fault::Redirect, "redirect" },
    };
    for (const auto &[fault, what] : faults)
        server->queueFault(fault);
    // Nine faults and ten requests: the last one meets no fault, so its normal reply proves that
    // nine failures in a row did not stop the queue.
    for (int i = 0; i < faults.size() + 1; ++i)
        client->parseMessage(snapshot(i + 1));
    ASSERT_TRUE(replies(faults.size() + 1));
    for (int i = 0; i < faults.size(); ++i)
        expectServerError(log.messages[i], faults[i].second);
    EXPECT_EQ(log.messages.last().msgID, CClientMessage::MSG_GAME_SNAPSHOT);
    EXPECT_EQ(server->distinctRequests(), faults.size() + 1); // a failed request is not repeated
}

TEST_F(WebClient, ServerErrorsArePassedOnUnderTheServersMsgID)
{
    // Replaces the fake's usual answer. The call's own frameID is passed back, since that is what
    // ties an answer to its request. A well-formed error from the server keeps its own number, 404
    // here, and is not turned into the client's 402.
    fake->onCall = [](FakeServerModel &self, const FakeServerModel::Call &call) {
        self.reply(CClientMessage::MSG_AUTH_RESPONSE, R"({"result":null,"errorMessage":"L_X","errorID":404})",
            call.args.value("frameID").toInt());
    };
    client->parseMessage(snapshot(1));
    ASSERT_TRUE(replies(1));
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(log.messages[0].msg.toString(), R"({"result":null,"errorMessage":"L_X","errorID":404})");
}

TEST_F(WebClient, TwoAnswersToOneRequestPassOnce)
{
    // Just the first request is answered twice. The second one is there to show that the spare
    // answer is not taken for its reply.
    server->queueFault(Fault::TwoAnswers);
    client->parseMessage(snapshot(1));
    client->parseMessage(snapshot(2));
    ASSERT_TRUE(replies(2));
    // The result of this wait is ignored on purpose: it gives a third message 300 ms to turn up,
    // and the next line checks that none did.
    waitFor([&] { return log.messages.size() > 2; }, 300);
    EXPECT_EQ(log.messages.size(), 2);
    EXPECT_EQ(log.count(CClientMessage::MSG_GAME_SNAPSHOT), 2);
}

TEST_F(WebClient, AResendSilentlyAbortsTheEarlierRequestOfItsFrame)
{
    server->queueFault(Fault::Delay);
    client->parseMessage(snapshot(1));
    ASSERT_TRUE(waitFor([&] { return server->held() == 1; }));
    // The first request is held by the server, so moving the clock by one interval makes the
    // client send the same frame again. The fault is used up by then, and the second send is
    // answered normally.
    clock.advance(CClientRequestQueue::RESEND_INTERVAL_MS);
    ASSERT_TRUE(replies(1));
    EXPECT_EQ(server->requests.size(), 2);
    EXPECT_EQ(server->requests[0].frameID, server->requests[1].frameID);
    EXPECT_NE(server->requests[0].query, server->requests[1].query); // a fresh address per send
    // The held answer is let go after the frame has been answered. It belongs to an aborted
    // request, so it must add no message, and nothing may stay pending in the model.
    server->release();
    waitFor([&] { return log.messages.size() > 1; }, 300);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_GAME_SNAPSHOT);
    EXPECT_EQ(client->webModel()->pendingRequests(), 0);
}

TEST_F(WebClient, AFrameNeverAnsweredFailsThirtySecondsAfterItsFirstSendAndTheQueueGoesOn)
{
    // The server takes the first send and both resends of frame 1 and answers none of them.
    for (int i = 0; i < 3; ++i)
        server->queueFault(Fault::NoAnswer);
    // The second snapshot waits in the queue while the first is unanswered, which is why the
    // server sees one request at this point.
    client->parseMessage(snapshot(1));
    client->parseMessage(snapshot(2));
    ASSERT_TRUE(waitFor([&] { return server->requests.size() == 1; }));
    for (int sends = 2; sends <= 3; ++sends) {
        clock.advance(CClientRequestQueue::RESEND_INTERVAL_MS);
        // Each resend has to reach the server before the clock moves on, so that the three queued
        // faults are used by the three sends of this frame.
        ASSERT_TRUE(waitFor([&] { return server->requests.size() == sends; }));
    }
    // Two intervals have already passed, so this step takes the clock to one millisecond before
    // the limit. The limit counts from the first send, and resends do not extend it. A fourth send
    // would meet no fault and be answered, so silence here also shows that none went out.
    clock.advance(
        CEngineServerModelWebProxy::REQUEST_TIMEOUT_MS - 2 * CClientRequestQueue::RESEND_INTERVAL_MS - 1);
    waitFor([&] { return !log.messages.isEmpty(); }, 300);
    EXPECT_TRUE(log.messages.isEmpty());
    // The last millisecond reaches the limit: the first frame fails, and the second is sent and
    // answered without any further move of the clock.
    clock.advance(1);
    ASSERT_TRUE(replies(2));
    expectServerError(log.messages[0], "frame 1");
    EXPECT_EQ(log.messages[1].msgID, CClientMessage::MSG_GAME_SNAPSHOT);
    waitFor([&] { return log.messages.size() > 2; }, 300);
    EXPECT_EQ(log.messages.size(), 2);
}

TEST_F(WebClient, CleanupDropsTheFrameInFlight)
{
    server->queueFault(Fault::Delay);
    client->parseMessage(snapshot(1));
    ASSERT_TRUE(waitFor([&] { return server->held() == 1; }));
    // The cleanup forgets the held frame and gives no reply of its own. The next snapshot can
    // therefore go out at once, and the one message expected below is its answer, not the late
    // one.
    client->parseMessage({ CServerMessage::MSG_ENGINE_CLEANUP, CTypeMessage::MSG_TYPE_STRING, QString(), 0 });
    client->parseMessage(snapshot(2));
    ASSERT_TRUE(replies(1));
    server->release();
    waitFor([&] { return log.messages.size() > 1; }, 300);
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_EQ(server->requests.size(), 2);
}

TEST(WebProxy, ARequestThatNeverCompletesFailsAfter30s)
{
    CManualClock clock;
    // The model under test is used here without a client or a queue, so nothing is sent again and
    // the time limit is its own. The server needs no model behind it, as its one request is never
    // answered.
    TestHttpServer server(nullptr);
    server.queueFault(Fault::NoAnswer);
    CCapturingEngine capture;
    CEngineServerModelWebProxy proxy(&capture);
    proxy.init({ { "urlAPI", server.baseUrl() } });
    proxy.doGetGameSnapshot({ { "frameID", 5 }, { "hid", "h" } });
    ASSERT_TRUE(waitFor([&] { return server.requests.size() == 1; }));
    clock.advance(CEngineServerModelWebProxy::REQUEST_TIMEOUT_MS - 1);
    EXPECT_TRUE(capture.isEmpty());
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return capture.count() == 1; }));
    EXPECT_EQ(capture.messages()[0].msgID, CClientMessage::MSG_SERVER_ERROR);
    // The error carries the frame of the request that failed, so whoever sent it can tell which
    // one to give up.
    EXPECT_EQ(capture.messages()[0].frameID, 5);
}

TEST_F(WebClient, AnAvatarIsSentThroughTheInstalledEncoder)
{
    // The application installs the picture encoder; this library sends what it gives.
    const auto profile = [](const QString &avatar) {
        return request(
            20009, json({ { "hid", "h" }, { "userID", 3 }, { "userName", "N" }, { "avatar", avatar } }));
    };
    struct Case
    {
        CEngineServerModelWebProxy::AvatarEncoder encoder;
        QString avatar;
        QString sent;
    };
    // The encoder gets the avatar text whole, including the part after the bars, and its result is
    // sent as it is. With no encoder installed the text goes out unchanged.
    const QList<Case> cases{
        { [](const QString &a) { return "encoded:" + a; }, "pic.png||data", "encoded:pic.png||data" },
        { nullptr, "pic.png||data", "pic.png||data" },
    };
    // The encoder is static and shared by the whole process, so the one found here is put back at
    // the end for the tests that follow.
    const auto installed = CEngineServerModelWebProxy::avatarEncoder();
    for (int i = 0; i < cases.size(); ++i) {
        CEngineServerModelWebProxy::setAvatarEncoder(cases[i].encoder);
        client->parseMessage(profile(cases[i].avatar));
        ASSERT_TRUE(replies(i + 1));
        EXPECT_EQ(server->requests.value(i).form.value("avatar"), cases[i].sent);
        // Only the avatar field is encoded.
        EXPECT_EQ(server->requests.value(i).form.value("name"), "N");
    }
    CEngineServerModelWebProxy::setAvatarEncoder(installed);
}

TEST_F(WebClient, AReplyHandlerThatPostsAgainIsSafe)
{
    // The engine start is answered inside the send, so its handler runs nested in the
    // web client; every reply makes the client engine post its next request at once.
    int handled = 0;
    // The count goes up before anything is posted, because a post can call this handler again
    // before it returns. Odd replies start the engine, whose answer comes nested as the next even
    // number and posts a snapshot.
    log.onMessage = [&](const CMessage &) {
        ++handled;
        // The cleanup gives no reply, so the count is still 3 below and the same call goes on to
        // start the engine.
        if (handled == 3)
            client->parseMessage(
                { CServerMessage::MSG_ENGINE_CLEANUP, CTypeMessage::MSG_TYPE_STRING, QString(), 0 });
        if (handled % 2 == 1 && handled < 9)
            client->parseMessage({ CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING, "/s", 0 });
        else if (handled < 9)
            client->parseMessage(snapshot(handled));
    };
    // Snapshots 0, 2, 4, 6 and 8 are answered as replies 1, 3, 5, 7 and 9, and the engine starts
    // as replies 2, 4, 6 and 8. The ninth reply posts nothing, so the chain ends with five
    // requests and four starts.
    client->parseMessage(snapshot(0));
    ASSERT_TRUE(replies(9));
    waitFor([&] { return log.messages.size() > 9; }, 300);
    EXPECT_EQ(log.messages.size(), 9);
    EXPECT_EQ(log.count(CClientMessage::MSG_ENGINE_INITED), 4);
    EXPECT_EQ(server->distinctRequests(), 5); // each snapshot went out once
    EXPECT_TRUE(client->queue().isEmpty());
}
