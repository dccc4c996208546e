// The table screen at the creator's table over a whole scripted game: the deal of four
// hands, the moves of the person and three computer opponents, reshuffles of the pack and
// the results dialogs. The game is played once against the local game server to record
// what reaches the table (every snapshot, init and press, by frame); the timed run then
// replays that script with no server, so server time is excluded.
//
// A frame is one clock step, any setGame that falls in it and one offscreen render at
// 800 x 450; the baseline is the bare background rendered the same way in the same run.
// Reported: p50, p99 and the worst frame, the first frame after the table is shown, and
// the peak resident set of this process. Targets: p50 at most 3x the bare render, no frame
// over 16 ms, peak resident set at most 150 MiB.
#include "BenchSupport.h"
#include "CAvatarView.h"
#include "CCookie.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CFrameClock.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CGamePackShufflingView.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
#include "CMain.h"
#include "CReplyText.h"
#include "CResourcePackage.h"
#include "CServerPassword.h"
#include "CSimpleButton.h"
#include "CTablePictures.h"
#include "CTimer.h"
#include "CUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int FPS = 60;
constexpr int MAX_SECONDS = 20000;

// One thing that reached the table in a frame, in order.
struct Step
{
    enum Kind
    {
        Init,
        SetGame,
        Click,
        Drag
    };
    int frame;
    Kind kind;
    QString text;
    QPointF at;
    QPointF to;
};

struct Script
{
    std::vector<Step> steps;
    int frames = 0;
    int viewer = 0;
    int shown = 0; // setGame calls recorded
};

// An 800 x 450 scene in a view, so that presses go through the view as a person's do.
struct Stage
{
    QGraphicsScene scene{ 0, 0, 800, 450 };
    QGraphicsView view;
    Stage()
    {
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(800, 450);
        view.show();
    }
    QPoint at(const QPointF &p) const { return view.mapFromScene(p); }
    void click(const QPointF &p)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(p));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(p));
    }
    void drag(const QPointF &from, const QPointF &to)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(from));
        for (const QPointF &p : { from + QPointF(0, -40), to }) {
            QMouseEvent move(QEvent::MouseMove, at(p), view.viewport()->mapToGlobal(at(p)), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &move);
        }
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(to));
    }
};

struct World : BenchServer
{
    QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0), Qt::UTC);
    int owner = 0;
    QString hid;
    QList<int> npc;
};

World *world = nullptr;
QTemporaryDir *settings = nullptr;
CMain *mainObject = nullptr;
QGraphicsScene *mainScene = nullptr;

void startMain()
{
    settings = new QTemporaryDir;
    CCookie::setDirectory(settings->path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CCookie::cookie().setValue(CCookie::KEY_MUTE, true);
    CMain::Services services;
    services.resourcePath = QStringLiteral(KESTRUM_OUTPUT_DIR) + QStringLiteral("/resources.bin");
    services.storagePath = settings->path() + QStringLiteral("/storage");
    CTablePictures::bindTo(services);
    CMain::setServices(services);
    if (!QFile::exists(services.resourcePath))
        fatal("resources.bin is not built");
    CTimer::useVirtualTime(true);
    mainScene = new QGraphicsScene(0, 0, 800, 450);
    mainObject = new CMain();
    mainScene->addItem(mainObject);
    QElapsedTimer real;
    real.start();
    while (mainObject->initCount() != CMain::INIT_ALL && real.elapsed() < 20000) {
        CTimer::advanceVirtualTime(100);
        QCoreApplication::processEvents();
    }
    CTimer::advanceVirtualTime(CMain::INIT_TIMER_INTERVAL);
    if (!CResourcePackage::isLoaded())
        fatal("resource package");
    CFrameClock::instance()->stop();
}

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
    roster.close();
    CEngineServerModelLocal::setClock([] { return world->now; });
    if (!world->start() || CEngineServerModelLocal::npcList().size() != 3)
        fatal("database or roster");
    for (const CGameUserEntity &n : CEngineServerModelLocal::npcList())
        world->npc << n.id;
    world->hid = CServerPassword::newToken();
    const QString now = CEngineServerModelLocal::sqlTime(world->now);
    exec("INSERT INTO users (login, password, name, balance, avatar, hid, regtime, last_visited) "
         "VALUES ('owner', 'x', 'Owner', 1000000, '', :hid, :now, :now)",
        { { ":hid", world->hid }, { ":now", now } });
    world->owner = scalar("SELECT id FROM users WHERE login = 'owner'").toInt();
    exec("INSERT INTO usertools (uid, time_balance_added) VALUES (:uid, :now)",
        { { ":uid", world->owner }, { ":now", now } });
}

// One request; a refusal ends the run unless it may be refused (the server paces the
// computer opponents, and the table asks again on the next identical snapshot).
QString call(
    void (CEngineServerModelLocal::*op)(const QVariantMap &), QVariantMap data, bool mayRefuse = false)
{
    data["hid"] = world->hid;
    data["frameID"] = 1;
    (world->model.get()->*op)(data);
    const CReplyText reply = CReplyText::read(world->engine.last.msg);
    if (reply.errorID() != 400 && !mayRefuse)
        fatal(QStringLiteral("refused request: %1").arg(world->engine.last.msg.toString()));
    return reply.result().toString();
}

// What the application's event loop does between two frames for the table: the views
// that a redraw replaced and handed to deleteLater() go. Without it a run that never
// returns to an event loop would keep every card view the game ever made.
void returnToTheEventLoop()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void advanceFrame(int frame)
{
    CTimer::advanceVirtualTime((frame + 1) * 1000 / FPS - frame * 1000 / FPS);
    CFrameClock::instance()->step();
}

// Plays the game once at the creator's table and writes down what reached the table.
Script record()
{
    using M = CEngineServerModelLocal;
    CUtils::setSeed(7);
    Script script;
    script.viewer = world->owner;
    const QVariantMap me = { { "ownerID", world->owner } };
    CGameModel created;
    created.restore(call(&M::doCreateGame, me));
    const int gameID = created.gameID();
    for (int npc : world->npc) {
        world->now = world->now.addSecs(1);
        call(&M::doInvitePlayer, { { "ownerID", world->owner }, { "gameID", gameID }, { "userID", npc } });
    }
    world->now = world->now.addSecs(1);

    Stage stage;
    auto *table = new CGameScreenGame();
    stage.scene.addItem(table);
    table->show();
    int frame = 0;
    bool over = false;
    auto setGame = [&](const QString &text) {
        script.steps.push_back({ frame, Step::SetGame, text, {}, {} });
        CGameModel game;
        game.restore(text, world->owner);
        table->setGame(game, world->owner);
    };
    auto init = [&] {
        script.steps.push_back({ frame, Step::Init, {}, {}, {} });
        table->init();
    };
    QObject::connect(table, &CGameScreenGame::changed, table, [&] {
        const int code = table->eventID();
        const QVariantMap base = { { "ownerID", world->owner }, { "gameID", gameID } };
        auto with = [&](const QVariantMap &extra) {
            QVariantMap d = base;
            d.insert(extra);
            return d;
        };
        auto turn = [&](void (M::*op)(const QVariantMap &), const QVariantMap &data) {
            call(&M::doResetTrigger, { { "gameID", gameID } });
            call(op, data, true);
        };
        switch (code) {
        case CGameEvent::EVENT_START_GAME: {
            const QString text = call(&M::doStartGame, base);
            init();
            setGame(text);
            break;
        }
        case CGameEvent::EVENT_REQUEST_DISTRIBUTION:
            turn(&M::doRequestCardsDistribution, base);
            break;
        case CGameEvent::EVENT_PLAYER_CARD_REQUEST:
            turn(&M::doRequestCard, with({ { "userID", table->calledID() } }));
            break;
        case CGameEvent::EVENT_REQUEST_CALL_NPC:
            turn(&M::doRequestCallNPC, with({ { "userID", table->calledID() } }));
            break;
        case CGameEvent::EVENT_REQUEST_SET_SUIT_NPC:
            turn(&M::doRequestSuitNPC, with({ { "userID", table->calledID() } }));
            break;
        case CGameEvent::EVENT_PLAYER_CARD_GO:
            turn(&M::doCall, with({ { "userID", world->owner }, { "card", table->cardSelected().hash() } }));
            break;
        case CGameEvent::EVENT_PLAYER_SELECTED_SUIT:
            turn(&M::doSetSuit, with({ { "userID", world->owner }, { "suit", table->suitSelected() } }));
            break;
        case CGameEvent::EVENT_GAMEOVER:
        case CGameEvent::EVENT_GAMEBREAK:
            over = true;
            break;
        default:
            break;
        }
    });
    const QString first = call(&M::doStartGame, { { "ownerID", world->owner }, { "gameID", gameID } });
    init();
    setGame(first);
    auto click = [&](const QPointF &at) {
        script.steps.push_back({ frame, Step::Click, {}, at, {} });
        stage.click(at);
    };
    for (int second = 0; second < MAX_SECONDS && !over; ++second) {
        for (int f = 0; f < FPS && !over; ++f, ++frame) {
            advanceFrame(frame);
            returnToTheEventLoop();
        }
        world->now = world->now.addSecs(1);
        setGame(call(&M::doGetGameSnapshot, { { "userID", world->owner }, { "gameID", gameID } }));
        // The person: a suit, the dialogs, else the first card it may lay, a draw or a pass.
        if (table->suitChooser()->isVisible()) {
            click(QPointF(445, 270));
        } else if (table->roundCompleteDialog()->isVisible()) {
            click(QPointF(400, 315));
        } else if (table->gameOverDialog()->isVisible()) {
            click(QPointF(400, 340));
        } else if (table->requestButton()->isVisible() || table->passButton()->isVisible()) {
            bool played = false;
            for (CGamePlayingCardView *card : table->handView(0)->cards()) {
                if (!card->card().enabled())
                    continue;
                const QPointF from = card->mapToScene(QPointF(30, 46));
                script.steps.push_back({ frame, Step::Drag, {}, from, QPointF(285, 225) });
                stage.drag(from, QPointF(285, 225));
                played = true;
                break;
            }
            if (!played)
                click(QPointF(665, 415));
        }
    }
    if (!over)
        fatal("the scripted game did not end");
    script.frames = frame + 1;
    delete table;
    return script;
}

Samples samples;
double firstFrameUs = 0;
int replayedSetGames = 0;

// The display's own drawing, done offscreen: the view paints its scene into the picture
// the way it paints its window, cached pictures included.
void render(Stage &stage, QImage &target)
{
    stage.view.viewport()->render(&target);
}

void replay(const Script &script)
{
    Stage stage;
    auto *table = new CGameScreenGame();
    stage.scene.addItem(table);
    QImage target(800, 450, QImage::Format_ARGB32_Premultiplied);
    // The first frame after a show loads the pictures and draws the empty table.
    timed(samples["first frame after show"], [&] {
        table->show();
        render(stage, target);
    });
    firstFrameUs = samples["first frame after show"].back();
    size_t next = 0;
    std::vector<double> &frames = samples["table frame"];
    for (int frame = 0; frame < script.frames; ++frame) {
        timed(frames, [&] {
            advanceFrame(frame);
            while (next < script.steps.size() && script.steps[next].frame == frame) {
                const Step &step = script.steps[next++];
                switch (step.kind) {
                case Step::Init:
                    table->init();
                    break;
                case Step::SetGame: {
                    CGameModel game;
                    game.restore(step.text, script.viewer);
                    table->setGame(game, script.viewer);
                    ++replayedSetGames;
                    break;
                }
                case Step::Click:
                    stage.click(step.at);
                    break;
                case Step::Drag:
                    stage.drag(step.at, step.to);
                    break;
                }
            }
            render(stage, target);
            returnToTheEventLoop();
        });
    }
    delete table;
}

Script *script = nullptr;

void BM_BareBackgroundRender(benchmark::State &state)
{
    Stage stage;
    QImage background = CMain::resourceClass(QStringLiteral("RImageBackgroundD")).newImage();
    stage.scene.addPixmap(QPixmap::fromImage(background))->setTransformationMode(Qt::SmoothTransformation);
    QImage target(800, 450, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> &out = samples["bare background render"];
    for (auto _ : state)
        timed(out, [&] { render(stage, target); });
}

void BM_ScriptedGameAtTheCreatorsTable(benchmark::State &state)
{
    for (auto _ : state)
        replay(*script);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["peak_target_MiB"] = 150;
}

} // namespace

BENCHMARK(BM_BareBackgroundRender)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptedGameAtTheCreatorsTable)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    useApplicationTimeZone();
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    startMain();
    buildWorld();
    script = new Script(record());
    std::printf("script: %d frames, %zu steps\n", script->frames, script->steps.size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printRatioTable(samples, { "bare background render", "table frame" }, 26, "figure", "p50");
    const std::vector<double> &frames = samples["table frame"];
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    const double bare = percentile(samples["bare background render"], 0.5);
    const double p50 = percentile(frames, 0.5);
    std::printf("\ntable frames: %zu, p50 %.3f ms (%.2fx the bare render; target <= 3x), p99 %.3f ms, "
                "worst %.3f ms (target <= 16 ms)\n",
        frames.size(), p50 / 1000, bare > 0 ? p50 / bare : 0, percentile(frames, 0.99) / 1000, worst / 1000);
    std::printf("first frame after show: %.3f ms\n", firstFrameUs / 1000);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "process peak resident set: %.1f MiB (target <= 150 MiB)\n", double(usage.ru_maxrss) / 1024.0);
    delete world;
    CEngineServerModelLocal::resetShared();
    return 0;
}
