// Start-up of the main object, offscreen: one-thread and two-worker mode up to the
// engine-inited reply, a missing or corrupt resource package, the switches, activation
// and the fatal-error path. Time is virtual; only the worker thread runs on real time.
#include "CApplication.h"
#include "CAvatarImageFactory.h"
#include "CClientMessage.h"
#include "CCookie.h"
#include "CDateUtils.h"
#include "CEngineBackside.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGameView.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CPreloader.h"
#include "CReplyText.h"
#include "CResourceNames.h"
#include "CResourcePackage.h"
#include "CServerMessage.h"
#include "CServerShared.h"
#include "CSplashScreen.h"
#include "CTimer.h"
#include "CTypeMessage.h"
#include "shell/support/TestWait.h"

#include "common/WorkerGone.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// Runs the main object from its construction until the client engine is ready or the program would
// end, with hooks that record an exit instead of making it. The tests own the clock: runUntil
// moves virtual time in small steps and lets the event loop run between them, while waitForWorker
// spends real time only. Cookie, timer, services and resource package are static, so each start
// needs SetUp before it and TearDown after it, and tests with several starts call the pair
// themselves. FrontageTest goes one layer deeper: it catches the posted requests at the hub and
// hands the replies to a client engine by hand.
const QString kPackage = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");

// The worker's backside engine; called in the worker, before its game server runs.

class StartupTest : public ::testing::Test
{
protected:
    // Also called by tests between two starts, so it has to put back everything a pass may have
    // replaced, above all the services and the quit hook. The storage folder stays the same for
    // the whole test.
    void SetUp() override
    {
        ASSERT_TRUE(_storage.isValid());
        CCookie::setDirectory(_storage.path());
        // The LAN host of the connect step listens on loopback only, on a port the OS picks.
        CCookie::cookie().setValue(CCookie::KEY_LOCAL_ADDRESS, QStringLiteral("127.0.0.1"));
        CCookie::cookie().setValue(CCookie::KEY_LOCAL_PORT, 0);
        CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_SOURCE_DIR "/assets"));
        CEngineServerModelLocal::setQuitHook([](int) {});
        // Has to come before the main object is made, so that its delays are counted on the
        // virtual clock from the beginning.
        CTimer::useVirtualTime(true);
        // Empty means that no exit was asked for, which a plain number could not tell from an exit
        // with code 0.
        _exitCode.reset();
        CMain::setExitHook([this](int code) { _exitCode = code; });
        CMain::setServices(services(kPackage));
    }

    // The order matters: the main object goes first, then the wait for its worker, and only then
    // the shared server state and the package that either might still be using. After a pass that
    // already cleaned up, the pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete _main; // ends the worker thread, if any
        _main = nullptr;
        EXPECT_TRUE(WorkerGone::awaitAll());
        // Each start-up opens the database afresh, in the thread of that start's backside.
        CServerShared::get().reset();
        CResourcePackage::unload();
        CTimer::useVirtualTime(false);
    }

    // A full set for an ordinary start. A test takes it, swaps the fields it is about and hands it
    // to CMain before calling start().
    CMain::Services services(const QString &package)
    {
        CMain::Services s;
        s.createBackside = [] { return new CEngineBackside(); };
        // The counterpart of awaitAll in TearDown. A test that puts its own function here still
        // has to get its engine from armedBackside.
        s.createBacksideInstance = WorkerGone::armedBackside;
        s.createFrontage = [](QGraphicsItem *c) { return new CEngineFrontage(c); };
        s.createFrontageInstance = [](QGraphicsItem *c) { return CEngineFrontage::createInstance(c); };
        s.resourcePath = package;
        // A folder that does not exist yet, so start-up has to make it. The test of the database
        // that cannot open relies on this.
        s.storagePath = _storage.path() + QStringLiteral("/storage");
        return s;
    }

    // The mode is read from the cookie, so it is written before the constructor runs. Nothing
    // moves the clock or the event loop here: on return start-up has not gone on, and a test can
    // still connect signals or set a sink in time.
    void start(bool oneThread)
    {
        CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, oneThread);
        _main = new CMain();
        _scene.addItem(_main);
    }

    // Moves virtual time on in small steps while the event loop delivers what the
    // worker thread, the package loader and the sockets send, until the condition holds.
    bool runUntil(const std::function<bool()> &done, int virtualMs = 30000)
    {
        // A second limit, on real time, so that a condition that never comes true cannot hold the
        // test for long.
        QElapsedTimer real;
        real.start();
        // The condition is asked before each step, so no virtual time passes once it holds. With a
        // condition that is always false this is a plain delay: 2000 gives 41 turns, from 0 to
        // 2000, and thus 2050 virtual milliseconds.
        for (int t = 0; t <= virtualMs && real.elapsed() < 20000; t += 50) {
            // A few real milliseconds for the worker thread and the sockets, then the
            // next step of virtual time.
            QEventLoop loop;
            // QTimer runs on real time, unlike CTimer, so it ends the loop even though the virtual
            // clock stands still.
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
            if (done())
                return true;
            CTimer::advanceVirtualTime(50);
        }
        // The last step of virtual time may have set something off, so its events are delivered
        // and the condition gets one more chance.
        QCoreApplication::processEvents();
        return done();
    }

    // Two-worker mode: the worker answers the hub's greeting on real time alone. The hub
    // counts its wait for that answer in virtual seconds, so none pass meanwhile: a worker
    // that starts slowly under load cannot make the hub fall back to one-thread mode.
    bool waitForWorker() const
    {
        return waitFor([this] { return _main->hub()->backsideReady(); });
    }

    // Null while there is no client engine yet, or if it is of another type, so conditions test
    // the pointer before they ask ready().
    CEngineFrontage *frontage() const { return qobject_cast<CEngineFrontage *>(_main->frontage()); }

    QTemporaryDir _storage;
    QGraphicsScene _scene{ 0, 0, CMain::WIDTH, CMain::HEIGHT };
    // Deleted by TearDown although the scene holds it too: a graphics item takes itself out of its
    // scene when it is deleted, so the scene does not delete it again.
    CMain *_main = nullptr;
    std::optional<int> _exitCode;
};

TEST_F(StartupTest, ReachesEngineInitedInBothModes)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    for (bool oneThread : { false, true }) {
        SCOPED_TRACE(oneThread ? "one-thread mode" : "two-worker mode");
        start(oneThread);
        bool inited = false;
        // Connected after the constructor, yet in time, because start-up only goes on once
        // runUntil moves the clock.
        QObject::connect(_main, &CMain::initialised, [&] { inited = true; });
        if (!oneThread) {
            // Virtual time up to the start of the worker, then real time for its answer.
            ASSERT_TRUE(runUntil([&] { return _main->hub()->workerMode(); }, 2 * CMain::CREATE_DELAY));
            ASSERT_TRUE(waitForWorker()) << "fell back " << _main->hub()->fellBack();
        }
        ASSERT_TRUE(runUntil([&] { return frontage() && frontage()->ready(); }))
            << "start-up conditions " << _main->initCount() << ", fell back " << _main->hub()->fellBack();
        EXPECT_TRUE(inited);
        EXPECT_EQ(_main->initCount(), CMain::INIT_ALL);
        // The hub can fall back to one thread, and the engine might well become ready that way
        // too. Readiness alone therefore does not show that the mode asked for is the one in
        // force.
        EXPECT_EQ(_main->multithreading(), !oneThread);
        EXPECT_EQ(_main->hub()->standalone(), oneThread);
        EXPECT_FALSE(_exitCode.has_value());
        // The database of the local game server was opened in the storage directory.
        EXPECT_TRUE(QFile::exists(_storage.path() + "/storage/dbKestrum.db"));
        // Ends this start and prepares the next. After the last pass the fixture is set up without
        // a main object, which is what the TearDown that googletest calls can deal with.
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, PackageThatCannotLoadEndsTheProgramAfterOneSecond)
{
    QFile corrupt(_storage.path() + "/corrupt.bin");
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // A file that exists and can be read but holds no package, unlike the missing one.
    corrupt.write(QByteArray(4096, '\x5a'));
    corrupt.close();
    // A real package with its last 4000 bytes cut off: its offsets point past its end.
    QString cut;
    // Without a built package there is nothing to cut. The name then stays empty and the loop
    // passes over it, while the other two cases still run.
    if (QFile::exists(kPackage)) {
        QFile whole(kPackage);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile shortened(_storage.path() + "/cut.bin");
        ASSERT_TRUE(shortened.open(QIODevice::WriteOnly));
        shortened.write(whole.readAll().chopped(4000));
        cut = shortened.fileName();
    }
    for (bool oneThread : { true, false }) {
        for (const QString &package : { _storage.path() + "/missing.bin", corrupt.fileName(), cut }) {
            if (package.isEmpty())
                continue;
            SCOPED_TRACE(package.toStdString() + (oneThread ? " one-thread mode" : " two-worker mode"));
            CMain::setServices(services(package));
            start(oneThread);
            bool inited = false;
            QObject::connect(_main, &CMain::initialised, [&] { inited = true; });
            // The splash stops its running dots when it shows an error, so pause() is the sign
            // that the failure has been reported.
            ASSERT_TRUE(runUntil([&] { return CSplashScreen::instance()->pause(); }));
            EXPECT_EQ(CSplashScreen::instance()->text(), "Error of initialization of the application.");
            // runUntil stops as soon as the text is up, so the delay before the exit has not run
            // out yet and the person has time to read it.
            EXPECT_FALSE(_exitCode.has_value());
            CTimer::advanceVirtualTime(CMain::EXIT_DELAY_RESOURCES);
            EXPECT_EQ(_exitCode, 1);
            try {
                // A package that failed counts as not loaded at all, so the lookup gives the
                // general message and does not name the resource.
                CMain::resourceClass("RImageAvatarFrame");
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error &e) {
                EXPECT_STREQ(e.what(), "ERROR! Resources not loaded.");
            }
            // Whatever the worker answers meanwhile, start-up goes no further.
            runUntil([] { return false; }, 2000);
            EXPECT_FALSE(inited);
            // The other conditions may well have been met; only the bit of the resources has to
            // stay clear, and without it the start is never complete.
            EXPECT_EQ(_main->initCount() & CMain::INIT_RESOURCES, 0);
            TearDown();
            SetUp();
        }
    }
}

// Needs no main object: the check in memory and the loading from a file are called directly and
// must agree on every case.
TEST(ResourcePackage, OnlyAWholePackageIsRegistered)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    QFile file(kPackage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Writes a number as the four bytes, high byte first, in which the package header stores its
    // fields.
    const auto word = [](quint32 v) {
        QByteArray w(4, 0);
        qToBigEndian(v, w.data());
        return w;
    };
    // The cut cases shorten the package, while the patched ones keep its length and replace one
    // header field: left(8) + word + mid(12) overwrites bytes 8 to 11. An offset of size - 10
    // still lies within the file, but leaves only ten bytes for what should stand there. The label
    // also serves as the file name of the copy.
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        { "whole", bytes, true },
        { "last byte cut", bytes.chopped(1), false },
        { "4000 bytes cut", bytes.chopped(4000), false },
        { "half", bytes.left(bytes.size() / 2), false },
        { "header only", bytes.left(24), false },
        { "tree past the end", bytes.left(8) + word(quint32(bytes.size() - 10)) + bytes.mid(12), false },
        { "names past the end", bytes.left(16) + word(quint32(bytes.size() - 3)) + bytes.mid(20), false },
        { "another version", bytes.left(4) + word(7) + bytes.mid(8), false },
        { "empty", QByteArray(), false },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            CResourcePackage::isWhole(reinterpret_cast<const uchar *>(c.bytes.constData()), c.bytes.size()),
            c.whole);
        QFile copy(dir.filePath(QString::fromLatin1(c.what)));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.bytes);
        // Closed before loading, so that all the bytes have left the buffer and the loader sees
        // the full length.
        copy.close();
        EXPECT_EQ(CResourcePackage::load(copy.fileName()), c.whole);
        EXPECT_EQ(CResourcePackage::isLoaded(), c.whole);
        if (c.whole)
            EXPECT_FALSE(CResourcePackage::image(CResourceNames::AVATAR_FRAME).isNull());
        // Also called when nothing was loaded. Without it the whole package of the first case
        // would still be there and isLoaded() would be true for the damaged ones.
        CResourcePackage::unload();
    }
}

TEST_F(StartupTest, ADatabaseThatCannotOpenIsShownUntilTheProgramEnds)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    // The storage folder would have to be made inside a file.
    QFile blocker(_storage.path() + "/blocker");
    // Opening for writing creates the file. With a plain file in its place, the path cannot serve
    // as a parent folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Static, so the hook reaches it without a capture; atomic, because in two-worker mode the
    // hook can be called from the worker's thread.
    static std::atomic<int> quitDelay{ 0 };
    for (bool oneThread : { true, false }) {
        SCOPED_TRACE(oneThread ? "one-thread mode" : "two-worker mode");
        // Cleared for each mode, or the second pass could read the delay left by the first.
        quitDelay = 0;
        CEngineServerModelLocal::setQuitHook([](int delay) { quitDelay = delay; });
        CMain::Services s = services(kPackage);
        s.storagePath = blocker.fileName() + "/storage";
        CMain::setServices(s);
        start(oneThread);
        if (!oneThread) {
            ASSERT_TRUE(runUntil([&] { return _main->hub()->workerMode(); }, 2 * CMain::CREATE_DELAY));
            ASSERT_TRUE(waitForWorker());
        }
        ASSERT_TRUE(runUntil([] { return CSplashScreen::instance()->pause(); }));
        EXPECT_EQ(CSplashScreen::instance()->text(), "Engine init fail.");
        // The hook only notes the delay, so the program goes on and the splash can be looked at
        // during the time the person would have.
        EXPECT_EQ(quitDelay, 5000);
        // 81 steps of 50 make 4050 virtual milliseconds, which stays below the delay of 5000.
        runUntil([] { return false; }, 4000);
        EXPECT_EQ(CSplashScreen::instance()->displayedText(), "Engine init fail.");
        EXPECT_FALSE(frontage() && frontage()->ready());
        // SetUp also puts the ordinary services and the silent quit hook back, which is why each
        // pass sets its own again.
        TearDown();
        SetUp();
        blocker.setFileName(_storage.path() + "/blocker");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
}

TEST_F(StartupTest, SwitchesAreStoredOnlyWhileActive)
{
    // The stored keys go, so that finding one later can only mean that this test wrote it.
    CCookie::cookie().remove(CCookie::KEY_MUTE);
    CCookie::cookie().remove(CCookie::KEY_MUSIC);
    // The switches are static and may still hold what an earlier test left; a call that changes
    // nothing would give no notice.
    CMain::setSoundMute(false);
    CMain::setMusicMute(false);
    start(true);
    QList<CEngineEvent> notices;
    QObject::connect(_main, &CMain::engineEvent, [&](const CEngineEvent &e) { notices << e; });

    CMain::setSoundMute(true); // not yet placed on the screen
    // The change takes effect and is announced at once, but nothing is written before the main
    // object is active.
    EXPECT_FALSE(CCookie::cookie().contains(CCookie::KEY_MUTE));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].type(), CEngineEvent::SOUND_MUTE);
    EXPECT_EQ(notices[0].data.value("soundMute").toBool(), true);

    // A limit of 100 allows three steps, 150 virtual milliseconds at most.
    ASSERT_TRUE(runUntil([&] { return _main->isActive(); }, 100));
    CMain::setMusicMute(true);
    // The stored flag has the same sense as the switch: true means that the music is off.
    EXPECT_TRUE(CCookie::cookie().music());
    CMain::setMusicMute(true); // no change, no notice
    EXPECT_EQ(notices.size(), 2);

    // Deactivation silences both without writing; activation restores them.
    CMain::setSoundMute(false);
    notices.clear();
    _main->deactivate();
    EXPECT_TRUE(CMain::soundMute());
    EXPECT_TRUE(CMain::musicMute());
    EXPECT_FALSE(CCookie::cookie().mute());
    EXPECT_EQ(notices.size(), 1); // music was muted already
    _main->activate();
    // Each switch returns to what it was before the deactivation: the sound comes back, the music
    // stays off.
    EXPECT_FALSE(CMain::soundMute());
    EXPECT_TRUE(CMain::musicMute());
    EXPECT_FALSE(CCookie::cookie().mute());
    EXPECT_TRUE(CCookie::cookie().music());
    EXPECT_TRUE(_main->isActive());
}

TEST_F(StartupTest, UncaughtErrorIsShownAndEndsTheProgramAfterFiveSeconds)
{
    start(true);
    // The exception does not leave guarded(): false tells the caller that the function threw, and
    // the main object shows the text.
    EXPECT_FALSE(CApplication::guarded(
        [] { throw std::runtime_error("ERROR! Requested resource RImageX not exists."); }));
    EXPECT_FALSE(_main->container()->isVisible());
    QGraphicsTextItem *text = nullptr;
    // The error text is a direct child of the main object. Inside the container it would be hidden
    // together with the interface.
    for (QGraphicsItem *child : _main->childItems())
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(child))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), "ERROR! Requested resource RImageX not exists.");
    EXPECT_EQ(text->pos(), QPointF(30, 30));
    // The clock has not moved since the error, so one millisecond less than the delay must not end
    // the program and one more must.
    CTimer::advanceVirtualTime(CMain::EXIT_DELAY_FATAL - 1);
    EXPECT_FALSE(_exitCode.has_value());
    CTimer::advanceVirtualTime(1);
    EXPECT_EQ(_exitCode, 1);
}

TEST_F(StartupTest, ResourceLookupBeforeLoadingFails)
{
    start(true);
    try {
        // The clock has not moved since start(), so the loading of the package has not begun.
        CMain::resourceClass("RImageAvatarFrame");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ERROR! Resources not loaded.");
    }
    // The version needs no resources and can be had this early.
    EXPECT_EQ(CMain::fullVersion(), "4.2.5.1010");
}

TEST_F(StartupTest, ResourceLookupWhileLoadingNamesTheResource)
{
    start(true);
    // Virtual time alone: the package loader reports from the event loop, which does not run.
    for (int t = 0; t <= CMain::CREATE_DELAY && !_main->frontage(); t += 50)
        CTimer::advanceVirtualTime(50);
    // The client engine is made in the same stretch of start-up in which the loading begins, so
    // its presence shows that the test has come far enough.
    ASSERT_NE(_main->frontage(), nullptr);
    try {
        CMain::resourceClass("RImageAvatarFrame");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        // While loading is under way the message names the resource asked for. Before it begins,
        // and after it has failed, the general message is given instead.
        EXPECT_STREQ(e.what(), "ERROR! Requested resource RImageAvatarFrame not exists.");
    }
}

TEST_F(StartupTest, StartUpBindsTheSharedPicturesInOrderBeforeTheFirstRequest)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    // One list for all four kinds of picture and for the signal, so that their order among each
    // other is compared too. An empty picture adds a word to its entry and so fails the
    // comparison.
    QStringList bound;
    CMain::Services s = services(kPackage);
    s.setAvatarBitmap = [&](int kind, const QImage &picture) {
        bound << QStringLiteral("avatar %1%2").arg(kind).arg(picture.isNull() ? " null" : "");
    };
    // The rank comes first in the call, but the entry is written with the suit first, in the order
    // in which the cards are expected.
    s.setCardImage = [&](int rank, int suit, const QImage &picture) {
        bound << QStringLiteral("card %1 %2%3").arg(suit).arg(rank).arg(picture.isNull() ? " null" : "");
    };
    s.addCardBackside = [&](const QImage &picture) {
        bound << QStringLiteral("back%1").arg(picture.isNull() ? " null" : "");
    };
    s.addShufflingFrame = [&](const QImage &picture) {
        bound << QStringLiteral("frame%1").arg(picture.isNull() ? " null" : "");
    };
    CMain::setServices(s);
    // Static and perhaps set by an earlier start, so it is emptied to show at the end that this
    // start filled it.
    CAvatarImageFactory::setNoImage(QImage());
    start(true);
    QObject::connect(_main, &CMain::initialised, [&] { bound << "init"; });
    ASSERT_TRUE(runUntil([&] { return frontage() && frontage()->ready(); }));

    // Three avatars, then 4 suits of 9 ranks, 6 to 14, which makes 36 cards, then the backs and
    // the frames. The signal stands last: whoever acts on it finds every picture in place.
    QStringList expected{ "avatar 0", "avatar 1", "avatar 2" };
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 6; rank <= 14; ++rank)
            expected << QStringLiteral("card %1 %2").arg(suit).arg(rank);
    for (int i = 0; i < CResourceNames::CARD_BACKSIDES; ++i)
        expected << "back";
    for (int i = 0; i < CResourceNames::SHUFFLING_FRAMES; ++i)
        expected << "frame";
    expected << "init";
    EXPECT_EQ(bound, expected);
    EXPECT_FALSE(CAvatarImageFactory::noImage().isNull());
}

// The package loads at once; the worker is held until the test lets it make its engine.
TEST_F(StartupTest, PackageLoadedBeforeTheWorkerAnswersWaitsForTheAnswer)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    // Starts at zero, so the worker blocks at its first acquire. The function holds a share of its
    // own, and the semaphore lives on even if the test returns early.
    auto gate = std::make_shared<QSemaphore>(0);
    CMain::Services s = services(kPackage);
    // Called in the worker's thread, so only that thread waits here; the main one goes on loading
    // the package.
    s.createBacksideInstance = [gate] {
        gate->acquire();
        return WorkerGone::armedBackside();
    };
    CMain::setServices(s);
    start(false);
    bool inited = false;
    QObject::connect(_main, &CMain::initialised, [&] { inited = true; });
    // Kept for later rather than asserted here. This wait and the next take 61 steps each at most,
    // together 6100 virtual milliseconds.
    const bool loaded = runUntil([&] { return (_main->initCount() & CMain::INIT_RESOURCES) != 0; }, 3000);
    // Well within the fallback's ten seconds.
    runUntil([] { return false; }, 3000);
    // What is to be checked is only collected until the gate is open. An ASSERT that returned
    // before the release would leave the worker blocked, and TearDown would wait for it in vain.
    const int conditions = _main->initCount();
    const QString text = CSplashScreen::instance()->text();
    const bool dotsRunning = !CSplashScreen::instance()->pause();
    gate->release();
    ASSERT_TRUE(loaded);
    // Both conditions on this side are met and the worker's answer is the one still missing, so
    // the start must not complete.
    EXPECT_EQ(conditions, CMain::INIT_PLACED | CMain::INIT_RESOURCES);
    EXPECT_EQ(text, "Loading (100%)");
    // Waiting is no error: the splash keeps its dots running at full progress.
    EXPECT_TRUE(dotsRunning);
    EXPECT_FALSE(inited);

    // Real time only, so the hub's count towards its fallback stands still while the worker makes
    // its engine.
    ASSERT_TRUE(waitForWorker()) << "fell back " << _main->hub()->fellBack();
    ASSERT_TRUE(runUntil([&] { return frontage() && frontage()->ready(); }, 5000));
    EXPECT_TRUE(inited);
    EXPECT_FALSE(_main->hub()->fellBack());
}

TEST_F(StartupTest, DeactivationAndActivationLeaveTheStoredSwitchesAlone)
{
    CCookie::cookie().remove(CCookie::KEY_MUTE);
    CCookie::cookie().remove(CCookie::KEY_MUSIC);
    CMain::setSoundMute(false);
    CMain::setMusicMute(false);
    start(true);
    ASSERT_TRUE(runUntil([&] { return _main->isActive(); }, 100));
    // On and off again leaves the sound key stored as false, while the music key is not stored at
    // all. The two cases must both come through the deactivation unchanged.
    CMain::setSoundMute(true);
    CMain::setSoundMute(false);
    ASSERT_TRUE(CCookie::cookie().contains(CCookie::KEY_MUTE));
    QStringList notices;
    // Each notice becomes type=value, read from the field that belongs to its type.
    QObject::connect(_main, &CMain::engineEvent, [&](const CEngineEvent &e) {
        notices << e.type() + "="
                + e.data.value(e.type() == CEngineEvent::SOUND_MUTE ? "soundMute" : "musicMute").toString();
    });

    _main->deactivate();
    _main->deactivate(); // the platform may report losing the foreground more than once
    EXPECT_FALSE(_main->isActive());
    CMain::setMusicMute(false); // a change while inactive is not stored either
    CMain::setMusicMute(true);
    _main->activate();
    EXPECT_TRUE(_main->isActive());
    // Activation goes back to the switches as they were at the first deactivation. Had the second
    // one saved them again, it would have saved the silence and the sound would stay off.
    EXPECT_FALSE(CMain::soundMute());
    EXPECT_FALSE(CMain::musicMute());
    EXPECT_FALSE(CCookie::cookie().mute());
    EXPECT_FALSE(CCookie::cookie().contains(CCookie::KEY_MUSIC));
    const QString m = CEngineEvent::MUSIC_MUTE, so = CEngineEvent::SOUND_MUTE;
    // The first two come from the deactivation, none from its repetition, the next two from the
    // changes made while inactive, and the last two from the activation. The music comes first
    // both ways.
    EXPECT_EQ(notices,
        QStringList({ m + "=true", so + "=true", m + "=false", m + "=true", m + "=false", so + "=false" }));
}

TEST_F(StartupTest, BusySpinnerIsCreatedOnFirstUseAndStaysOnTop)
{
    if (!QFile::exists(kPackage))
        GTEST_SKIP() << "resources.bin is not built";
    int created = 0;
    CMain::Services s = services(kPackage);
    // Counts its calls, which shows whether a later request makes a second spinner or uses the one
    // there is.
    s.createPreloader = [&](QGraphicsItem *parent, const QImage &picture) {
        ++created;
        auto *spinner = new CPreloader(true, parent);
        spinner->setBitmapData(picture);
        return spinner;
    };
    // The cast relies on the item being the one that createPreloader returned.
    s.setPreloader = [](QGraphicsObject *item, bool visible, bool transparent, double alpha) {
        auto *spinner = static_cast<CPreloader *>(item);
        spinner->setTransparentAlpha(alpha);
        spinner->setTransparent(transparent);
        spinner->setVisible(visible);
    };
    CMain::setServices(s);
    CMain::setPreloader(true); // no main object yet: nothing happens
    EXPECT_EQ(created, 0);

    start(true);
    // The spinner is made with a picture from the package, so the resources must be there first.
    ASSERT_TRUE(runUntil([&] { return (_main->initCount() & CMain::INIT_RESOURCES) != 0; }));
    // Even a request to hide makes the spinner. The values checked below are the defaults for the
    // arguments left out.
    CMain::setPreloader(false);
    ASSERT_EQ(created, 1);
    CPreloader *spinner = nullptr;
    for (QGraphicsItem *child : _main->childItems())
        if (auto *p = dynamic_cast<CPreloader *>(child))
            spinner = p;
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(spinner->transparent());
    EXPECT_DOUBLE_EQ(spinner->transparentAlpha(), 0.1);
    EXPECT_EQ(spinner->pos(), QPointF(400, 225));
    // A child of the main object beside the container, so it covers the interface and is not
    // hidden along with it.
    EXPECT_GT(spinner->zValue(), _main->container()->zValue());

    CMain::setPreloader(true, false, 0.5);
    // The second request changes the spinner already there.
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(spinner->transparent());
    EXPECT_DOUBLE_EQ(spinner->transparentAlpha(), 0.5);

    // The error text goes over everything there is; a later call brings the spinner back up.
    _main->fatalError("ERROR! Something.");
    QGraphicsTextItem *text = nullptr;
    for (QGraphicsItem *child : _main->childItems())
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(child))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->zValue(), spinner->zValue());
    CMain::setPreloader(true);
    EXPECT_GT(spinner->zValue(), text->zValue());
}

// The client engine on its own, with every request it posts caught at the hub.
class FrontageTest : public StartupTest
{
protected:
    // Replaces the services after the base has set them and before the start. A skip here leaves
    // no main object, which both TearDowns accept.
    void SetUp() override
    {
        StartupTest::SetUp();
        if (!QFile::exists(kPackage))
            GTEST_SKIP() << "resources.bin is not built";
        CMain::Services s = services(kPackage);
        s.createBackside = nullptr; // nobody answers: the test speaks for the game server
        s.createFrontage = nullptr;
        CMain::setServices(s);
        start(true);
        // Set before the clock moves, so that even the first request of the start is caught.
        _main->hub()->setSink([this](CMessageHub::Target, const CMessage &m) { _posted << m; });
        // Stops at that first request. No reply follows, so the main object stays there while a
        // test works with its own engine.
        ASSERT_TRUE(runUntil([&] { return !_posted.isEmpty(); }));
    }

    void TearDown() override
    {
        // The engine works on an item below the main object's container, so it must go before the
        // main object deletes that item.
        _engine.reset();
        StartupTest::TearDown();
    }

    CEngineFrontage *makeEngine()
    {
        // Done first, because the assignment below would make the new engine while the old one
        // still existed, and an engine also takes over the program's exit request.
        _engine.reset();
        // Belongs to the main object's container. Items from earlier calls stay there until the
        // main object is deleted.
        _containerItem = new QGraphicsRectItem(0, 0, CMain::WIDTH, CMain::HEIGHT, _main->container());
        new QGraphicsRectItem(0, 0, 10, 10, _containerItem); // stands for the splash
        _engine = std::make_unique<CEngineFrontage>(_containerItem);
        // Drops the request caught at the start and what making the engine may have posted; a test
        // sees only what its replies bring about.
        _posted.clear();
        return _engine.get();
    }

    // The engine-inited reply as the game server would send it. Code 400 stands for success and
    // has no error text; another code carries the failure text.
    static CMessage inited(int errorID, int msgType = CTypeMessage::MSG_TYPE_JSON)
    {
        return { CClientMessage::MSG_ENGINE_INITED, msgType,
            CReplyText::make(QJsonValue::Null, errorID == 400 ? QString() : "L_ENGINE_INIT_FAIL", errorID),
            0 };
    }

    QList<CMessage> _posted;
    std::unique_ptr<CEngineFrontage> _engine;
    // Not owned here: it is deleted with the main object, so it is good only until TearDown.
    QGraphicsRectItem *_containerItem = nullptr;
};

TEST_F(FrontageTest, FirstRequestCarriesTheStoragePath)
{
    // Exactly one: without a reply the start sends nothing further.
    ASSERT_EQ(_posted.size(), 1);
    EXPECT_EQ(_posted[0].msgID, CServerMessage::MSG_ENGINE_INIT);
    // Sent as an object, not as text: the path stands in a map under "app".
    EXPECT_EQ(_posted[0].msgType, CTypeMessage::MSG_TYPE_OBJECT);
    EXPECT_EQ(_posted[0].msg.toMap().value("app").toString(), _storage.path() + "/storage");
}

TEST_F(FrontageTest, BecomesReadyOnTheFirstSuccessfulEngineInitedOnly)
{
    CEngineFrontage *engine = makeEngine();
    engine->parseMessage(inited(400, CTypeMessage::MSG_TYPE_STRING)); // not a JSON payload
    engine->parseMessage(inited(401));
    engine->parseMessage(
        { CClientMessage::MSG_NONE, CTypeMessage::MSG_TYPE_JSON, CReplyText::make(true), 0 });
    // The wrong payload type, the error code and the unrelated message have all been passed over,
    // and the splash is still the only child.
    EXPECT_FALSE(engine->ready());
    EXPECT_TRUE(_posted.isEmpty());
    EXPECT_EQ(_containerItem->childItems().size(), 1);

    engine->parseMessage(inited(400)); // no opponents' list
    EXPECT_TRUE(engine->ready());
    // The splash went and the interface took its place; the connect step went out in order.
    ASSERT_GE(_containerItem->childItems().size(), 18);
    for (QGraphicsItem *child : _containerItem->childItems())
        EXPECT_EQ(dynamic_cast<QGraphicsRectItem *>(child), nullptr);
    // The order counts: the engine is chosen first, then initialised, and only then asked for the
    // fees.
    ASSERT_EQ(_posted.size(), 3);
    EXPECT_EQ(_posted[0].msgID, CServerMessage::MSG_SET_ENGINE);
    EXPECT_EQ(_posted[1].msgID, CServerMessage::MSG_ENGINE_INIT);
    EXPECT_EQ(_posted[1].msgType, CTypeMessage::MSG_TYPE_STRING);
    // With the platform's own separators, so the text differs from the stored path where these are
    // not slashes.
    EXPECT_EQ(_posted[1].msg.toString(), QDir::toNativeSeparators(_storage.path() + "/storage"));
    EXPECT_EQ(_posted[2].msgID, CServerMessage::MSG_COST_GAMES);
    EXPECT_EQ(_posted[2].msgType, CTypeMessage::MSG_TYPE_STRING);
    EXPECT_EQ(_posted[2].msg.toString(), "");

    _posted.clear();
    // A repeated success must not send the connect step again, which would choose and initialise
    // the engine a second time.
    engine->parseMessage(inited(400));
    EXPECT_TRUE(_posted.isEmpty());
}

TEST_F(FrontageTest, ConnectStepChoosesTheSavedNetwork)
{
    CCookie &cookie = CCookie::cookie();
    cookie.setValue(CCookie::KEY_REMOTE_ADDRESS, QStringLiteral("192.168.1.20"));
    cookie.setValue(CCookie::KEY_REMOTE_PORT, 9000);
    cookie.setValue(CCookie::KEY_REMOTE_WEB_SERVER, QStringLiteral("https://games.example.org/kestrum/"));
    // Network 0 takes the local address and port that SetUp stored, 1 the remote address and port,
    // and 2 the web server, which has no port field. The last number is none of the three
    // networks: no engine is chosen, yet the other two requests still go out.
    const struct
    {
        int networkID;
        const char *setEngine; // nullptr: none is sent
    } cases[] = {
        { 0, R"({"type":0,"host":"127.0.0.1","port":0})" },
        { 1, R"({"type":1,"host":"192.168.1.20","port":9000})" },
        { 2, R"({"type":2,"host":"https://games.example.org/kestrum/"})" },
        { 7, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.networkID);
        // Written before the engine gets its reply, for that is when the connect step reads the
        // saved network.
        cookie.setValue(CCookie::KEY_NETWORK_ID, c.networkID);
        // An engine takes this step only on its first success, so each case needs a new one.
        CEngineFrontage *engine = makeEngine();
        engine->parseMessage(inited(400));
        QList<int> ids;
        for (const CMessage &m : _posted)
            ids << m.msgID;
        if (c.setEngine) {
            ASSERT_EQ(ids,
                QList<int>({ CServerMessage::MSG_SET_ENGINE, CServerMessage::MSG_ENGINE_INIT,
                    CServerMessage::MSG_COST_GAMES }));
            EXPECT_EQ(_posted[0].msgType, CTypeMessage::MSG_TYPE_JSON);
            // Compared as parsed documents, so the order of the keys and the spacing do not
            // matter.
            EXPECT_EQ(QJsonDocument::fromJson(_posted[0].msg.toString().toUtf8()),
                QJsonDocument::fromJson(QByteArray(c.setEngine)));
        } else {
            EXPECT_EQ(ids, QList<int>({ CServerMessage::MSG_ENGINE_INIT, CServerMessage::MSG_COST_GAMES }));
        }
    }
}

TEST_F(FrontageTest, CostsReplyFillsTheFeesUpToTheFirstUnreadablePart)
{
    CEngineFrontage *engine = makeEngine();
    // The reply's inner text: the fees for two, three and four players in one string, divided by
    // bars, with the balance address and the server's time.
    const auto costs = [](const QString &fees) {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{ { "costs", fees }, { "balanceURL", "https://pay.example.org/" },
                              { "timestamp", "Sun Dec 27 10:20:30 2026 UTC" } })
                .toJson(QJsonDocument::Compact));
    };
    // The fees are static and outlast each call, so the expected lists below build on one another.
    const auto fees = [] {
        return QList<int>{ CGameModel::getCostGame(2), CGameModel::getCostGame(3),
            CGameModel::getCostGame(4) };
    };
    // Emptied first, so that the address found afterwards must come from the reply.
    CGameModel::setBalanceURL(QString());
    engine->doSetCostGames(costs("20|20|20"));
    EXPECT_EQ(fees(), QList<int>({ 20, 20, 20 }));
    EXPECT_EQ(CGameModel::balanceURL(), "https://pay.example.org/");
    EXPECT_EQ(CMain::timeRunApp(), QDateTime(QDate(2026, 12, 27), QTime(10, 20, 30), Qt::UTC));
    EXPECT_TRUE(CMain::timeRunApp().isValid());

    // A value that no text contains. Since "25|30" has no third part, 77 must still be there
    // afterwards.
    CGameModel::setCostGame(4, 77);
    engine->doSetCostGames(costs("25|30"));
    EXPECT_EQ(fees(), QList<int>({ 25, 30, 77 }));
    engine->doSetCostGames(costs("40|many|60"));
    // Reading stops at the word: 40 is taken, while 30 and 77 stay from before. The 60 behind it
    // is not used although it could be read.
    EXPECT_EQ(fees(), QList<int>({ 40, 30, 77 }));
    engine->doSetCostGames("not a costs text");
    engine->doSetCostGames(QString());
    // A text that cannot be read, or an empty one, leaves all three fees as they were.
    EXPECT_EQ(fees(), QList<int>({ 40, 30, 77 }));

    // The same through the reply.
    engine->parseMessage({ CClientMessage::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_JSON,
        CReplyText::make(costs("20|20|20")), 0 });
    EXPECT_EQ(fees(), QList<int>({ 20, 20, 20 }));
}

TEST_F(FrontageTest, ClosingTheWindowRunsTheClientEnginesWayOut)
{
    QGraphicsScene scene(0, 0, CMain::WIDTH, CMain::HEIGHT);
    // A window of its own, so that the test can close it as a person would.
    CGameView view(&scene);
    CEngineFrontage *engine = makeEngine();
    EXPECT_FALSE(CApplication::requestExit()); // not yet taken over
    // Becoming ready is what makes the engine take over the exit request.
    engine->parseMessage(inited(400));
    _posted.clear();

    EXPECT_FALSE(view.close()); // the engine took it over: the window stays
    EXPECT_TRUE(engine->exiting());
    // The game server is told to clean up at once, while the exit itself waits for its delay.
    ASSERT_EQ(_posted.size(), 1);
    EXPECT_EQ(_posted[0].msgID, CServerMessage::MSG_ENGINE_CLEANUP);
    EXPECT_EQ(_posted[0].msgType, CTypeMessage::MSG_TYPE_STRING);
    EXPECT_FALSE(_containerItem->isVisible());
    EXPECT_TRUE(CApplication::requestExit()); // a second request changes nothing
    EXPECT_EQ(_posted.size(), 1);

    CTimer::advanceVirtualTime(CEngineFrontage::EXIT_DELAY - 1);
    EXPECT_FALSE(_exitCode.has_value());
    CTimer::advanceVirtualTime(1);
    // An orderly exit gives 0, whereas the failures of start-up give 1.
    EXPECT_EQ(_exitCode, 0);

    _engine.reset(); // the platform has its exit request back
    EXPECT_FALSE(CApplication::requestExit());
}

} // namespace
