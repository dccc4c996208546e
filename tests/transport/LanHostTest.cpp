// The LAN host over real loopback sockets, with recording game servers.
#include "CClientMessage.h"
#include "CEngineServerLAN.h"
#include "CEngineServerLANConnectItem.h"
#include "CManualClock.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"
#include "support/FakeServerModel.h"
#include "support/LanPeer.h"
#include "support/TransportTestSupport.h"

#include <QCborMap>
#include <QCborValue>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

class LanHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<CEngineServerLAN>(log.sink(), models.factory());
        listen();
        ASSERT_TRUE(host->isListening());
    }

    void listen(const QString &address = "127.0.0.1", int port = 0)
    {
        host->parseMessage({ CServerMessage::MSG_CONNECT, CTypeMessage::MSG_TYPE_JSON,
            json({ { "host", " " + address + "\n" }, { "port", port } }), 0 });
    }

    // The connection's own game server (models.made[0] is the host's own).
    FakeServerModel *connectionModel(int i = 0) { return models.made.value(1 + i); }
    CEngineServerLANConnectItem *item(int i = 0) { return host->clients().value(i); }

    std::unique_ptr<LanPeer> accept()
    {
        const int before = int(host->clients().size());
        auto peer = std::make_unique<LanPeer>(host->serverPort());
        EXPECT_TRUE(waitFor([&] { return host->clients().size() > before; }));
        return peer;
    }

    CManualClock clock;
    MessageLog log;
    FakeModels models;
    std::unique_ptr<CEngineServerLAN> host;
};

} // namespace

TEST_F(LanHost, OwnClientIsServedThroughTheSinkWithoutFrame)
{
    host->parseMessage(snapshot(1));
    host->parseMessage({ CServerMessage::MSG_ENGINE_CLEANUP, CTypeMessage::MSG_TYPE_STRING, QString(), 0 });
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_GAME_SNAPSHOT);
    EXPECT_EQ(log.messages[0].frameID, 0);
    EXPECT_EQ(log.messages[1].msgID, CClientMessage::MSG_NONE);
    EXPECT_EQ(log.messages[1].msgType, CTypeMessage::MSG_TYPE_OBJECT);
    EXPECT_TRUE(log.messages[1].msg.isNull());
    EXPECT_EQ(models.made[0]->calls.size(), 1);
}

TEST_F(LanHost, AnObjectSplitAtAnyOffsetIsDispatchedOnceWhenWhole)
{
    auto peer = accept();
    const QByteArray bytes = CLanObjectCodec::encode(snapshot(1, 5));
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        peer->write(bytes.left(cut));
        ASSERT_TRUE(waitFor([&] { return item()->pendingBytes() == cut; })) << cut;
        EXPECT_EQ(connectionModel()->calls.size(), cut - 1);
        peer->write(bytes.mid(cut));
        const auto replies = peer->receive(int(cut));
        ASSERT_EQ(replies.size(), cut);
        EXPECT_EQ(replies.last().frameID, 5);
        EXPECT_EQ(item()->pendingBytes(), 0);
    }
    EXPECT_EQ(connectionModel()->calls.size(), bytes.size() - 1);
}

TEST_F(LanHost, EveryObjectOfOneArrivalIsAnsweredInOrder)
{
    auto peer = accept();
    QByteArray bytes;
    bytes += CLanObjectCodec::encode(snapshot(1, 1));
    bytes += CLanObjectCodec::encode({ CServerMessage::MSG_GAME_SNAPSHOT, 2, "{broken", 2 }); // refused
    bytes += CLanObjectCodec::encode({ CServerMessage::MSG_CONNECT, 2, "{}", 3 }); // not in the table
    bytes += QCborValue(QCborValue::Undefined).toCbor(); // not an object
    // A payload kind the request does not take, and a map that is no request object but
    // names its frame: both refused for that frame.
    bytes += CLanObjectCodec::encode(
        { CServerMessage::MSG_GAME_SNAPSHOT, CTypeMessage::MSG_TYPE_STRING, "{}", 6 });
    QCborMap odd;
    odd.insert(QStringLiteral("frameID"), 7);
    odd.insert(QStringLiteral("msgID"), CServerMessage::MSG_GAME_SNAPSHOT);
    odd.insert(QStringLiteral("msg"), 1.5);
    bytes += odd.toCborValue().toCbor();
    bytes
        += CLanObjectCodec::encode({ CServerMessage::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_STRING, "", 4 });
    bytes += CLanObjectCodec::encode(
        { CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING, "/peer/dir", 5 });
    peer->write(bytes);
    const auto replies = peer->receive(7);
    ASSERT_EQ(replies.size(), 7);
    for (int i : { 1, 3, 4 }) {
        EXPECT_EQ(replies[i].msgID, CClientMessage::MSG_SERVER_ERROR) << i;
        EXPECT_EQ(replies[i].msgType, CTypeMessage::MSG_TYPE_JSON) << i;
        EXPECT_EQ(
            replies[i].msg.toString(), R"({"result":null,"errorMessage":"L_SERVER_ERROR","errorID":402})")
            << i;
    }
    EXPECT_EQ(replies[1].frameID, 2);
    EXPECT_EQ(replies[3].frameID, 6);
    EXPECT_EQ(replies[4].frameID, 7);
    // The client's own storage path reaches the connection's game server.
    EXPECT_EQ(replies[6].msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(connectionModel()->calls.last().args,
        (QVariantMap{ { "frameID", 5 }, { "pathLocalStorage", "/peer/dir" } }));
    EXPECT_EQ(replies[0].msgID, CClientMessage::MSG_GAME_SNAPSHOT);
    EXPECT_EQ(replies[0].frameID, 1);
    EXPECT_EQ(replies[0].msgType, CTypeMessage::MSG_TYPE_JSON);
    EXPECT_EQ(replies[2].msgID, CClientMessage::MSG_NONE);
    EXPECT_EQ(replies[2].msgType, CTypeMessage::MSG_TYPE_OBJECT);
    EXPECT_TRUE(replies[2].msg.isNull());
    EXPECT_EQ(replies[2].frameID, 3);
    EXPECT_EQ(replies[5].msgID, CClientMessage::MSG_COST_GAMES);
    EXPECT_EQ(replies[5].frameID, 4);
    // The refused requests reached no operation.
    EXPECT_EQ(connectionModel()->calls.size(), 3);
    EXPECT_TRUE(peer->isConnected());
    // Nothing of the connection reaches the device's own client.
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(LanHost, ReconnectAndDisconnectKeepAcceptedConnections)
{
    auto peer = accept();
    const quint16 first = host->serverPort();
    listen();
    ASSERT_TRUE(host->isListening());
    auto second = accept();
    const quint16 again = host->serverPort();
    host->parseMessage({ CServerMessage::MSG_DISCONNECT, 0, QVariant(), 0 });
    EXPECT_FALSE(host->isListening());
    host->parseMessage({ CServerMessage::MSG_DISCONNECT, 0, QVariant(), 0 }); // not listening: nothing
    EXPECT_TRUE(log.messages.isEmpty());
    peer->send(snapshot(1, 9));
    second->send(snapshot(1, 10));
    EXPECT_EQ(peer->receive(1).value(0).frameID, 9);
    EXPECT_EQ(second->receive(1).value(0).frameID, 10);
    // The host listens nowhere now: neither its first port nor its second takes a
    // connection.
    for (const quint16 port : { first, again }) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", port);
        EXPECT_FALSE(probe.waitForConnected(2000)) << port;
    }
}

TEST_F(LanHost, ListenFailureIsAPlainTextServerError)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    for (const auto &[address, port] : QList<std::pair<QString, int>>{
             { "127.0.0.1", taken.serverPort() }, { "not an address", 9545 }, { "127.0.0.1", 70000 } }) {
        log.messages.clear();
        listen(address, port);
        ASSERT_EQ(log.messages.size(), 1) << address.toStdString();
        EXPECT_EQ(log.messages[0].msgID, CClientMessage::MSG_SERVER_ERROR);
        EXPECT_EQ(log.messages[0].msgType, CTypeMessage::MSG_TYPE_STRING);
        EXPECT_FALSE(log.messages[0].msg.toString().isEmpty());
        EXPECT_FALSE(host->isListening());
    }
    // The device's own game server goes on answering.
    host->parseMessage(snapshot(1));
    EXPECT_EQ(log.messages.last().msgID, CClientMessage::MSG_GAME_SNAPSHOT);
}

TEST_F(LanHost, AcceptsAtMost32Connections)
{
    std::vector<std::unique_ptr<LanPeer>> peers;
    for (int i = 0; i < CEngineServerLAN::MAX_CONNECTIONS; ++i)
        peers.push_back(accept());
    LanPeer extra(host->serverPort());
    EXPECT_TRUE(extra.waitClosed());
    EXPECT_EQ(host->clients().size(), CEngineServerLAN::MAX_CONNECTIONS);
    // A closed connection frees its place.
    peers.front()->socket().disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return host->clients().size() < CEngineServerLAN::MAX_CONNECTIONS; }));
    peers.push_back(accept());
    peers.back()->send(snapshot(1, 3));
    EXPECT_EQ(peers.back()->receive(1).size(), 1);
}

TEST_F(LanHost, PeersThatBreakTheLimitsAreDisconnected)
{
    { // A partial object left unfinished for 30 s.
        auto peer = accept();
        peer->write(CLanObjectCodec::encode(snapshot(1, 1)).left(10));
        ASSERT_TRUE(waitFor([&] { return item()->pendingBytes() == 10; }));
        clock.advance(CEngineServerLANConnectItem::PARTIAL_OBJECT_TIMEOUT_MS - 1);
        EXPECT_TRUE(item()->isOpen());
        peer->write(QByteArray(1, char(0x61))); // more bytes do not restart the count
        ASSERT_TRUE(waitFor([&] { return item()->pendingBytes() == 11; }));
        clock.advance(1);
        EXPECT_TRUE(peer->waitClosed());
        EXPECT_TRUE(waitFor([&] { return host->clients().isEmpty(); }));
    }
    { // A partial object that is finished in time stops the count.
        auto peer = accept();
        const QByteArray bytes = CLanObjectCodec::encode(snapshot(1, 2));
        peer->write(bytes.left(5));
        ASSERT_TRUE(waitFor([&] { return item()->pendingBytes() == 5; }));
        peer->write(bytes.mid(5));
        EXPECT_EQ(peer->receive(1).size(), 1);
        clock.advance(CEngineServerLANConnectItem::PARTIAL_OBJECT_TIMEOUT_MS * 2);
        EXPECT_TRUE(item()->isOpen());
        peer->socket().abort();
        ASSERT_TRUE(waitFor([&] { return host->clients().isEmpty(); }));
    }
    { // Bytes that are not an object.
        auto peer = accept();
        peer->write(QByteArray::fromHex("ff00"));
        EXPECT_TRUE(peer->waitClosed());
    }
    { // More than 1 MiB of one unfinished object.
        auto peer = accept();
        QByteArray big
            = QByteArray::fromHex("a1636d73677a") + QByteArray(4, '\x7f'); // text of ~2 GiB declared
        big += QByteArray(CEngineServerLANConnectItem::MAX_RECEIVE_BUFFER, 'x');
        peer->write(big);
        EXPECT_TRUE(peer->waitClosed());
    }
    { // Exactly 1 MiB waits for more; one byte past it ends the connection.
        auto peer = accept();
        const QByteArray head = QByteArray::fromHex("a1636d73677a7fffffff");
        peer->write(head + QByteArray(CEngineServerLANConnectItem::MAX_RECEIVE_BUFFER - head.size(), 'x'));
        ASSERT_TRUE(
            waitFor([&] { return item()->pendingBytes() == CEngineServerLANConnectItem::MAX_RECEIVE_BUFFER; },
                20000));
        EXPECT_TRUE(item()->isOpen());
        peer->write("x");
        EXPECT_TRUE(peer->waitClosed());
        EXPECT_TRUE(waitFor([&] { return host->clients().isEmpty(); }));
    }
    { // A peer that leaves 8 MiB of replies unread. Its model goes with its closed
        // connection, so the calls are counted here.
        int calls = 0;
        models.configure = [&calls](FakeServerModel &m) {
            m.onCall = [&calls](FakeServerModel &self, const FakeServerModel::Call &call) {
                ++calls;
                self.answer(call, QString(1024 * 1024, 'r'));
            };
        };
        auto peer = accept();
        peer->socket().setReadBufferSize(1); // reads (almost) nothing
        QByteArray bytes;
        for (int i = 0; i < 48; ++i)
            bytes += CLanObjectCodec::encode(snapshot(i, 100 + i));
        peer->write(bytes);
        EXPECT_TRUE(waitFor([&] { return host->clients().isEmpty(); }, 20000));
        EXPECT_LT(calls, 48);
    }
}

TEST_F(LanHost, SilentConnectionsGiveWayToNewOnesAndIdleOnesAreClosed)
{
    using Item = CEngineServerLANConnectItem;
    std::vector<std::unique_ptr<LanPeer>> silent;
    for (int i = 0; i < CEngineServerLAN::MAX_CONNECTIONS; ++i)
        silent.push_back(accept());
    // While every place was taken within the last minute, a newcomer is turned away.
    clock.advance(Item::QUIET_TIMEOUT_MS - 1);
    LanPeer early(host->serverPort());
    EXPECT_TRUE(early.waitClosed());
    // The second one keeps talking; a minute after they came, the first gives way.
    silent[1]->send(snapshot(1, 1));
    ASSERT_EQ(silent[1]->receive(1).size(), 1);
    clock.advance(1);
    for (int round = 0; round < 3; ++round) {
        auto honest = std::make_unique<LanPeer>(host->serverPort()); // the host stays full
        honest->send(snapshot(1, 2));
        EXPECT_EQ(honest->receive(1).value(0).frameID, 2) << round;
        EXPECT_EQ(host->clients().size(), CEngineServerLAN::MAX_CONNECTIONS);
        silent.push_back(std::move(honest));
    }
    // The quietest went first, in the order they came; the talking one stayed.
    for (int i : { 0, 2, 3 })
        EXPECT_TRUE(silent[i]->waitClosed()) << i;
    EXPECT_TRUE(silent[1]->isConnected());
    EXPECT_TRUE(silent[4]->isConnected());

    // Ten minutes without a whole object closes any connection, full host or not.
    silent.back()->send(snapshot(1, 3));
    ASSERT_EQ(silent.back()->receive(2).size(), 2);
    clock.advance(Item::IDLE_TIMEOUT_MS - 1);
    EXPECT_TRUE(silent.back()->isConnected());
    EXPECT_TRUE(silent[4]->waitClosed());
    EXPECT_TRUE(silent[1]->waitClosed());
    clock.advance(1);
    EXPECT_TRUE(silent.back()->waitClosed());
    EXPECT_TRUE(waitFor([&] { return host->clients().isEmpty(); }));
}

TEST_F(LanHost, ADribbledObjectCostsWorkInProportionToItsBytes)
{
    auto peer = accept();
    const QByteArray bytes = CLanObjectCodec::encode(request(CServerMessage::MSG_GAME_SNAPSHOT,
        json({ { "hid", QString(900 * 1024, 'd') }, { "gameID", 1 } }), 8));
    qsizetype sent = bytes.size() - 64 * 256;
    peer->write(bytes.left(sent));
    ASSERT_TRUE(waitFor([&] { return item()->pendingBytes() == sent; }, 20000));
    // Topped up a little at a time, each piece its own arrival.
    for (; sent < bytes.size(); sent += 256) {
        peer->write(bytes.mid(sent, 256));
        ASSERT_TRUE(
            waitFor([&] { return item()->pendingBytes() == sent + 256 || item()->pendingBytes() == 0; }));
    }
    EXPECT_EQ(peer->receive(1).value(0).frameID, 8);
    EXPECT_LE(item()->readWork(), 3 * bytes.size());
}
