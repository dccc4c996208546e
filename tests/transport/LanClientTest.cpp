// The LAN client and its request queue, against a real LAN host and a host under the
// test's control, over loopback.
#include "CClientMessage.h"
#include "CClientRequestQueue.h"
#include "CEngineClientLAN.h"
#include "CEngineServerLAN.h"
#include "CLanObjectCodec.h"
#include "CManualClock.h"
#include "CServerMessage.h"
#include "CTransportTimer.h"
#include "CTypeMessage.h"
#include "support/FakeServerModel.h"
#include "support/RogueHost.h"
#include "support/TransportTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

CMessage control(int msgID, const QString &payload = QString())
{
    return { msgID, payload.isEmpty() ? CTypeMessage::MSG_TYPE_STRING : CTypeMessage::MSG_TYPE_JSON, payload,
        0 };
}

QJsonObject body(const CMessage &m)
{
    return QJsonDocument::fromJson(m.msg.toString().toUtf8()).object();
}

class LanClient : public ::testing::Test
{
protected:
    void SetUp() override { client = std::make_unique<CEngineClientLAN>(log.sink()); }

    void connectTo(quint16 port, const QString &host = "127.0.0.1")
    {
        client->parseMessage(
            control(CServerMessage::MSG_CONNECT, json({ { "host", host }, { "port", port } })));
    }
    void post(const CMessage &m) { client->parseMessage(m); }
    int base() const { return baseFrame; }

    CManualClock clock;
    MessageLog log;
    std::unique_ptr<CEngineClientLAN> client;
    int baseFrame = CEngineClientLAN::frameCounter();
};

// A real host whose connection servers wait until the test answers.
class LanClientWithHost : public LanClient
{
protected:
    void SetUp() override
    {
        LanClient::SetUp();
        models.configure = [this](FakeServerModel &m) { m.answerAtOnce = autoAnswer; };
        host = std::make_unique<CEngineServerLAN>(hostLog.sink(), models.factory());
        host->parseMessage(
            control(CServerMessage::MSG_CONNECT, json({ { "host", "127.0.0.1" }, { "port", 0 } })));
        ASSERT_TRUE(host->isListening());
        connectTo(host->serverPort());
    }
    FakeServerModel *server() { return models.made.size() > 1 ? models.made.last() : nullptr; }
    bool callsReach(int n)
    {
        return waitFor([&] { return server() && server()->calls.size() >= n; });
    }

    bool autoAnswer = false;
    MessageLog hostLog;
    FakeModels models;
    std::unique_ptr<CEngineServerLAN> host;
};

} // namespace

TEST_F(LanClientWithHost, OneFrameInFlightInQueueOrder)
{
    post(snapshot(1));
    post(snapshot(2));
    post(snapshot(3));
    ASSERT_TRUE(callsReach(1));
    EXPECT_EQ(server()->calls.size(), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(callsReach(i + 1));
        EXPECT_EQ(server()->calls[i].args.value("gameID"), i + 1);
        EXPECT_EQ(server()->calls[i].args.value("frameID"), base() + i + 1);
        server()->answer(server()->calls[i]);
        ASSERT_TRUE(waitFor([&] { return log.messages.size() == i + 1; }));
    }
    for (const CMessage &m : log.messages) {
        EXPECT_EQ(m.msgID, CClientMessage::MSG_GAME_SNAPSHOT);
        EXPECT_EQ(m.frameID, 0); // never crosses the hub
    }
    EXPECT_TRUE(client->queue().isEmpty());
}

TEST_F(LanClientWithHost, EqualRequestsAndAFullQueueAreDropped)
{
    post(snapshot(1));
    post(snapshot(1)); // equal to the head in flight
    post(snapshot(2));
    post(snapshot(2)); // equal to a waiting frame
    EXPECT_EQ(client->queue().size(), 2);
    for (int i = 3; i <= 200; ++i)
        post(snapshot(i));
    EXPECT_EQ(client->queue().size(), CClientRequestQueue::MAX_FRAMES);
    // A dropped request gets no reply and takes no frame identifier.
    EXPECT_EQ(CEngineClientLAN::frameCounter(), base() + CClientRequestQueue::MAX_FRAMES);
    ASSERT_TRUE(callsReach(1));
    server()->answer(server()->calls[0]);
    ASSERT_TRUE(callsReach(2));
    EXPECT_EQ(server()->calls[1].args.value("gameID"), 2);
    EXPECT_EQ(log.messages.size(), 1);
}

TEST_F(LanClientWithHost, AnUnansweredHeadIsSentAgainEvery10sKeepingItsPhase)
{
    post(snapshot(1));
    ASSERT_TRUE(callsReach(1));
    clock.advance(4000);
    post(snapshot(2)); // starting the running timer again must not move its phase
    clock.advance(5999);
    EXPECT_EQ(server()->calls.size(), 1);
    clock.advance(1);
    ASSERT_TRUE(callsReach(2));
    EXPECT_EQ(server()->calls[1].args.value("frameID"), base() + 1);
    clock.advance(10000);
    ASSERT_TRUE(callsReach(3));
    // Two answers to the same frame: the first is passed on, the second matches nothing
    // and makes the client send its new head again.
    server()->answer(server()->calls[0]);
    server()->answer(server()->calls[1]);
    ASSERT_TRUE(waitFor([&] { return server()->calls.size() >= 5; }));
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_EQ(server()->calls[3].args.value("frameID"), base() + 2);
    EXPECT_EQ(server()->calls[4].args.value("frameID"), base() + 2);
}

TEST_F(LanClientWithHost, ControlMessages)
{
    post(snapshot(1));
    post(snapshot(2));
    ASSERT_TRUE(callsReach(1));
    // Cleanup empties the queue; the late reply to the dropped head is not passed on.
    post(control(CServerMessage::MSG_ENGINE_CLEANUP));
    EXPECT_TRUE(client->queue().isEmpty());
    server()->answer(server()->calls[0]);
    waitFor([&] { return !log.messages.isEmpty(); }, 300);
    EXPECT_TRUE(log.messages.isEmpty());
    post(snapshot(3));
    ASSERT_TRUE(callsReach(2));
    EXPECT_EQ(server()->calls[1].args.value("gameID"), 3);

    // Leaving a game empties the queue and goes out at once.
    post(snapshot(4));
    const CMessage left{ CServerMessage::MSG_LEFT_GAME, 2,
        json({ { "hid", "h" }, { "gameID", 0 }, { "userID", 2 } }), 0 };
    post(left);
    EXPECT_EQ(client->queue().size(), 1);
    ASSERT_TRUE(callsReach(3));
    EXPECT_EQ(server()->calls[2].op, "doLeftGame");

    // Disconnect forgets the host: requests then wait without being sent.
    post(control(CServerMessage::MSG_DISCONNECT));
    EXPECT_TRUE(client->queue().isEmpty());
    EXPECT_TRUE(client->host().isEmpty());
    EXPECT_EQ(client->port(), 0);
    post(snapshot(5));
    EXPECT_EQ(client->queue().size(), 1);
    clock.advance(30000);
    waitFor([&] { return server()->calls.size() > 3; }, 300);
    EXPECT_EQ(server()->calls.size(), 3);
    EXPECT_TRUE(log.messages.isEmpty()); // nothing is reported for a missing host
}

TEST_F(LanClientWithHost, AReplyHandlerThatPostsAgainIsSafe)
{
    int calls = 0;
    models.configure = [&](FakeServerModel &m) {
        m.onCall = [&](FakeServerModel &self, const FakeServerModel::Call &call) {
            ++calls;
            self.answer(call);
        };
    };
    // Every reply makes the client engine post the next poll (and, once, a cleanup and
    // a disconnect/reconnect) from inside the client's data handler.
    int polls = 0;
    log.onMessage = [&](const CMessage &) {
        ++polls;
        if (polls == 5)
            post(control(CServerMessage::MSG_ENGINE_CLEANUP));
        if (polls == 8) {
            post(control(CServerMessage::MSG_DISCONNECT));
            connectTo(host->serverPort());
        }
        if (polls < 12)
            post(snapshot(polls + 1));
    };
    post(snapshot(1));
    ASSERT_TRUE(waitFor([&] { return polls >= 12; }));
    waitFor([] { return false; }, 100);
    EXPECT_EQ(polls, 12);
    // Each poll went out exactly once.
    EXPECT_EQ(calls, 12);
}

TEST_F(LanClientWithHost, AHostRestartWhileFramesWaitIsReportedOnce)
{
    post(snapshot(1));
    post(snapshot(2));
    ASSERT_TRUE(callsReach(1));
    const quint16 port = host->serverPort();
    host.reset(); // the host goes away with its connections
    ASSERT_TRUE(waitFor([&] { return !log.messages.isEmpty(); }));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_SERVER_ERROR);
    EXPECT_EQ(body(log.messages[0]).value("errorID").toInt(), 403);
    EXPECT_TRUE(body(log.messages[0]).contains("errorMsg"));
    EXPECT_TRUE(client->queue().isEmpty());

    // The host comes back on the same port; the next request connects again.
    models.made.clear();
    autoAnswer = true;
    host = std::make_unique<CEngineServerLAN>(hostLog.sink(), models.factory());
    host->parseMessage(
        control(CServerMessage::MSG_CONNECT, json({ { "host", "127.0.0.1" }, { "port", port } })));
    ASSERT_TRUE(host->isListening());
    post(snapshot(3));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 2; }));
    EXPECT_EQ(log.messages[1].msgID, CClientMessage::MSG_GAME_SNAPSHOT);
}

TEST_F(LanClientWithHost, SwitchingHostsKeepsTheQueue)
{
    post(snapshot(1));
    post(snapshot(2));
    ASSERT_TRUE(callsReach(1));
    RogueHost other;
    connectTo(other.port());
    EXPECT_EQ(client->queue().size(), 2);
    const auto frames = other.frames(1);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].frameID, base() + 1); // the head, written to the new host
    other.reply(base() + 1);
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 1; }));
    EXPECT_EQ(other.frames(2).value(1).frameID, base() + 2);
    EXPECT_EQ(log.count(CClientMessage::MSG_SERVER_ERROR), 0);
}

TEST_F(LanClient, RefusedConnectionsAreReported403AtEveryResend)
{
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
    }
    // The connect step itself fails at once.
    connectTo(port);
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 1; }));
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_SERVER_ERROR);
    EXPECT_EQ(body(log.messages[0]).value("errorID").toInt(), 403);
    EXPECT_FALSE(body(log.messages[0]).value("errorMsg").toString().isEmpty());
    // A request tries again, and so does every resend while it waits.
    post(snapshot(1));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 2; }));
    clock.advance(10000);
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 3; }));
    EXPECT_EQ(body(log.messages[2]).value("errorID").toInt(), 403);
    EXPECT_EQ(client->queue().size(), 1); // the frame waits on
    post(control(CServerMessage::MSG_ENGINE_CLEANUP));
    clock.advance(10000);
    waitFor([&] { return log.messages.size() > 3; }, 300);
    EXPECT_EQ(log.messages.size(), 3);
}

TEST_F(LanClient, AConnectionAttemptTimesOutAfter8s)
{
    RogueHost rogue;
    connectTo(rogue.port());
    post(snapshot(1));
    // Before the event loop has seen the connection complete, 8 s pass.
    clock.advance(CEngineClientLAN::CONNECT_TIMEOUT_MS);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_SERVER_ERROR);
    EXPECT_EQ(body(log.messages[0]).value("errorID").toInt(), 403);
    EXPECT_EQ(client->queue().size(), 1);
    // The resend timer tries again, and this time the connection is made.
    clock.advance(2000);
    EXPECT_EQ(rogue.frames(1).size(), 1);
}

TEST_F(LanClient, RepliesAreMatchedWithTheHead)
{
    RogueHost rogue;
    connectTo(rogue.port());
    post(snapshot(1));
    post(snapshot(2));
    ASSERT_EQ(rogue.frames(1).size(), 1);
    const int f1 = base() + 1, f2 = base() + 2;

    // A reply to a frame other than the head is not passed on; the head goes again.
    rogue.reply(f2);
    ASSERT_EQ(rogue.frames(2).size(), 2);
    EXPECT_EQ(rogue.framesSoFar()[1].frameID, f1);
    EXPECT_TRUE(log.messages.isEmpty());

    // A reply split in two: nothing until the second piece; the resend timer is
    // stopped in between.
    const QByteArray bytes = CLanObjectCodec::encode({ 10019, 2, QStringLiteral("{\"result\":1}"), f1 });
    rogue.write(bytes.left(7));
    ASSERT_TRUE(waitFor([&] { return !client->queue().watchdog().isActive(); }));
    EXPECT_TRUE(log.messages.isEmpty());
    rogue.write(bytes.mid(7));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 1; }));
    EXPECT_EQ(log.messages[0].msgID, 10019);
    EXPECT_EQ(log.messages[0].msg.toString(), "{\"result\":1}");
    ASSERT_EQ(rogue.frames(3).size(), 3);
    EXPECT_EQ(rogue.framesSoFar()[2].frameID, f2);

    // Two answers in one arrival: the match is passed on and the stale one makes the
    // client send its new head again.
    post(snapshot(3));
    const int f3 = base() + 3;
    rogue.write(
        CLanObjectCodec::encode({ 10019, 2, "{}", f2 }) + CLanObjectCodec::encode({ 10019, 2, "{}", f2 }));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 2; }));
    const auto frames = rogue.frames(5);
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames[3].frameID, f3);
    EXPECT_EQ(frames[4].frameID, f3);

    // A reply id outside the reply range never reaches the client engine.
    rogue.reply(f3, 20021);
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 3; }));
    EXPECT_EQ(log.messages[2].msgID, CClientMessage::MSG_SERVER_ERROR);
    EXPECT_EQ(body(log.messages[2]).value("errorID").toInt(), 402);
    EXPECT_TRUE(client->queue().isEmpty());

    // Bytes that are not an object end the connection; the waiting frame is reported.
    post(snapshot(4));
    ASSERT_EQ(rogue.frames(6).size(), 6);
    rogue.write(QByteArray::fromHex("ff"));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 4; }));
    EXPECT_EQ(body(log.messages[3]).value("errorID").toInt(), 403);
    EXPECT_TRUE(client->queue().isEmpty());
}

TEST_F(LanClient, APartialReplyLeftUnfinishedEndsTheConnection)
{
    RogueHost rogue;
    connectTo(rogue.port());
    post(snapshot(1));
    ASSERT_EQ(rogue.frames(1).size(), 1);
    rogue.write(CLanObjectCodec::encode({ 10019, 2, "{}", base() + 1 }).left(4));
    ASSERT_TRUE(waitFor([&] { return !client->queue().watchdog().isActive(); }));
    clock.advance(CEngineClientLAN::PARTIAL_OBJECT_TIMEOUT_MS);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(body(log.messages[0]).value("errorID").toInt(), 403);
    EXPECT_TRUE(client->queue().isEmpty());
}

TEST_F(LanClient, AHostThatSendsPastTheBufferLimitIsDisconnected)
{
    RogueHost rogue;
    connectTo(rogue.port());
    post(snapshot(1));
    ASSERT_EQ(rogue.frames(1).size(), 1);
    // One reply text declared far larger than it will ever be, then more than the limit.
    rogue.write(QByteArray::fromHex("a1636d73677a7fffffff")
        + QByteArray(CEngineClientLAN::MAX_RECEIVE_BUFFER + 1, 'x'));
    ASSERT_TRUE(waitFor([&] { return log.messages.size() == 1; }, 20000));
    EXPECT_EQ(body(log.messages[0]).value("errorID").toInt(), 403);
    EXPECT_TRUE(client->queue().isEmpty());
    EXPECT_FALSE(client->isConnected());
}

TEST_F(LanClient, ADribbledReplyCostsWorkInProportionToItsBytes)
{
    RogueHost rogue;
    connectTo(rogue.port());
    post(snapshot(1));
    ASSERT_EQ(rogue.frames(1).size(), 1);
    const QByteArray bytes = CLanObjectCodec::encode(
        { 10019, 2, json({ { "result", QString(4 * 1024 * 1024, 'r') } }), base() + 1 });
    qsizetype sent = bytes.size() - 64 * 256;
    rogue.write(bytes.left(sent));
    ASSERT_TRUE(waitFor([&] { return client->pendingBytes() == sent; }, 20000));
    for (; sent < bytes.size(); sent += 256) {
        rogue.write(bytes.mid(sent, 256));
        ASSERT_TRUE(waitFor([&] { return client->pendingBytes() == sent + 256 || !log.messages.isEmpty(); }));
    }
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].msgID, 10019);
    EXPECT_LE(client->readWork(), 3 * bytes.size());
}

TEST(LanClientCounters, LanAndWebClientsCountFramesSeparately)
{
    CManualClock clock;
    MessageLog log;
    CEngineClientLAN client(log.sink());
    const int before = CEngineClientLAN::frameCounter();
    client.parseMessage(snapshot(1));
    client.parseMessage(snapshot(2));
    EXPECT_EQ(CEngineClientLAN::frameCounter(), before + 2);
    // MSG_DISCONNECT and MSG_CONNECT never reset the counter.
    client.parseMessage(control(CServerMessage::MSG_DISCONNECT));
    client.parseMessage(control(CServerMessage::MSG_CONNECT, json({ { "host", "" }, { "port", 1 } })));
    client.parseMessage(snapshot(3));
    EXPECT_EQ(client.queue().head().frameID, before + 3);
}
