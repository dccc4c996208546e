/*
 * Drives the message hub with two fake engines and checks that one scripted exchange gives the
 * client the same answers in both modes: handed over within the posting call, or passed through a
 * worker thread's channel. The client fake posts a request, the server fake answers through the
 * same posting function, and the answer leads the client to its next request. The hub must exist
 * before the script starts, and with a worker the tests also wait until the server side is ready.
 */
#include "CClientMessage.h"
#include "CEngine.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTimer.h"
#include "CTypeMessage.h"
#include "support/TestWait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A game server stand-in: answers each request with its reply, echoing the payload.
// MSG_CALL gets two answers, the reply and a snapshot notice, posted back to back.
// MSG_GAME_SNAPSHOT throws, as a broken operation would.
class FakeBackside : public CEngine
{
public:
    FakeBackside() { setInstance(this); }

    // The flag stays set for the whole handler, replies included, so a client call that sees it
    // set was made from inside the server's code. The echo names the request, so the client can
    // tell what an answer belongs to.
    void parseMessage(const CMessage &m) override
    {
        inside = true;
        seen.push_back(m.msgID);
        const QString echo = json({ { "request", m.msgID }, { "msg", QJsonValue::fromVariant(m.msg) } });
        switch (m.msgID) {
        case CServerMessage::MSG_ENGINE_INIT:
            reply(CClientMessage::MSG_ENGINE_INITED, echo);
            break;
        case CServerMessage::MSG_COST_GAMES:
            reply(CClientMessage::MSG_COST_GAMES, echo);
            break;
        case CServerMessage::MSG_CALL:
            reply(CClientMessage::MSG_NONE, echo);
            reply(CClientMessage::MSG_GAME_SNAPSHOT, echo);
            break;
        case CServerMessage::MSG_GAME_SNAPSHOT:
            // The throw skips the last line of the handler, so the flag has to be cleared here.
            inside = false;
            throw std::runtime_error("broken operation");
        default:
            reply(CClientMessage::MSG_NONE, echo);
        }
        inside = false;
    }

    void reply(int msgID, const QString &text)
    {
        // An endpoint's answer carries the frame id; the hub must drop it.
        CMain::postMessage(CMessage{ msgID, CTypeMessage::MSG_TYPE_JSON, text, 77 });
    }

    std::vector<int> seen;
    std::atomic<bool> inside{ false };
};

struct Received
{
    int msgID;
    int frameID;
    int request;
    bool nestedInServer;
};

// The client engine stand-in: runs a script of requests, each sent once the answer to
// the previous one has arrived, so that both modes see the same exchange.
class FakeFrontage : public CEngine
{
public:
    FakeFrontage() { setInstance(this); }

    void parseMessage(const CMessage &m) override
    {
        const int request
            = QJsonDocument::fromJson(m.msg.toString().toUtf8()).object().value("request").toInt();
        // Recorded before the throw, so a test can count a reply whose handling failed. Where no
        // backside pointer is set, as in the worker tests, the nested mark is simply false.
        received.push_back({ m.msgID, m.frameID, request, backside && backside->inside });
        if (throwOn == m.msgID)
            throw std::runtime_error("broken screen");
        // MSG_CALL is answered twice; the script goes on after the second answer.
        if (m.msgID == CClientMessage::MSG_NONE && request == CServerMessage::MSG_CALL)
            return;
        next();
    }

    // The step moves on before the post starts: in one-thread mode the answers arrive, and call
    // this method again, before the first post returns. Past the end of the script nothing is
    // sent, which ends the exchange.
    void next()
    {
        if (step < script.size())
            CMain::postMessage(script[step++]);
    }

    std::vector<CMessage> script;
    size_t step = 0;
    std::vector<Received> received;
    FakeBackside *backside = nullptr;
    int throwOn = -1;
};

const std::vector<CMessage> kScript = {
    { CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_OBJECT,
        QVariantMap{ { "app", "/tmp/kestrum" } }, 5 },
    { CServerMessage::MSG_TRIGGER_RESET, CTypeMessage::MSG_TYPE_JSON, R"({"hid":"h","gameID":3})", 0 },
    { CServerMessage::MSG_CALL, CTypeMessage::MSG_TYPE_JSON, R"({"hid":"h","userID":1,"gameID":3,"card":21})",
        0 },
    { CServerMessage::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_STRING, QString(), 0 },
};

// Four requests give five answers, because MSG_CALL is answered twice. MSG_TRIGGER_RESET has no
// case of its own in the fake server and so comes back as MSG_NONE.
const std::vector<std::pair<int, int>> kExpected = {
    { CClientMessage::MSG_ENGINE_INITED, CServerMessage::MSG_ENGINE_INIT },
    { CClientMessage::MSG_NONE, CServerMessage::MSG_TRIGGER_RESET },
    { CClientMessage::MSG_NONE, CServerMessage::MSG_CALL },
    { CClientMessage::MSG_GAME_SNAPSHOT, CServerMessage::MSG_CALL },
    { CClientMessage::MSG_COST_GAMES, CServerMessage::MSG_COST_GAMES },
};

// The size is asserted first, since the loop indexes received by the expected count. The replies
// were posted with frame id 77, so 0 here shows that the hub removed it.
void expectScriptedExchange(const FakeFrontage &front)
{
    ASSERT_EQ(front.received.size(), kExpected.size());
    for (size_t i = 0; i < kExpected.size(); ++i) {
        EXPECT_EQ(front.received[i].msgID, kExpected[i].first) << i;
        EXPECT_EQ(front.received[i].request, kExpected[i].second) << i;
        EXPECT_EQ(front.received[i].frameID, 0) << i;
        EXPECT_FALSE(front.received[i].nestedInServer) << i;
    }
}

} // namespace

// A sink takes the place of the engines, so only the routing is seen. 19999 and 20000 sit on
// either side of the boundary.
TEST(Hub, RoutesBelow20000ToTheClientAndFrom20000ToTheBackside)
{
    CMessageHub hub;
    std::vector<std::pair<CMessageHub::Target, int>> routed;
    hub.setSink([&](CMessageHub::Target t, const CMessage &m) { routed.emplace_back(t, m.msgID); });
    for (int id : { 19999, 20000, 10023, 20034, 10000 })
        CMain::postMessage(id, CTypeMessage::MSG_TYPE_JSON, QString());
    using T = CMessageHub::Target;
    const std::vector<std::pair<T, int>> expected = { { T::Frontage, 19999 }, { T::Backside, 20000 },
        { T::Frontage, 10023 }, { T::Backside, 20034 }, { T::Frontage, 10000 } };
    EXPECT_EQ(routed, expected);
}

TEST(Hub, PostWithoutAHubDoesNothing)
{
    ASSERT_EQ(CMessageHub::current(), nullptr);
    CMain::postMessage(20000, 0, QVariant()); // must not crash
    CMain main;
    EXPECT_EQ(CMain::instance(), &main);
    EXPECT_EQ(CMessageHub::current(), main.hub());
}

// Both answers to MSG_CALL are posted while its handler still runs, so the hub has to hold them
// until it returns; handing them over at once would set the nested mark.
TEST(Hub, OneThreadModeDeliversRepliesInOrderWithinTheCallButNeverNested)
{
    CMain main;
    FakeBackside back;
    FakeFrontage front;
    front.backside = &back;
    front.script = kScript;
    main.hub()->setEngines(&front, &back);

    front.next(); // the whole exchange happens inside this one post
    expectScriptedExchange(front);
    EXPECT_EQ(back.seen, (std::vector<int>{ 20000, 20028, 20024, 20011 }));
}

TEST(Hub, OneThreadModeAnswersAThrowingRequestWith402AndDropsAThrowingReply)
{
    CMain main;
    FakeBackside back;
    FakeFrontage front;
    main.hub()->setEngines(&front, &back);

    CMain::postMessage(CServerMessage::MSG_GAME_SNAPSHOT, CTypeMessage::MSG_TYPE_JSON, "{}");
    ASSERT_EQ(front.received.size(), 1u);
    EXPECT_EQ(front.received[0].msgID, CClientMessage::MSG_SERVER_ERROR);

    // The failing reply is still recorded, as entry 1, but brings no server error after it. Entry
    // 2 shows that the hub goes on delivering.
    front.throwOn = CClientMessage::MSG_COST_GAMES;
    CMain::postMessage(CServerMessage::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_STRING, QString());
    CMain::postMessage(CServerMessage::MSG_TRIGGER_RESET, CTypeMessage::MSG_TYPE_JSON, "{}");
    ASSERT_EQ(front.received.size(), 3u); // no error loop; the next message still arrives
    EXPECT_EQ(front.received[1].msgID, CClientMessage::MSG_COST_GAMES);
    EXPECT_EQ(front.received[2].msgID, CClientMessage::MSG_NONE);
}

class WorkerHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _main = std::make_unique<CMain>();
        _front = std::make_unique<FakeFrontage>();
        _front->script = kScript;
        connect();
    }
    void connect()
    {
        QObject::connect(_main->hub(), &CMessageHub::backsideReadyChanged, [this] { ++_readyNotices; });
    }
    void TearDown() override
    {
        _front.reset();
        _main.reset(); // joins the worker
        // The fallback test turns virtual time on; left on, it would hold up the timers of later
        // tests.
        CTimer::useVirtualTime(false);
    }
    CMessageHub *hub() { return _main->hub(); }

    std::unique_ptr<CMain> _main;
    std::unique_ptr<FakeFrontage> _front;
    int _readyNotices = 0;
};

TEST_F(WorkerHubTest, TheSameExchangeRunsAcrossTheWorkerChannels)
{
    QThread *mainThread = QThread::currentThread();
    std::atomic<bool> madeInWorker{ false };
    // The factory runs on the worker, so it reports through an atomic. The engine it returns takes
    // the place of the setEngines call used in one-thread mode.
    hub()->startWorker([&]() -> CEngine * {
        madeInWorker = QThread::currentThread() != mainThread;
        return new FakeBackside;
    });
    EXPECT_FALSE(hub()->standalone());
    ASSERT_TRUE(waitFor([&] { return hub()->backsideReady(); }));
    EXPECT_TRUE(madeInWorker);
    EXPECT_FALSE(hub()->fellBack());

    _front->next();
    EXPECT_TRUE(_front->received.empty()); // replies come after the post has returned
    ASSERT_TRUE(waitFor([&] { return _front->received.size() >= kExpected.size(); }));
    expectScriptedExchange(*_front);

    // A second readiness answer changes nothing further.
    hub()->onChannelMessageEvent(QVariantList{ 0, 4, 1 });
    EXPECT_EQ(_readyNotices, 1);
}

TEST_F(WorkerHubTest, MalformedChannelMessagesAreDroppedAndAThrowingRequestIsAnswered)
{
    // With an empty script the answers set off no further requests, so what is received belongs to
    // the posts made below.
    _front->script.clear();
    hub()->startWorker([] { return new FakeBackside; });
    ASSERT_TRUE(waitFor([&] { return hub()->backsideReady(); }));

    // Towards the worker: only the well-formed message (extra elements are fine) arrives.
    hub()->sendOnChannel(QVariantList{ CServerMessage::MSG_COST_GAMES, 2 });
    hub()->sendOnChannel(QStringLiteral("[20011, 5, \"\"]"));
    hub()->sendOnChannel(QVariantList{ "x", 5, QString() });
    hub()->sendOnChannel(QVariantList{ CServerMessage::MSG_COST_GAMES, 5, QString(), "extra" });
    // A request whose handler throws gets a server error instead of silence.
    CMain::postMessage(CServerMessage::MSG_GAME_SNAPSHOT, CTypeMessage::MSG_TYPE_JSON, "{}");
    ASSERT_TRUE(waitFor([&] { return _front->received.size() >= 2; }));
    EXPECT_EQ(_front->received[0].msgID, CClientMessage::MSG_COST_GAMES);
    EXPECT_EQ(_front->received[1].msgID, CClientMessage::MSG_SERVER_ERROR);

    // At the main side.
    hub()->onChannelMessageEvent(QVariantList{ CClientMessage::MSG_COST_GAMES, 2 });
    hub()->onChannelMessageEvent(QVariant(42));
    hub()->onChannelMessageEvent(QVariantList{});
    waitFor([] { return false; }, 200); // let anything wrongly sent arrive
    EXPECT_EQ(_front->received.size(), 2u);
}

TEST_F(WorkerHubTest, FallsBackToOneThreadModeWhenTheWorkerDoesNotAnswer)
{
    CTimer::useVirtualTime(true);
    QThread *mainThread = QThread::currentThread();
    QSemaphore gate;
    // The same factory is called twice: on the worker, where it blocks, and later on the main
    // thread by the fallback, where it skips the semaphore and builds the engine.
    hub()->startWorker([&]() -> CEngine * {
        if (QThread::currentThread() != mainThread)
            gate.acquire(); // a worker that hangs before it can answer
        return new FakeBackside;
    });
    // Nine intervals are one short of the limit, so nothing may change yet. The tenth brings the
    // fallback inside the call that advances the clock, so no waiting follows it.
    CTimer::advanceVirtualTime(9 * CMessageHub::WATCHDOG_INTERVAL);
    waitFor([] { return false; }, 100);
    EXPECT_FALSE(hub()->backsideReady());
    CTimer::advanceVirtualTime(CMessageHub::WATCHDOG_INTERVAL);
    ASSERT_TRUE(hub()->backsideReady());
    EXPECT_TRUE(hub()->fellBack());
    EXPECT_TRUE(hub()->standalone());
    EXPECT_EQ(_readyNotices, 1);

    _front->next(); // now inside the call, as in one-thread mode
    expectScriptedExchange(*_front);

    // The blocked worker has to be let go, or TearDown would wait for it without end.
    gate.release();
}
