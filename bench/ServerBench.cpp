// Latency of the local game server's three busiest polls (session check, game snapshot,
// chat) on a database of 1,000 users, 10,000 games and 100,000 messages, each against a
// bare single-row UPDATE + COMMIT on the same file in the same run. The bare UPDATE
// writes the value the row holds, which SQLite skips, so it is a commit that only takes
// the lock; a commit that changes its row is the second baseline.
//
// The pattern clients make at the table: 200 tables of three people, each person
// polling its game once a (virtual) second, each table changed every 3 s by a move
// through the server, some of those changes written by a second connection to the file
// instead and some tables written twice within one second; then the same polls while no
// game changes. And the requests of whole four-seat games (the owner and three
// opponents), as the owner's client drives them. Targets against the changing commit:
// the poll at the table at most 3x, the poll of an unchanged game at most 2x, a game
// request at most 6x.
#include "BenchSupport.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CServerGameModel.h"
#include "CServerPassword.h"
#include "CServerQuery.h"
#include "CServerTransaction.h"
#include "CUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
    // Three computer opponents for the whole four-seat games.
    QFile roster(QDir(world->appDir.path()).filePath("npc.xml"));
    if (!roster.open(QIODevice::WriteOnly))
        fatal("npc.xml");
    roster.write("<players>"
                 "<player><name>Nina</name><image>n1.png</image><description>one</description></player>"
                 "<player><name>Oleg</name><image>n2.png</image><description>two</description></player>"
                 "<player><name>Pavel</name><image>n3.png</image><description>three</description></player>"
                 "</players>");
    roster.close();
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
// The second baseline: a single-row UPDATE that changes the row, and its COMMIT.
void BM_ChangingCommit(benchmark::State &state)
{
    QSqlDatabase db = CEngineServerModelLocal::db();
    QSqlQuery q(db);
    q.prepare("UPDATE users SET balance = balance + 1 WHERE id = :id");
    measure(state, "changing UPDATE+COMMIT", [&](int i) {
        db.transaction();
        q.bindValue(":id", world->userIDs[size_t(i % USERS)]);
        q.exec();
        db.commit();
    });
}

// ---- at the table: the server's clock is virtual, one second per round of polls ----
constexpr int TABLES = 200;
constexpr int VIEWERS = 3;
constexpr int TABLE_SECONDS = 30;
constexpr int UNCHANGED_SECONDS = 10;

QDateTime tableNow;
void advanceTable(int seconds)
{
    tableNow = tableNow.addSecs(seconds);
}

// People for the tables, written straight into the database with their session tokens.
std::vector<BenchTable::Person> newPeople(int count, const QString &prefix)
{
    std::vector<BenchTable::Person> people;
    const QString now = CEngineServerModelLocal::sqlTime(tableNow);
    CServerTransaction tx(CEngineServerModelLocal::db());
    for (int i = 0; i < count; ++i) {
        BenchTable::Person p;
        p.hid = CServerPassword::newToken();
        exec("INSERT INTO users (login, password, name, balance, avatar, hid, regtime, last_visited) "
             "VALUES (:login, 'x', :name, 1000000, '', :hid, :now, :now)",
            { { ":login", QString("%1%2").arg(prefix).arg(i) },
                { ":name", QString("en|%1 %2").arg(prefix).arg(i) }, { ":hid", p.hid }, { ":now", now } });
        p.id = int(lastInsertId());
        exec("INSERT INTO gamerating (uid, time_last_played) VALUES (:uid, :now)",
            { { ":uid", p.id }, { ":now", now } });
        exec("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)",
            { { ":uid", p.id }, { ":now", now } });
        people.push_back(p);
    }
    tx.commit();
    return people;
}

struct Tables
{
    std::vector<std::unique_ptr<BenchTable>> tables;
    QSqlDatabase other; // a second connection to the same file
    int moves = 0, refused = 0, otherWrites = 0, doubleWrites = 0, regathered = 0;
};
Tables *tables = nullptr;

void buildTables()
{
    tables = new Tables;
    const std::vector<BenchTable::Person> people = newPeople(TABLES * VIEWERS, "viewer");
    for (int t = 0; t < TABLES; ++t) {
        auto table = std::make_unique<BenchTable>(*world->model, world->engine,
            std::vector<BenchTable::Person>(people.begin() + t * VIEWERS, people.begin() + (t + 1) * VIEWERS),
            QList<int>());
        if (!table->gather(advanceTable))
            fatal(QStringLiteral("table %1 did not start: %2").arg(t).arg(world->engine.last.msg.toString()));
        tables->tables.push_back(std::move(table));
    }
    tables->other = QSqlDatabase::addDatabase("QSQLITE", "bench-other");
    tables->other.setDatabaseName(QDir(world->storage.path()).filePath("dbKestrum.db"));
    if (!tables->other.open())
        fatal("second connection");
    QSqlQuery(tables->other).exec("PRAGMA busy_timeout = 5000");
}

// A change written by the second connection: the seat's previous score moves on, which
// every viewer's reply shows.
void writeElsewhere(const BenchTable &table)
{
    QSqlQuery read(tables->other);
    read.prepare("SELECT snapshot FROM games WHERE id = :g");
    read.bindValue(":g", table.gameID());
    if (!read.exec() || !read.next())
        fatal("second connection read");
    CServerGameModel game;
    game.restore(read.value(0).toString());
    read.finish();
    if (CGamePlayer *seat = game.seat(0))
        seat->setPrevScore(seat->prevScore() + 1);
    QSqlQuery write(tables->other);
    write.prepare("UPDATE games SET snapshot = :s WHERE id = :g");
    write.bindValue(":s", game.serialize());
    write.bindValue(":g", table.gameID());
    if (!write.exec())
        fatal("second connection write");
    ++tables->otherWrites;
}

void pollTable(const BenchTable &table, std::vector<double> &out, int viewer)
{
    const BenchTable::Person &p = table.people()[size_t(viewer)];
    timed(out, [&] {
        world->model->doGetGameSnapshot(
            { { "hid", p.hid }, { "userID", p.id }, { "gameID", table.gameID() }, { "frameID", 1 } });
    });
}

void BM_SnapshotAtTheTable(benchmark::State &state)
{
    tableNow = QDateTime::currentDateTimeUtc();
    CEngineServerModelLocal::setClock([] { return tableNow; });
    if (!tables)
        buildTables();
    std::vector<double> &out = samples["snapshot poll at the table"];
    int second = 0;
    for (auto _ : state) {
        for (int t = 0; t < TABLES; ++t) {
            std::unique_ptr<BenchTable> &slot = tables->tables[size_t(t)];
            if ((second + t) % 3 != 0)
                continue;
            if (slot->over()) {
                slot = std::make_unique<BenchTable>(
                    *world->model, world->engine, slot->people(), QList<int>());
                if (!slot->gather(advanceTable))
                    fatal("table did not start again");
                ++tables->regathered;
                continue;
            }
            BenchTable &table = *slot;
            if (t % 10 == 7) {
                writeElsewhere(table);
            } else if (table.step(advanceTable, false)) {
                ++tables->moves;
            } else if (!table.over()) {
                ++tables->refused;
            }
        }
        for (int t = 0; t < TABLES; ++t) {
            const BenchTable &table = *tables->tables[size_t(t)];
            for (int v = 0; v < VIEWERS; ++v) {
                pollTable(table, out, v);
                // Some tables are written twice within the second, between their polls.
                if (v == 0 && t % 25 == 3 && (second + t) % 3 == 0) {
                    writeElsewhere(table);
                    ++tables->doubleWrites;
                }
            }
        }
        advanceTable(1);
        ++second;
    }
    CEngineServerModelLocal::setClock({});
}

void BM_SnapshotUnchanged(benchmark::State &state)
{

    CEngineServerModelLocal::setClock([] { return tableNow; });
    if (!tables)
        buildTables();
    std::vector<double> &out = samples["snapshot poll, unchanged game"];
    for (auto _ : state) {
        for (int t = 0; t < TABLES; ++t)
            for (int v = 0; v < VIEWERS; ++v)
                pollTable(*tables->tables[size_t(t)], out, v);
        advanceTable(1);
    }
    CEngineServerModelLocal::setClock({});
}

// Whole four-seat games: the owner and the three opponents of the roster, every request
// the owner's client sends for the game's course (trigger resets and the moves) timed.
int wholeGames = 0;
void BM_WholeFourSeatGame(benchmark::State &state)
{
    tableNow = QDateTime::currentDateTimeUtc();
    CEngineServerModelLocal::setClock([] { return tableNow; });
    QList<int> opponents;
    for (const CGameUserEntity &n : CEngineServerModelLocal::npcList())
        opponents << n.id;
    if (opponents.size() != 3)
        fatal("roster");
    static const std::vector<BenchTable::Person> owners = newPeople(64, "owner");
    std::vector<double> &out = samples["game request in a whole four-seat game"];
    quint64 seed = 1;
    for (auto _ : state) {
        CUtils::setSeed(seed);
        BenchTable game(*world->model, world->engine, { owners[size_t(seed % owners.size())] }, opponents);
        ++seed;
        if (!game.gather(advanceTable))
            fatal(QStringLiteral("four-seat game did not start: %1").arg(world->engine.last.msg.toString()));
        for (int guard = 0; guard < 50000 && !game.over(); ++guard)
            game.step(advanceTable, true, &out);
        if (!game.over())
            fatal("the game did not end");
        ++wholeGames;
    }
    CEngineServerModelLocal::setClock({});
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
BENCHMARK(BM_ChangingCommit)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotAtTheTable)->Iterations(TABLE_SECONDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotUnchanged)->Iterations(UNCHANGED_SECONDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFourSeatGame)->Iterations(3)->Unit(benchmark::kMillisecond);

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

    printRatioTable(samples,
        { "changing UPDATE+COMMIT", "bare UPDATE+COMMIT", "snapshot poll at the table",
            "snapshot poll, unchanged game", "game request in a whole four-seat game" },
        40, "against the changing commit", "median");
    const double changing = percentile(samples["changing UPDATE+COMMIT"], 0.5);
    const auto figure = [&](const char *label, const char *name) {
        const double median = percentile(samples[name], 0.5);
        std::printf("%s: median %.1f us, %.2fx the changing commit\n", label, median, median / changing);
    };
    std::printf("\n");
    figure("snapshot poll at the table", "snapshot poll at the table");
    figure("snapshot poll, unchanged game", "snapshot poll, unchanged game");
    figure("game request in a whole four-seat game", "game request in a whole four-seat game");
    std::printf("(targets: at most 3x, 2x and 6x; the lock-only commit is %.2fx the changing one)\n",
        percentile(samples["bare UPDATE+COMMIT"], 0.5) / changing);
    if (tables)
        std::printf("tables: %d moves through the server, %d refused, %d changes and %d second writes by "
                    "another connection, %d games started again; %d whole four-seat games\n",
            tables->moves, tables->refused, tables->otherWrites - tables->doubleWrites, tables->doubleWrites,
            tables->regathered, wholeGames);
    if (tables) {
        tables->other.close();
        tables->other = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-other");
        delete tables;
    }
    delete world;
    CEngineServerModelLocal::resetShared();
    return 0;
}
