// The LAN road under load. A MSG_GAME_SNAPSHOT round trip through a real LAN client, LAN
// host and local game server over loopback (a real two-seat game on a SQLite file),
// against a bare QTcpSocket echo of the same bytes in the same run; p50 and p99 of each
// and their ratio. Then the host's throughput with 4 and with 32 LAN clients, each
// running the client engine's six polls back to back.
#include "BenchSupport.h"
#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CEngineClientLAN.h"
#include "CEngineServerLAN.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGameUserEntity.h"
#include "CLanObjectCodec.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString json(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

bool spinUntil(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// One database with a user in a running game against a computer opponent, and a LAN
// host listening on loopback.
struct World : BenchServer
{
    std::unique_ptr<CEngineServerLAN> host;
    QString hid;
    int userID = 0, gameID = 0;

    World()
    {
        QFile roster(QDir(appDir.path()).filePath("npc.xml"));
        roster.open(QIODevice::WriteOnly);
        roster.write(
            "<players><player><name>Nina</name><image>a.png</image><description>d</description></player>"
            "</players>");
        roster.close();
        CEngineServerModelLocal::setPasswordHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
        if (!start())
            fatal("database did not open");
        const CMessage reg = call(&CEngineServerModelLocal::doRegistry,
            { { "login", "bench" }, { "password", "pw" }, { "fullName", "Bench" } });
        const CAuthModel auth = CAuthModel::createFromString(
            CReplyText::read(reg.msg).result().toObject().value("auth").toString());
        hid = auth.hid;
        userID = auth.id;
        CGameModel game;
        game.restore(CReplyText::read(
            call(&CEngineServerModelLocal::doCreateGame, { { "hid", hid }, { "ownerID", userID } }).msg)
                         .result()
                         .toString());
        gameID = game.gameID();
        const int npc = CEngineServerModelLocal::npcList().value(0).id;
        call(&CEngineServerModelLocal::doInvitePlayer,
            { { "hid", hid }, { "ownerID", userID }, { "gameID", gameID }, { "userID", npc } });
        call(&CEngineServerModelLocal::doStartGame,
            { { "hid", hid }, { "ownerID", userID }, { "gameID", gameID } });

        host = std::make_unique<CEngineServerLAN>([](const CMessage &) {});
        host->parseMessage({ CServerMessage::MSG_CONNECT, CTypeMessage::MSG_TYPE_JSON,
            json({ { "host", "127.0.0.1" }, { "port", 0 } }), 0 });
    }

    CMessage call(void (CEngineServerModelLocal::*op)(const QVariantMap &), QVariantMap args)
    {
        engine.count = 0;
        args.insert("frameID", 0);
        (model.get()->*op)(args);
        return engine.count > 0 ? engine.last : CMessage();
    }

    CMessage snapshotRequest() const
    {
        return { CServerMessage::MSG_GAME_SNAPSHOT, CTypeMessage::MSG_TYPE_JSON,
            json({ { "hid", hid }, { "userID", userID }, { "gameID", gameID } }), 0 };
    }

    // The six polls of the client engine: snapshot, open games, created game, rating,
    // chat, session check.
    QList<CMessage> polls() const
    {
        CAuthModel auth;
        auth.hid = hid;
        auth.id = userID;
        return {
            snapshotRequest(),
            { CServerMessage::MSG_LIST_AVAILABLE_GAMES, 2, json({ { "hid", hid }, { "userID", userID } }),
                0 },
            { CServerMessage::MSG_LIST_INVITING_GAMES, 2, json({ { "hid", hid }, { "ownerID", userID } }),
                0 },
            { CServerMessage::MSG_RATING_LIST, 2, json({ { "hid", hid }, { "limit", 5 } }), 0 },
            { CServerMessage::MSG_CHAT_MESSAGES, 2, json({ { "hid", hid }, { "gameID", gameID } }), 0 },
            { CServerMessage::MSG_CHECK_AUTH, 2, json({ { "auth", auth.serialize() } }), 0 },
        };
    }
};

World *world = nullptr;

// A bare echo server: every byte read is written back.
struct Echo
{
    QTcpServer server;
    Echo()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                s->write(s->readAll());
                s->flush();
            });
        });
    }
};

void BM_SnapshotRoundTripVsEcho(benchmark::State &state)
{
    int replies = 0;
    CEngineClientLAN client(
        [&](const CMessage &m) { replies += m.msgID == CClientMessage::MSG_GAME_SNAPSHOT; });
    client.parseMessage({ CServerMessage::MSG_CONNECT, 2,
        json({ { "host", "127.0.0.1" }, { "port", world->host->serverPort() } }), 0 });
    const CMessage request = world->snapshotRequest();

    Echo echo;
    QTcpSocket bare;
    bare.connectToHost("127.0.0.1", echo.server.serverPort());
    bare.waitForConnected(5000);
    const QByteArray frame = CLanObjectCodec::encode({ request.msgID, request.msgType, request.msg, 1 });

    // Warm up both roads (connection, statement cache).
    client.parseMessage(request);
    spinUntil([&] { return replies == 1; });

    std::vector<double> lan, bareEcho, direct;
    QElapsedTimer t;
    const QVariantMap args{ { "hid", world->hid }, { "userID", world->userID }, { "gameID", world->gameID },
        { "frameID", 0 } };
    for (auto _ : state) {
        // The game server alone, called in-process: what the transport adds is the rest.
        t.start();
        world->call(&CEngineServerModelLocal::doGetGameSnapshot, args);
        direct.push_back(double(t.nsecsElapsed()) / 1000.0);

        const int before = replies;
        t.start();
        client.parseMessage(request);
        if (!spinUntil([&] { return replies > before; })) {
            state.SkipWithError("no snapshot reply");
            break;
        }
        lan.push_back(double(t.nsecsElapsed()) / 1000.0);

        QByteArray got;
        t.start();
        bare.write(frame);
        bare.flush();
        spinUntil([&] {
            got += bare.readAll();
            return got.size() >= frame.size();
        });
        bareEcho.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    const double lan50 = percentile(lan, 0.5), lan99 = percentile(lan, 0.99);
    const double echo50 = percentile(bareEcho, 0.5), echo99 = percentile(bareEcho, 0.99);
    state.counters["lan_p50_us"] = lan50;
    state.counters["lan_p99_us"] = lan99;
    state.counters["echo_p50_us"] = echo50;
    state.counters["echo_p99_us"] = echo99;
    state.counters["server_p50_us"] = percentile(direct, 0.5);
    state.counters["ratio_p50"] = echo50 > 0 ? lan50 / echo50 : 0;
    state.counters["ratio_p99"] = echo99 > 0 ? lan99 / echo99 : 0;
    std::printf("snapshot round trip: p50 %.1f us, p99 %.1f us; bare echo: p50 %.1f us, p99 %.1f us; "
                "ratio p50 %.1fx, p99 %.1fx; the game server alone in-process: p50 %.1f us\n",
        lan50, lan99, echo50, echo99, lan50 / std::max(echo50, 1e-9), lan99 / std::max(echo99, 1e-9),
        percentile(direct, 0.5));
}
BENCHMARK(BM_SnapshotRoundTripVsEcho)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// N clients, each keeping its queue busy with the six polls in turn; the figure is the
// host's replies per second over the whole run.
void BM_HostThroughput(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const QList<CMessage> polls = world->polls();
    long long replies = 0;
    std::vector<std::unique_ptr<CEngineClientLAN>> lan;
    std::vector<int> next(size_t(clients), 0);
    for (int i = 0; i < clients; ++i) {
        // The reply handler posts the client's next poll, as a busy gate reopening would.
        auto client = std::make_unique<CEngineClientLAN>([&, i](const CMessage &) {
            ++replies;
            lan[size_t(i)]->parseMessage(polls[next[size_t(i)]++ % polls.size()]);
        });
        client->parseMessage({ CServerMessage::MSG_CONNECT, 2,
            json({ { "host", "127.0.0.1" }, { "port", world->host->serverPort() } }), 0 });
        lan.push_back(std::move(client));
    }
    for (auto _ : state) {
        replies = 0;
        for (int i = 0; i < clients; ++i)
            lan[size_t(i)]->parseMessage(polls[next[size_t(i)]++ % polls.size()]);
        QElapsedTimer t;
        t.start();
        spinUntil([&] { return t.elapsed() >= 2000; }, 3000);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.counters["replies_per_s"] = double(replies) / seconds;
        state.counters["per_client_per_s"] = double(replies) / seconds / clients;
        std::printf("host throughput, %d clients x six polls: %.0f replies/s (%.0f per client)\n", clients,
            double(replies) / seconds, double(replies) / seconds / clients);
    }
    // Let the last replies drain before the clients go.
    for (auto &c : lan)
        c->parseMessage({ CServerMessage::MSG_DISCONNECT, 0, QVariant(), 0 });
    spinUntil([&] { return world->host->clients().isEmpty(); }, 3000);
}
BENCHMARK(BM_HostThroughput)->Arg(4)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    World w;
    world = &w;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world = nullptr;
    return 0;
}
