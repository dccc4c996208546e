#pragma once

// What the local game server's benchmarks share: an engine that counts the replies, a
// started server on a database of its own, the set-up statements, percentiles and the
// table of each figure against the bare commit of the same run.
#include "CEngineServerModelLocal.h"
#include "CMessage.h"
#include "CServerQuery.h"
#include "IEngine.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Keeps only the number of replies and the last one, so a long run holds no reply list.
class CountingEngine : public IEngine
{
public:
    void parseMessage(const CMessage &) override { }
    void postMessage(const CMessage &m) override
    {
        ++count;
        last = m;
    }
    int count = 0;
    CMessage last;
};

// A local game server on a new database in a temporary storage folder; the application
// folder (where npc.xml is read) is temporary as well.
struct BenchServer
{
    QTemporaryDir storage;
    QTemporaryDir appDir;
    CountingEngine engine;
    std::unique_ptr<CEngineServerModelLocal> model;

    // Makes the model, inits it as the client engine would and waits up to 10 s for the
    // answer; true when the shared database is open.
    bool start();
};

// The baseline of every figure: a single-row UPDATE + COMMIT on the shared connection.
class BareCommit
{
public:
    BareCommit();
    void run(int userID);

private:
    QSqlDatabase _db;
    QSqlQuery _q;
};

// Microseconds per call of each figure, by name.
using Samples = std::map<std::string, std::vector<double>>;

// Set-up failures end the run: "setup failed: <what>" on stderr, exit code 1.
[[noreturn]] void fatal(const QString &what);
// Runs a set-up statement with its bound values on the shared connection.
void exec(const QString &sql, const QVariantMap &binds = {});
// The first column of the first row of a set-up statement (null when there is none).
QVariant scalar(const QString &sql, const QVariantMap &binds = {});

// As the application does: without TZ, glibc reads /etc/localtime again for every local
// time the records convert.
void useApplicationTimeZone();

// Runs call once and adds its wall time in microseconds to out.
template <typename F> void timed(std::vector<double> &out, F &&call)
{
    const auto t0 = std::chrono::steady_clock::now();
    call();
    const auto t1 = std::chrono::steady_clock::now();
    out.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
}

// The value at fraction p of the sorted samples (0 when there are none).
double percentile(std::vector<double> v, double p);

// The median and p99 of each named figure and their ratios to the first one's, under a
// header of the first column's title and the median's label ("median", "p50"), the names
// left-aligned in width characters.
void printRatioTable(const Samples &samples, const std::vector<const char *> &names, int width,
    const char *title, const char *medianLabel);

// One table played through the server's operations the way its clients play it: the
// owner creates the game, the other people join and are invited with the opponents, the
// owner starts it; then each step sends the one request the state of the game calls for
// (a move, a card, a suit, a deal, a confirmation), with the trigger reset before it.
class BenchTable
{
public:
    struct Person
    {
        int id = 0;
        QString hid;
    };
    // Moves the server's clock on by that many seconds.
    using Advance = std::function<void(int seconds)>;

    BenchTable(CEngineServerModelLocal &model, CountingEngine &engine, std::vector<Person> people,
        QList<int> opponents);

    // False when the lobby refused a step.
    bool gather(const Advance &advance);
    // One request of the game's course, timed into timing when given. With pace, the
    // clock moves on as a client waits before it (a second, two more before an
    // opponent's move or the end of a shuffle); without, the caller keeps time. False once
    // the game is over or when the request was refused.
    bool step(const Advance &advance, bool pace, std::vector<double> *timing = nullptr);
    bool over() const { return _over; }
    int gameID() const { return _gameID; }
    const std::vector<Person> &people() const { return _people; }

private:
    using Op = void (CEngineServerModelLocal::*)(const QVariantMap &);
    // Runs one operation; true when it answered success (400).
    bool send(Op op, const QVariantMap &data, std::vector<double> *timing);
    const Person *person(int uid) const;

    CEngineServerModelLocal &_model;
    CountingEngine &_engine;
    std::vector<Person> _people;
    QList<int> _opponents;
    int _gameID = 0;
    bool _over = false;
};
