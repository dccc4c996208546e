// The card game of the local game server, each figure against a bare single-row
// UPDATE + COMMIT on the same database file in the same run:
//  - doRequestCallNPC in the worst case: two seats, the opponent holding all 17 continuing
//    cards (sixes, sevens, eights, aces, the king of spades) and four stop cards. Targets:
//    at most 5 ms and at most 16 MiB peak memory per request (counted by the allocator
//    below), also for the choice alone (doCallNPC on the record, no database);
//  - the choice alone on the hands hardest to search (continuing cards of three suits
//    with stop cards no chain reaches, the two-seat shapes that need the most states,
//    30-card hands in two to four seats), every play and suit rule: target at most 1 ms
//    per decision and 16 MiB;
//  - a whole four-seat game (the owner and three opponents) through the operations, from
//    creation to game over: requests per second and per-request p50 and p99.
#include "BenchSupport.h"
#include "CClientMessage.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CNPCChoice.h"
#include "CServerGameModel.h"
#include "CServerPassword.h"
#include "CServerQuery.h"
#include "CUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <cerrno>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <vector>

// ---- a counting allocator: current and peak bytes of every heap block ----
// Qt's containers allocate with malloc, not operator new, so the count sits on malloc
// itself (glibc's own entry points underneath); operator new reaches it through malloc.
extern "C" {
// glibc's internal entry points are declared by hand because no public header offers them. The
// replacements below must call these, as calling malloc from within malloc would recurse without
// end.
void *__libc_malloc(size_t);
void __libc_free(void *);
void *__libc_realloc(void *, size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_memalign(size_t, size_t);
}
namespace {
// Both are constant-initialized, so they are ready for allocations made before main. The count is
// signed, and a benchmark looks at the difference from its own starting level, never at the
// absolute value.
std::atomic<long long> g_current{ 0 };
std::atomic<long long> g_peak{ 0 };

// Counts the usable size of the block and not the size asked for, because that is what removed can
// find out later; so both sides add and subtract the same number.
void added(void *p)
{
    if (!p)
        return;
    // fetch_add returns the value before the addition, so the size is added once more: at 1000
    // bytes, a block of 24 gives now = 1024.
    const long long now = g_current.fetch_add(static_cast<long long>(malloc_usable_size(p)))
        + static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    // A failed exchange loads the current peak into the variable, so the loop ends either when
    // this value is stored or when another thread has stored one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) { }
}
// Must run while the block is still allocated, since malloc_usable_size may not be asked about a
// freed one.
void removed(void *p)
{
    if (p)
        g_current.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}
} // namespace

extern "C" {
// Takes the place of the C library's malloc for the whole process. Nothing in here or in added may
// allocate, or the call would come back to itself.
void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    added(p);
    return p;
}
void free(void *p)
{
    removed(p);
    __libc_free(p);
}
void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    added(p);
    return p;
}
// Subtracts the old block first, because its size cannot be read once the call has moved or freed
// it. While a block is being moved, the old and the new copy are therefore not counted together.
void *realloc(void *old, size_t size)
{
    removed(old);
    void *p = __libc_realloc(old, size);
    // On failure with a nonzero size the old block is still alive and is counted again. With size
    // 0 glibc frees it and returns null, so nothing is added back.
    added(p ? p : (size ? old : nullptr));
    return p;
}
void *memalign(size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    added(p);
    return p;
}
void *aligned_alloc(size_t alignment, size_t size)
{
    // Goes through memalign above, which does the counting; adding the block here too would count
    // it twice.
    return memalign(alignment, size);
}
// Reports failure by its return value and leaves the caller's pointer untouched in that case.
int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

// The server and the players that all benchmarks share. Time is simulated: moving now on stands in
// for waiting, so a game with long pauses costs only the work of its requests.
struct World : BenchServer
{
    // A fixed starting moment keeps the times written to the database the same from run to run.
    QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0), Qt::UTC);
    int owner = 0;
    QString hid;
    QList<int> npc;
};

// A pointer rather than an object, so that it is built after QCoreApplication exists and destroyed
// before the shared database state is reset at the end of main.
World *world = nullptr;
Samples samples;
// The largest rise above the heap level at the start of a request, over all iterations.
long long worstPeakBytes = 0;
long long worstChoicePeakBytes = 0;

// The simulated time shifted by a number of seconds; a negative offset gives a moment in the past.
QString sqlNow(qint64 offset = 0)
{
    return CEngineServerModelLocal::sqlTime(world->now.addSecs(offset));
}

// The order matters: the roster file must be complete before the server starts, and the opponents'
// IDs can be read only after it has.
void buildWorld()
{
    world = new World;
    QFile roster(QDir(world->appDir.path()).filePath("npc.xml"));
    if (!roster.open(QIODevice::WriteOnly))
        fatal("npc.xml");
    roster.write("<players>"
                 "<player><name>Nina</name><image>n1.png</image><description>one</description></player>"
                 "<player><name>Oleg</name><image>n2.png</image><description>two</description></player>"
                 "<player><name>Pavel</name><image>n3.png</image><description>three</description></player>"
                 "</players>");
    // Closing flushes the text to disk, so the server finds the whole roster when it reads the
    // file.
    roster.close();
    // The lambda reads the global each time it is called, so a change to world->now is seen by the
    // server at its next look at the clock.
    CEngineServerModelLocal::setClock([] { return world->now; });
    if (!world->start() || CEngineServerModelLocal::npcList().size() != 3)
        fatal("database or roster");
    for (const CGameUserEntity &n : CEngineServerModelLocal::npcList())
        world->npc << n.id;
    // The token is stored with the owner's row and goes along in the requests, which carry it as
    // hid.
    world->hid = CServerPassword::newToken();
    exec("INSERT INTO users (login, password, name, balance, avatar, hid, regtime, last_visited) "
         "VALUES ('owner', 'x', 'Owner', 1000000, '', :hid, :now, :now)",
        { { ":hid", world->hid }, { ":now", sqlNow() } });
    world->owner = scalar("SELECT id FROM users WHERE login = 'owner'").toInt();
    exec("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)",
        { { ":uid", world->owner }, { ":now", sqlNow() } });
}

void BM_BareCommit(benchmark::State &state)
{
    BareCommit commit;
    // std::map keeps references to its values valid when other names are added, so this one can be
    // held across the loop.
    std::vector<double> &out = samples["bare UPDATE+COMMIT"];
    for (auto _ : state)
        timed(out, [&] { commit.run(world->owner); });
}

// The worst hand: every continuing card of a two-player game plus four stop cards, with
// the pile accepting the clubs, the nines and the queen.
CServerGameModel worstGame()
{
    // Builds the state in memory without the server: two seats, the hands, a pack that agrees with
    // them, the pile, and last the marking of the cards that may be played.
    CServerGameModel g;
    g.status = CGameModel::STATUS_PLAYING;
    g.actionID = CGameModel::ACTION_CALL;
    auto person = std::make_shared<CGamePlayer>();
    person->id = world->owner;
    person->setStatus(CGamePlayer::STATUS_PLAYING);
    auto npc = std::make_shared<CGamePlayer>();
    npc->id = world->npc[0];
    npc->type = CGamePlayer::PLAYER_NPC;
    npc->setStatus(CGamePlayer::STATUS_PLAYING);
    npc->setAction(CGamePlayer::ACTION_CALL);
    // Four ranks in four suits make 16 cards; the king added below makes 17 and the four others
    // bring the hand to 21.
    for (const int rank : { 6, 7, 8, 14 })
        for (int suit = 0; suit < 4; ++suit)
            npc->putCard(CPlayingCard(rank, suit));
    npc->putCard(CPlayingCard(13, 0));
    for (const auto &[rank, suit] : { std::pair{ 9, 0 }, { 10, 1 }, { 11, 2 }, { 12, 3 } })
        npc->putCard(CPlayingCard(rank, suit));
    // The pack must hold every card once: draw the hands' cards out of it.
    QList<CPlayingCard> taken;
    for (const CGamePlayingCardPtr &c : npc->cards())
        taken << *c;
    // The comma puts both actions into the loop body, so the person's cards are dealt and noted as
    // taken in one go. With the 21 above and the top card, 27 cards are taken.
    for (const auto &[rank, suit] : { std::pair{ 9, 1 }, { 10, 2 }, { 11, 3 }, { 13, 3 }, { 10, 3 } })
        person->putCard(CPlayingCard(rank, suit)), taken << CPlayingCard(rank, suit);
    const CPlayingCard top(9, 2);
    taken << top;
    CPackPlayingCards pack;
    QString text;
    for (int i = 0; i < pack.size(); ++i) {
        const CPlayingCardPtr c = pack.peekCard(i);
        const bool used
            = std::any_of(taken.begin(), taken.end(), [&](const CPlayingCard &t) { return t.isEqual(*c); });
        // Appends one digit to each card's text: 1 for a card already in a hand or on the pile, 2
        // for one that is not.
        text += c->serialize() + (used ? "1" : "2");
    }
    g.pack.restore(text + "0");
    g.desktop.putCard(top);
    // The suit in force is 1 although the nine on top has suit 2, so the pile accepts cards by a
    // suit that differs from its top card's.
    g.desktop.setSuit(1);
    g.players = { person, npc };
    g.playersSaveStatus = { 4, 4 };
    // An index into players, where 1 is the opponent.
    g.caller = 1;
    // Comes last because the hands, the pile and the caller have to be in place before cards can
    // be marked as playable.
    g.setEnabledPlayersCards();
    return g;
}

// Zero means the game row is not yet in the database. Kept outside the function so that another
// call of the benchmark uses the same row again.
int worstGameID = 0;
QString worstSnapshot;

void BM_RequestCallNPCWorstCase(benchmark::State &state)
{
    if (!worstGameID) {
        const CServerGameModel g = worstGame();
        // Kept as text because the request changes the stored game; each iteration writes this
        // copy back and so meets the same position.
        worstSnapshot = g.serialize();
        exec("INSERT INTO games (owner, time_created, time_updated, status, uid_collecting, snapshot) "
             "VALUES (:o, :now, :now, 3, :npc, :s)",
            { { ":o", world->owner }, { ":now", sqlNow() }, { ":npc", world->npc[0] },
                { ":s", worstSnapshot } });
        // Nothing else inserts games at this point, so the highest ID is that of the row just
        // written.
        worstGameID = scalar("SELECT MAX(id) FROM games").toInt();
        for (const int uid : { world->owner, world->npc[0] })
            exec("INSERT INTO gameplayers (uid, gid, status, time_invited, time_updated) VALUES (:u, :g, 4, "
                 ":now, :now)",
                { { ":u", uid }, { ":g", worstGameID }, { ":now", sqlNow() } });
    }
    const QVariantMap request = { { "hid", world->hid }, { "ownerID", world->owner },
        { "gameID", worstGameID }, { "userID", world->npc[0] }, { "frameID", 1 } };
    std::vector<double> &out = samples["doRequestCallNPC worst"];
    for (auto _ : state) {
        // Putting the row back is a database write of its own and must stay out of the benchmark's
        // time. The separate samples cover only the call inside timed.
        state.PauseTiming();
        world->now = world->now.addSecs(10);
        exec("UPDATE games SET snapshot = :s, action_trigger = 0, time_updated = :t WHERE id = :g",
            { { ":s", worstSnapshot }, { ":t", sqlNow(-5) }, { ":g", worstGameID } });
        const long long before = g_current.load();
        // Lowers the peak to the present level, so that afterwards the difference is this
        // request's own: from 40 MiB, a peak of 43 MiB counts as 3.
        g_peak.store(before);
        state.ResumeTiming();
        timed(out, [&] { world->model->doRequestCallNPC(request); });
        worstPeakBytes = std::max(worstPeakBytes, g_peak.load() - before);
    }
    // The engine keeps just the last reply, so this looks at the last iteration. A refusal is
    // reported but does not end the run.
    if (!world->engine.last.msg.toString().contains("\"errorID\":400"))
        std::fprintf(stderr, "worst case was refused: %s\n", qPrintable(world->engine.last.msg.toString()));
}

void BM_CallNPCChoiceWorstCase(benchmark::State &state)
{
    // The model is const and shared by all iterations, so each decision starts from the same
    // position without a rebuild.
    const CServerGameModel g = worstGame();
    std::vector<double> &out = samples["doCallNPC choice worst"];
    for (auto _ : state) {
        const long long before = g_current.load();
        g_peak.store(before);
        // Declared outside the timed call, so releasing the card is not measured.
        CPlayingCardPtr card;
        timed(out, [&] { card = g.doCallNPC(); });
        benchmark::DoNotOptimize(card);
        worstChoicePeakBytes = std::max(worstChoicePeakBytes, g_peak.load() - before);
    }
}

// ---- the choice alone on the hands that are hardest to search ----
// Continuing cards of three suits with stop cards no chain reaches (a search cut short
// only when every card fits visits every state on them), the two-seat shapes that need
// the most states, and hands of up to 30 cards in two, three and four seats. Every card
// may go on the pile, so each rule weighs the chain of every card.
std::vector<CNPCChoice::Hand> adversarialHands()
{
    // Turns a list such as "06 1E" into a hand: the first character of a card is its suit, the
    // second its rank, with A to E for 10 to 14.
    const auto make = [](const QString &texts, int players) {
        CNPCChoice::Hand hand;
        for (const QString &t : texts.split(' ', Qt::SkipEmptyParts)) {
            CPlayingCard c;
            c.restore(t);
            hand.cards << c;
            hand.playable << true;
        }
        hand.accountPlayers = players;
        hand.suitInForce = 0;
        return hand;
    };
    std::vector<CNPCChoice::Hand> hands;
    const QString threeSuits = "06 16 26 07 17 27 08 18 28 0E 1E 2E 0D";
    // The base has 13 cards, so these five hands have from 14 to 20.
    for (const char *extra : { "3A", "39 3A", "39 3A 3B 3C", "39 3A 3B 3C 09 1A 2B", "3A 1B 0C 3C" })
        hands.push_back(make(threeSuits + " " + extra, 2));
    for (const char *shape : { "06 16 26 36 07 08 18 28 38 1E 2E 3E 0D 19 29 39",
             "06 16 26 36 17 08 18 28 38 1E 0D 09 39 2D", "06 16 36 07 17 37 28 38 0E 1E 3E 0D 19 39" })
        hands.push_back(make(shape, 2));
    // Four suits of nine ranks make 36 cards.
    QStringList deck;
    for (int suit = 0; suit < 4; ++suit)
        for (const char rank : QByteArray("6789ABCDE"))
            deck << QStringLiteral("%1%2").arg(suit).arg(QChar(rank));
    // The fixed seed deals the same random hands in every run, so that figures can be compared.
    CUtils::setSeed(24);
    for (int players = 2; players <= 4; ++players) {
        for (int i = 0; i < 4; ++i) {
            QStringList pool = deck;
            CUtils::shuffle(pool);
            // Thirty of the 36 shuffled cards are used. Four hands for each of 2, 3 and 4 seats
            // give 12, and with the five and the three above the list holds 20.
            hands.push_back(make(QStringList(pool.mid(0, 30)).join(' '), players));
        }
    }
    return hands;
}

long long adversarialPeakBytes = 0;

// The time this thread itself ran: on a machine shared with other work, the wall clock
// of a decision also holds whatever the system gave to other processes meanwhile.
double threadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_OpponentChoiceAdversarial(benchmark::State &state)
{
    // Built on the first call and kept, so the shuffling and parsing are not part of the loop.
    static const std::vector<CNPCChoice::Hand> hands = adversarialHands();
    std::vector<double> &out = samples["opponent choice adversarial"];
    std::vector<double> &cpu = samples["opponent choice adversarial, thread CPU"];
    for (auto _ : state) {
        for (const CNPCChoice::Hand &hand : hands) {
            // One index covers both kinds of rule: the play rules come first, and from PLAY_RULES
            // on the offset is taken off again to number the suit rules from 0.
            for (int rule = 0; rule < CNPCChoice::PLAY_RULES + CNPCChoice::SUIT_RULES; ++rule) {
                const long long before = g_current.load();
                g_peak.store(before);
                const double cpuBefore = threadCpuMicroseconds();
                timed(out, [&] {
                    if (rule < CNPCChoice::PLAY_RULES)
                        benchmark::DoNotOptimize(CNPCChoice::playRule(hand, rule));
                    else
                        benchmark::DoNotOptimize(CNPCChoice::suitRule(hand, rule - CNPCChoice::PLAY_RULES));
                });
                // One CPU time is added for each wall time, so both lists have the same length:
                // iterations x hands x rules.
                cpu.push_back(threadCpuMicroseconds() - cpuBefore);
                adversarialPeakBytes = std::max(adversarialPeakBytes, g_peak.load() - before);
            }
        }
    }
}

// ---- a whole four-seat game, driven as the owner's client would drive it ----
struct Row
{
    int status = 0;
    int collecting = 0;
    CServerGameModel game;
};

// Reads straight from the database instead of through a request, so looking at the state adds
// nothing to the request timings.
Row readRow(int gameID)
{
    CServerQuery q(
        CEngineServerModelLocal::db(), "SELECT status, uid_collecting, snapshot FROM games WHERE id = :g");
    q.bind(":g", gameID);
    if (!q.exec() || !q.next())
        fatal("game row");
    Row r;
    r.status = q.value(0).toInt();
    r.collecting = q.value(1).toInt();
    r.game.restore(q.value(2).toString());
    return r;
}

int lastErrorID()
{
    const QString text = world->engine.last.msg.toString();
    const int at = text.lastIndexOf("\"errorID\":");
    // The searched text is 10 characters long, so the three digits after it are the code: 400 for
    // success. A reply without the field gives 0, which callers treat as a refusal.
    return at < 0 ? 0 : text.mid(at + 10, 3).toInt();
}

using Op = void (CEngineServerModelLocal::*)(const QVariantMap &);
// A refused request ends the program, so the game loop can go on without checking any result.
void request(Op op, const QVariantMap &data)
{
    timed(samples["whole game request"], [&] { (world->model.get()->*op)(data); });
    if (lastErrorID() != 400)
        fatal(QStringLiteral("refused request: %1").arg(world->engine.last.msg.toString()));
}

int wholeGameRequests = 0;
double wholeGameSeconds = 0;

void playWholeGame(quint64 seed)
{
    // Seeding at the start makes a game depend on its seed, so a run can be repeated with the same
    // games.
    CUtils::setSeed(seed);
    const QVariantMap me = { { "hid", world->hid }, { "ownerID", world->owner } };
    const auto with = [&](QVariantMap extra) {
        QVariantMap d = me;
        // Later keys replace the owner's, so a request can override a default field.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            d[it.key()] = it.value();
        return d;
    };
    const auto tick = [](int s) { world->now = world->now.addSecs(s); };
    // All games add to one list, so this marks where the present game begins: if it is 1200 and
    // the list ends at 2600, the game took 1400 requests.
    const size_t before = samples["whole game request"].size();
    request(&CEngineServerModelLocal::doCreateGame, me);
    // Finds the new game as the owner's latest one with status 1, rather than taking the ID from
    // the reply.
    const int gameID
        = scalar("SELECT MAX(id) FROM games WHERE owner = :o AND status = 1", { { ":o", world->owner } })
              .toInt();
    for (const int npc : world->npc) {
        tick(1);
        request(&CEngineServerModelLocal::doInvitePlayer, with({ { "gameID", gameID }, { "userID", npc } }));
    }
    tick(1);
    request(&CEngineServerModelLocal::doStartGame, with({ { "gameID", gameID } }));
    const QVariantMap reset = { { "hid", world->hid }, { "gameID", gameID } };
    // The limit keeps a game that makes no progress from running forever; the check after the loop
    // then reports it.
    for (int guard = 0; guard < 50000; ++guard) {
        tick(1);
        const Row r = readRow(gameID);
        const CServerGameModel &g = r.game;
        if (g.status == CGameModel::STATUS_GAMEOVER)
            break;
        if (g.status == CGameModel::STATUS_ROUNDCOMPLETED && g.actionID == CGameModel::ACTION_SHUFFLING) {
            tick(2);
            request(&CEngineServerModelLocal::doResetTrigger, reset);
            request(&CEngineServerModelLocal::doRequestCardsDistribution, with({ { "gameID", gameID } }));
        } else if (g.status == CGameModel::STATUS_ROUNDCOMPLETED) {
            request(&CEngineServerModelLocal::doStartGame, with({ { "gameID", gameID } }));
        } else if (g.actionID == CGameModel::ACTION_SHUFFLING || g.actionID == CGameModel::ACTION_COLLECT) {
            if (g.actionID == CGameModel::ACTION_SHUFFLING)
                tick(2);
            request(&CEngineServerModelLocal::doResetTrigger, reset);
            request(&CEngineServerModelLocal::doRequestCard,
                with({ { "gameID", gameID }, { "userID", r.collecting } }));
        } else {
            const CGamePlayer *caller = g.seat(g.caller);
            // Decides twice: an opponent's move first waits two seconds more, and it is asked for
            // by the owner through the NPC variants of the requests.
            const bool npc = caller->type == CGamePlayer::PLAYER_NPC;
            if (npc)
                tick(2);
            request(&CEngineServerModelLocal::doResetTrigger, reset);
            if (g.actionID == CGameModel::ACTION_REQUEST_SUIT) {
                if (npc)
                    request(&CEngineServerModelLocal::doRequestSuitNPC,
                        with({ { "gameID", gameID }, { "userID", caller->id } }));
                else
                    request(&CEngineServerModelLocal::doSetSuit,
                        { { "hid", world->hid }, { "userID", world->owner }, { "gameID", gameID },
                            { "suit", 0 } });
            } else if (npc) {
                request(&CEngineServerModelLocal::doRequestCallNPC,
                    with({ { "gameID", gameID }, { "userID", caller->id } }));
            } else {
                // Stays 0, meaning no card, when none is enabled or the player's action is a pass;
                // otherwise the first enabled card is played.
                int hash = 0;
                for (int i = 0; i < caller->countCards() && !hash; ++i)
                    if (caller->isCardEnabled(i) && caller->action() != CGamePlayer::ACTION_PASS)
                        hash = caller->peekCard(i)->hash();
                request(&CEngineServerModelLocal::doCall,
                    { { "hid", world->hid }, { "userID", world->owner }, { "gameID", gameID },
                        { "card", hash } });
            }
        }
        // The table's poll of the owner, as every client sends once a second.
        request(&CEngineServerModelLocal::doGetGameSnapshot,
            { { "hid", world->hid }, { "userID", world->owner }, { "gameID", gameID } });
    }
    // The loop also ends when its limit is reached, so the row is read once more to tell a
    // finished game from one that was cut off.
    if (readRow(gameID).status != CGameModel::STATUS_GAMEOVER)
        fatal("the game did not end");
    const std::vector<double> &all = samples["whole game request"];
    // Sums only the time inside requests, so the rate printed at the end leaves out the row reads
    // and the checks between them.
    for (size_t i = before; i < all.size(); ++i)
        wholeGameSeconds += all[i] / 1e6;
    wholeGameRequests += static_cast<int>(all.size() - before);
}

void BM_WholeFourSeatGame(benchmark::State &state)
{
    // The seeds run 1, 2, 3 and so on: the iterations play different games, but the same ones in
    // every run.
    quint64 seed = 1;
    for (auto _ : state)
        playWholeGame(seed++);
}

} // namespace

// The iteration counts are set by hand, so the library does not choose them and each percentile
// rests on a known number of samples.
BENCHMARK(BM_BareCommit)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallNPCChoiceWorstCase)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RequestCallNPCWorstCase)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpponentChoiceAdversarial)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeFourSeatGame)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Done before anything converts a local time, so that the first conversion already finds TZ
    // set.
    useApplicationTimeZone();
    QCoreApplication app(argc, argv);
    buildWorld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printRatioTable(samples,
        { "bare UPDATE+COMMIT", "doCallNPC choice worst", "doRequestCallNPC worst",
            "opponent choice adversarial", "whole game request" },
        26, "figure", "p50");
    const double baseMedian = percentile(samples["bare UPDATE+COMMIT"], 0.5);
    // A benchmark left out by a command-line filter has no samples, and max_element on an empty
    // list gives an iterator that must not be read.
    const double worstMax = samples["doRequestCallNPC worst"].empty()
        ? 0
        : *std::max_element(
            samples["doRequestCallNPC worst"].begin(), samples["doRequestCallNPC worst"].end());
    std::printf(
        "\ndoRequestCallNPC worst case: max %.2f ms (target <= 5 ms), peak %.2f MiB (target <= 16 MiB)\n",
        worstMax / 1000.0, double(worstPeakBytes) / (1024.0 * 1024.0));
    std::printf("doCallNPC choice alone: peak %.2f MiB\n", double(worstChoicePeakBytes) / (1024.0 * 1024.0));
    const std::vector<double> &adversarial = samples["opponent choice adversarial"];
    const std::vector<double> &adversarialCpu = samples["opponent choice adversarial, thread CPU"];
    if (!adversarial.empty()) {
        // Judges the target by thread CPU time, which other processes do not inflate; the wall
        // clock follows in brackets for comparison.
        std::printf("opponent choice, adversarial hand: p50 %.1f us, max %.1f us\n",
            percentile(adversarialCpu, 0.5), *std::max_element(adversarialCpu.begin(), adversarialCpu.end()));
        std::printf("  (thread CPU time of %zu decisions, every play and suit rule; target max <= 1000 us; "
                    "wall clock "
                    "p50 %.1f us, p99 %.1f us, max %.1f us; peak %.2f MiB, target <= 16 MiB)\n",
            adversarialCpu.size(), percentile(adversarial, 0.5), percentile(adversarial, 0.99),
            *std::max_element(adversarial.begin(), adversarial.end()),
            double(adversarialPeakBytes) / (1024.0 * 1024.0));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so one division makes it MiB. It covers the whole process,
    // set-up and stored samples included.
    std::printf("process peak resident set: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    // Turns the baseline into a rate as well: a median of 500 us would print as 2000 commits per
    // second.
    if (wholeGameSeconds > 0)
        std::printf("whole four-seat games: %d requests, %.0f requests/s (bare commits: %.0f/s)\n",
            wholeGameRequests, wholeGameRequests / wholeGameSeconds, 1e6 / baseMedian);
    // The model goes before the shared state, so it is not left holding a database that has been
    // closed.
    delete world;
    CEngineServerModelLocal::resetShared();
    return 0;
}
