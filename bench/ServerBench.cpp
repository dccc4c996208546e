// Latency of the local game server's three busiest polls (session check, game snapshot,
// chat) on a database of 1,000 users, 10,000 games and 100,000 messages, each against a
// bare single-row UPDATE + COMMIT on the same file in the same run. The figures that
// matter are the median and p99 ratios printed at the end; target: median at most 5x.
#include "BenchSupport.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CServerGameModel.h"
#include "CServerPassword.h"
#include "CServerQuery.h"
#include "CServerTransaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int USERS = 1000;
constexpr int GAMES = 10000;
constexpr int MESSAGES = 100000;
constexpr int PLAYERS_PER_GAME = 3;

struct World : BenchServer
{
    std::vector<int> userIDs;
    std::vector<QString> tokens;
    // game id -> the seated users' indices in userIDs and tokens
    std::vector<std::pair<int, std::vector<size_t>>> games;
};

World *world = nullptr;
Samples samples;

// The last insert id of the shared connection (setup only).
qint64 lastInsertId()
{
    QSqlQuery q(CEngineServerModelLocal::db());
    q.exec("SELECT last_insert_rowid()");
    return q.next() ? q.value(0).toLongLong() : 0;
}

void buildWorld()
{
    world = new World;
    if (!world->start()) {
        std::fprintf(stderr, "database did not open\n");
        std::exit(1);
    }

    const QString now = CEngineServerModelLocal::sqlTime(QDateTime::currentDateTimeUtc());
    std::mt19937 rng(12345);
    CServerTransaction tx(CEngineServerModelLocal::db());
    for (int i = 0; i < USERS; ++i) {
        const QString hid = CServerPassword::newToken();
        exec("INSERT INTO users (login, password, name, balance, avatar, hid, regtime, last_visited) "
             "VALUES (:login, 'x', :name, 100, 'avatars/a.png', :hid, :now, :now)",
            { { ":login", QString("user%1").arg(i) }, { ":name", QString("en|User %1").arg(i) },
                { ":hid", hid }, { ":now", now } });
        const int uid = int(lastInsertId());
        exec("INSERT INTO gamerating (uid, time_last_played) VALUES (:uid, :now)",
            { { ":uid", uid }, { ":now", now } });
        exec("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)",
            { { ":uid", uid }, { ":now", now } });
        world->userIDs.push_back(uid);
        world->tokens.push_back(hid);
    }
    for (int g = 0; g < GAMES; ++g) {
        CServerGameModel game;
        game.status = CGameModel::STATUS_PLAYING;
        std::vector<size_t> seated;
        for (int s = 0; s < PLAYERS_PER_GAME; ++s) {
            const int index = (g * PLAYERS_PER_GAME + s) % USERS;
            auto p = std::make_shared<CGamePlayer>();
            p->id = world->userIDs[size_t(index)];
            p->name = QString("en|User %1").arg(index);
            p->setStatus(CGamePlayer::STATUS_PLAYING);
            for (int c = 0; c < 5; ++c)
                p->putCard(game.pack.popCard());
            game.players.append(p);
            game.playersSaveStatus.append(CGamePlayer::STATUS_PLAYING);
            seated.push_back(size_t(index));
        }
        exec("INSERT INTO games (owner, time_created, time_updated, status, snapshot) VALUES (:o, :now, "
             ":now, 3, :s)",
            { { ":o", world->userIDs[seated.front()] }, { ":now", now }, { ":s", game.serialize() } });
        const int gid = int(lastInsertId());
        for (const size_t u : seated)
            exec("INSERT INTO gameplayers VALUES (:u, :g, 4, :now, :now)",
                { { ":u", world->userIDs[u] }, { ":g", gid }, { ":now", now } });
        world->games.push_back({ gid, seated });
    }
    // The chat history comes from earlier runs of the server: stamped before this one started.
    const QString earlier = CEngineServerModelLocal::sqlTime(QDateTime::currentDateTimeUtc().addSecs(-3600));
    std::uniform_int_distribution<int> anyUser(0, USERS - 1);
    std::uniform_int_distribution<int> anyGame(0, GAMES); // GAMES: the general room
    for (int m = 0; m < MESSAGES; ++m) {
        const int g = anyGame(rng);
        const int room = g == GAMES ? 0 : world->games[size_t(g)].first;
        exec("INSERT INTO messages (uid, gid, msg, time_added) VALUES (:u, :g, :m, :now)",
            { { ":u", world->userIDs[size_t(anyUser(rng))] }, { ":g", room },
                { ":m", QString("message %1").arg(m) }, { ":now", earlier } });
    }
    tx.commit();
}

template <typename F> void measure(benchmark::State &state, const char *name, F &&call)
{
    std::vector<double> &out = samples[name];
    int i = 0;
    for (auto _ : state)
        timed(out, [&] { call(i++); });
}

void BM_BareCommit(benchmark::State &state)
{
    BareCommit commit;
    measure(state, "bare UPDATE+COMMIT", [&](int i) { commit.run(world->userIDs[size_t(i % USERS)]); });
}

void BM_CheckAuth(benchmark::State &state)
{
    measure(state, "doCheckAuth", [&](int i) {
        const size_t u = size_t(i % USERS);
        world->model->doCheckAuth({ { "hid", world->tokens[u] }, { "frameID", i } });
    });
}

void BM_GameSnapshot(benchmark::State &state)
{
    measure(state, "doGetGameSnapshot", [&](int i) {
        const auto &[gid, seated] = world->games[size_t((i * 7919) % GAMES)];
        const size_t u = seated[size_t(i % PLAYERS_PER_GAME)];
        world->model->doGetGameSnapshot({ { "hid", world->tokens[u] }, { "userID", world->userIDs[u] },
            { "gameID", gid }, { "frameID", i } });
    });
}

// A reader's first poll of a room: the scan starts at the room's first message.
void BM_GetMessages(benchmark::State &state)
{
    measure(state, "doGetMessages (first)", [&](int i) {
        const size_t u = size_t((i * 31) % USERS);
        const int g = (i * 7919) % (GAMES + 1);
        const int room = g == GAMES ? 0 : world->games[size_t(g)].first;
        world->model->doGetMessages({ { "hid", world->tokens[u] }, { "gameID", room }, { "frameID", i } });
    });
}

// The steps of doCheckAuth, one by one, to show where its time goes.
class Probe : public CEngineServerModelLocal
{
public:
    using CEngineServerModelLocal::CEngineServerModelLocal;
    using CEngineServerModelLocal::fillUserStatistics;
    using CEngineServerModelLocal::getUserID;
    using CEngineServerModelLocal::updateVisited;
};

void BM_StepTokenLookup(benchmark::State &state)
{
    Probe probe(&world->engine);
    measure(state, "  step: token lookup",
        [&](int i) { benchmark::DoNotOptimize(probe.getUserID(world->tokens[size_t(i % USERS)])); });
}

void BM_StepVisit(benchmark::State &state)
{
    Probe probe(&world->engine);
    measure(state, "  step: visit+top-up",
        [&](int i) { probe.updateVisited(world->userIDs[size_t(i % USERS)]); });
}

void BM_StepLoginText(benchmark::State &state)
{
    Probe probe(&world->engine);
    measure(state, "  step: statistics", [&](int i) {
        CGameUserEntity user;
        user.id = world->userIDs[size_t(i % USERS)];
        probe.fillUserStatistics(user);
    });
}

void BM_StepUserText(benchmark::State &state)
{
    CGameUserEntity user;
    user.id = 5;
    user.name = "en|User 5";
    measure(state, "  step: user text", [&](int) { benchmark::DoNotOptimize(user.serialize()); });
}

// What a client's 1 s chat poll costs once it has read its room: one poll in ten finds a
// new message (added outside the timing), the others find nothing new.
void BM_GetMessagesSteady(benchmark::State &state)
{
    constexpr int READERS = 200;
    const auto reader = [](int r) {
        const auto &[gid, seated] = world->games[size_t(r * 37 % GAMES)];
        const size_t u = seated[0];
        return std::tuple<int, int, size_t>(gid, world->userIDs[u], u);
    };
    for (int r = 0; r < READERS; ++r) {
        const auto [gid, uid, u] = reader(r);
        for (int k = 0; k < 3; ++k)
            world->model->doGetMessages({ { "hid", world->tokens[u] }, { "gameID", gid }, { "frameID", 0 } });
    }
    const QString now = CEngineServerModelLocal::sqlTime(QDateTime::currentDateTimeUtc().addSecs(1));
    std::vector<double> &out = samples["doGetMessages (steady)"];
    int i = 0;
    for (auto _ : state) {
        const auto [gid, uid, u] = reader(i % READERS);
        if (i % 10 == 0)
            exec("INSERT INTO messages (uid, gid, msg, time_added) VALUES (:u, :g, 'news', :now)",
                { { ":u", world->userIDs[(u + 1) % USERS] }, { ":g", gid }, { ":now", now } });
        timed(out, [&] {
            world->model->doGetMessages({ { "hid", world->tokens[u] }, { "gameID", gid }, { "frameID", i } });
        });
        ++i;
    }
}
} // namespace

BENCHMARK(BM_BareCommit)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAuth)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTokenLookup)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepVisit)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLoginText)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepUserText)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameSnapshot)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMessages)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMessagesSteady)->Iterations(3000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    useApplicationTimeZone();
    QCoreApplication app(argc, argv);
    QElapsedTimer setup;
    setup.start();
    buildWorld();
    std::printf("world: %d users, %d games, %d messages built in %lld ms\n", USERS, GAMES, MESSAGES,
        static_cast<long long>(setup.elapsed()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printRatioTable(samples,
        { "bare UPDATE+COMMIT", "doCheckAuth", "  step: token lookup", "  step: visit+top-up",
            "  step: statistics", "  step: user text", "doGetGameSnapshot", "doGetMessages (first)",
            "doGetMessages (steady)" },
        24, "operation", "median");
    std::printf("(target: median at most 5x the bare commit)\n");
    delete world;
    CEngineServerModelLocal::resetShared();
    return 0;
}
