/*
 * Starts a game server on temporary folders, times its operations and prints the figures as ratios
 * to a plain database commit. BenchServer must be started first, because the statement helpers,
 * BareCommit and BenchTable all work on the database connection the server class shares.
 * BenchTable then drives a game in a loop: gather sets up the table, and each step reads the
 * stored game row, picks the request that state calls for and sends it. Success is read from the
 * last reply the counting engine kept, so an operation must have answered by the time its call
 * returns.
 */
#include "BenchSupport.h"

#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGamePlayingCard.h"
#include "CReplyText.h"
#include "CServerGameModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool BenchServer::start()
{
    // Set on the class before the model exists, so that the model starts out with the temporary
    // folder.
    CEngineServerModelLocal::setApplicationDir(appDir.path());
    model = std::make_unique<CEngineServerModelLocal>(&engine);
    model->init({ { "pathLocalStorage", storage.path() }, { "frameID", 1 } });
    QElapsedTimer wait;
    wait.start();
    // The answer may arrive through the event loop, so events are processed here until the first
    // reply raises count from 0 or ten seconds pass.
    while (engine.count == 0 && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return CEngineServerModelLocal::hasDatabase();
}

BareCommit::BareCommit()
    : _db(CEngineServerModelLocal::db())
    , _q(_db)
{
    // Setting the balance to itself makes the database do a real row update while the data stays
    // the same. Preparing it once keeps the parsing of the statement out of the timed runs.
    _q.prepare("UPDATE users SET balance = balance WHERE id = :id");
}

void BareCommit::run(int userID)
{
    _db.transaction();
    _q.bindValue(":id", userID);
    _q.exec();
    _db.commit();
}

void fatal(const QString &what)
{
    std::fprintf(stderr, "setup failed: %s\n", qPrintable(what));
    std::exit(1);
}

namespace {
// Binds by the map's keys, which include the colon as in ":id". A failing statement ends the
// program, so callers need no error check.
void run(CServerQuery &q, const QVariantMap &binds)
{
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.exec())
        fatal(q.errorText());
}
} // namespace

void exec(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    run(q, binds);
}

QVariant scalar(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    run(q, binds);
    return q.next() ? q.value(0) : QVariant();
}

void useApplicationTimeZone()
{
    // A TZ already set by the user is kept. The leading colon makes glibc take the rest as the
    // path of a zone file.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

// Takes the samples by value because it sorts them, so the caller's order stays as measured.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest index instead of interpolating: with 5 samples, p = 0.5 gives 2.5, cut
    // to index 2, the middle one, and p = 0.99 gives 4.46, cut to index 4, the largest.
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[k];
}

void printRatioTable(const Samples &samples, const std::vector<const char *> &names, int width,
    const char *title, const char *medianLabel)
{
    // Looks the name up with find, as the map is const; a figure that was not run gives an empty
    // list and so prints as 0.
    const auto of = [&samples](const char *name) {
        const auto it = samples.find(name);
        return it == samples.end() ? std::vector<double>() : it->second;
    };
    // The first name is the divisor for every row, so the list must not be empty and that figure
    // needs samples. Its own row shows 1.00x.
    const std::vector<double> base = of(names.front());
    const double baseMedian = percentile(base, 0.5);
    const double baseP99 = percentile(base, 0.99);
    const std::string medianUs = std::string(medianLabel) + " us";
    const std::string medianRatio = std::string(medianLabel) + " ratio";
    std::printf("\n%-*s %10s %10s %12s %12s\n", width, title, medianUs.c_str(), "p99 us", medianRatio.c_str(),
        "p99 ratio");
    for (const char *name : names) {
        const std::vector<double> s = of(name);
        const double median = percentile(s, 0.5);
        const double p99 = percentile(s, 0.99);
        std::printf("%-*s %10.1f %10.1f %11.2fx %11.2fx\n", width, name, median, p99, median / baseMedian,
            p99 / baseP99);
    }
}

// ---- BenchTable ----

BenchTable::BenchTable(
    CEngineServerModelLocal &model, CountingEngine &engine, std::vector<Person> people, QList<int> opponents)
    : _model(model)
    , _engine(engine)
    , _people(std::move(people))
    , _opponents(std::move(opponents))
{
}

bool BenchTable::send(Op op, const QVariantMap &data, std::vector<double> *timing)
{
    QVariantMap d = data;
    d["frameID"] = 1;
    if (timing)
        timed(*timing, [&] { (_model.*op)(d); });
    else
        (_model.*op)(d);
    // The test expects errorID to be the last field of the reply, with the closing brace right
    // after 400.
    return _engine.last.msg.toString().endsWith(QLatin1String("\"errorID\":400}"));
}

const BenchTable::Person *BenchTable::person(int uid) const
{
    // A null result is how step recognises a seat played by an opponent, for which the owner must
    // send the request.
    for (const Person &p : _people)
        if (p.id == uid)
            return &p;
    return nullptr;
}

bool BenchTable::gather(const Advance &advance)
{
    const Person &owner = _people.front();
    const QVariantMap me = { { "hid", owner.hid }, { "ownerID", owner.id } };
    if (!send(&CEngineServerModelLocal::doCreateGame, me, nullptr))
        return false;
    // The reply to the creation holds the new game's serialized state, and the ID that later
    // requests need is taken from it.
    CGameModel created;
    created.restore(CReplyText::read(_engine.last.msg).result().toString());
    _gameID = created.gameID();
    QVariantMap game = me;
    game["gameID"] = _gameID;
    QList<int> guests = _opponents;
    for (size_t i = 1; i < _people.size(); ++i) {
        advance(1);
        if (!send(&CEngineServerModelLocal::doJoinGame,
                { { "hid", _people[i].hid }, { "userID", _people[i].id }, { "gameID", _gameID } }, nullptr))
            return false;
        // Joined people go in front of the opponents, the latest first: people 5 and 6 with
        // opponents 1 and 2 are invited as 6, 5, 1, 2.
        guests.prepend(_people[i].id);
    }
    for (const int uid : guests) {
        QVariantMap invite = game;
        invite["userID"] = uid;
        if (!send(&CEngineServerModelLocal::doInvitePlayer, invite, nullptr))
            return false;
    }
    advance(1);
    return send(&CEngineServerModelLocal::doStartGame, game, nullptr);
}

bool BenchTable::step(const Advance &advance, bool pace, std::vector<double> *timing)
{
    // Reads the stored row afresh on each call, so the choice below rests on what the server saved
    // and not on a copy kept here.
    CServerQuery row(
        CEngineServerModelLocal::db(), "SELECT uid_collecting, snapshot FROM games WHERE id = :g");
    row.bind(":g", _gameID);
    if (!row.exec() || !row.next())
        fatal("table row");
    const int collecting = row.value(0).toInt();
    CServerGameModel g;
    g.restore(row.value(1).toString());
    const Person &owner = _people.front();
    const auto reset = [&](const Person &who) {
        send(&CEngineServerModelLocal::doResetTrigger, { { "hid", who.hid }, { "gameID", _gameID } }, timing);
    };
    const auto wait = [&](int seconds) {
        if (pace)
            advance(seconds);
    };
    wait(1);
    if (g.status == CGameModel::STATUS_GAMEOVER) {
        _over = true;
        return false;
    }
    const QVariantMap byOwner = { { "hid", owner.hid }, { "ownerID", owner.id }, { "gameID", _gameID } };
    const auto with = [&](QVariantMap d, const QString &key, const QVariant &value) {
        d[key] = value;
        return d;
    };
    if (g.status == CGameModel::STATUS_ROUNDCOMPLETED && g.actionID == CGameModel::ACTION_SHUFFLING) {
        wait(2);
        reset(owner);
        return send(&CEngineServerModelLocal::doRequestCardsDistribution, byOwner, timing);
    }
    if (g.status == CGameModel::STATUS_ROUNDCOMPLETED) {
        // The first player in confirms sends the confirmation if it is one of the people; for an
        // opponent or an empty list the owner does.
        const Person *who = g.confirms.isEmpty() ? &owner : person(g.confirms.first());
        if (!who)
            who = &owner;
        return send(&CEngineServerModelLocal::doStartGame,
            { { "hid", who->hid }, { "ownerID", who->id }, { "gameID", _gameID } }, timing);
    }
    if (g.actionID == CGameModel::ACTION_SHUFFLING || g.actionID == CGameModel::ACTION_COLLECT) {
        const Person *collector = person(collecting);
        if (g.actionID == CGameModel::ACTION_SHUFFLING)
            wait(2);
        // A person collecting cards asks for them personally. While shuffling, or when an opponent
        // collects, the owner asks on behalf of the collecting player.
        const Person &sender = (g.actionID == CGameModel::ACTION_COLLECT && collector) ? *collector : owner;
        reset(sender);
        return send(&CEngineServerModelLocal::doRequestCard,
            { { "hid", sender.hid }, { "ownerID", sender.id }, { "gameID", _gameID },
                { "userID", collecting } },
            timing);
    }
    const CGamePlayer *caller = g.seat(g.caller);
    if (!caller)
        return false;
    const Person *who = person(caller->id);
    if (g.actionID == CGameModel::ACTION_REQUEST_SUIT) {
        if (!who) {
            wait(2);
            reset(owner);
            return send(
                &CEngineServerModelLocal::doRequestSuitNPC, with(byOwner, "userID", caller->id), timing);
        }
        reset(*who);
        return send(&CEngineServerModelLocal::doSetSuit,
            { { "hid", who->hid }, { "userID", who->id }, { "gameID", _gameID }, { "suit", 0 } }, timing);
    }
    if (!who) {
        wait(2);
        reset(owner);
        return send(&CEngineServerModelLocal::doRequestCallNPC, with(byOwner, "userID", caller->id), timing);
    }
    // Takes the first enabled card in hand. The hash stays 0 if there is none or the player's
    // action is a pass, and 0 is then sent as the card.
    int hash = 0;
    for (int i = 0; i < caller->countCards() && !hash; ++i)
        if (caller->isCardEnabled(i) && caller->action() != CGamePlayer::ACTION_PASS)
            hash = caller->peekCard(i)->hash();
    reset(*who);
    return send(&CEngineServerModelLocal::doCall,
        { { "hid", who->hid }, { "userID", who->id }, { "gameID", _gameID }, { "card", hash } }, timing);
}
