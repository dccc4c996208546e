/*
 * Checks screens and the manager that switches between them. A switch is asked for by screen name
 * and then moves on with the frames: the old screen fades out, is hidden and reports sleep, then
 * the new one is shown, fades in, reports ready and is enabled. Screens that log their picture
 * steps and reports into one shared list let the tests compare the exact order. Frames are stepped
 * by hand, so fades can be counted and requests can be made in the middle of a switch. The tests
 * on a single screen cover names, event notices, pictures and button presses.
 */
#include "CFakeAudioBackend.h"
#include "CGameEvent.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CMain.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CTimer.h"
#include "support/TableScene.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// A screen that writes every report and every picture step into a shared log.
class LoggingScreen : public CGameScreenObject
{
public:
    explicit LoggingScreen(QStringList *log)
        : _log(log)
    {
    }

protected:
    // The name is read when the step happens, so a screen must be given its test name before it is
    // shown.
    void loadPictures() override { _log->append(objectName() + " load"); }
    void releasePictures() override { _log->append(objectName() + " release"); }

private:
    // Not owned, and it has to outlive the screen, since hiding a screen also writes to it.
    QStringList *_log;
};

class ScreenManagerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        for (const char *name : { "A", "B", "C" }) {
            auto screen = std::make_unique<LoggingScreen>(&log);
            screen->setObjectName(name);
            // The screen is its own context object, so the connection ends together with it.
            QObject::connect(
                screen.get(), &CGameScreenObject::changed, screen.get(), [this, s = screen.get()]() {
                    // Any event id other than sleep is logged as ready, so the log is only
                    // meaningful for screens that report just these two.
                    log.append(s->objectName()
                        + (s->eventID() == CGameEvent::EVENT_GAME_SCREEN_SLEEP ? " sleep" : " ready"));
                    // The hook runs after the entry is written and while the switch is still under
                    // way. A test can use it to look at the screen at that moment or to ask for
                    // another one.
                    if (onReport)
                        onReport(s);
                });
            screens[name] = std::move(screen);
        }
        // Starts each test with an empty log, whatever was written while the screens were set up.
        log.clear();
    }

    // Frames until the switcher stands idle, at most 100.
    int runToIdle()
    {
        // At least one frame is always stepped, so a result of 1 can also mean that no switch was
        // under way. The limit of 100 keeps a switch that never ends from hanging the test.
        int frames = 0;
        do {
            stepFrames(1);
            ++frames;
        } while (!manager.idle() && frames < 100);
        return frames;
    }

    LoggingScreen *s(const char *name) { return screens[name].get(); }

    // Members are destroyed in reverse order: the manager first, then the screens it points to,
    // and last the log they write to.
    QStringList log;
    std::map<std::string, std::unique_ptr<LoggingScreen>> screens;
    std::function<void(CGameScreenObject *)> onReport;
    CGameScreenManager manager;
};

} // namespace

TEST(ScreenObjectTest, NamesCountAndRegistryFollowConstructionAndRenaming)
{
    // The count covers the whole program and other tests create screens too, so names are compared
    // with the count found here and not with fixed numbers.
    const unsigned before = CGameScreenObject::screenCount();
    CGameScreenObject first;
    CGameScreenObject second;
    EXPECT_EQ(first.objectName(), QString("GameScreenObject%1").arg(before + 1));
    EXPECT_EQ(second.objectName(), QString("GameScreenObject%1").arg(before + 2));
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(first.enabled());
    EXPECT_EQ(first.eventID(), 0);
    EXPECT_EQ(first.www(), QString());
    // The background must be the first child, because siblings are drawn in the order they were
    // added and it has to lie under the rest. value(0) gives null and not a crash if there are no
    // children.
    EXPECT_EQ(first.childItems().value(0), first.backgroundSlot());

    EXPECT_EQ(CGameScreenObject::findObjectByName(second.objectName()), &second);
    // Kept so that the lookup further down can prove that renaming removes the old entry and does
    // not merely add a new one.
    const QString oldName = second.objectName();
    second.setObjectName("GAME_SCREEN_INFO");
    EXPECT_EQ(CGameScreenObject::findObjectByName("GAME_SCREEN_INFO"), &second);
    EXPECT_EQ(CGameScreenObject::findObjectByName(oldName), nullptr);
    EXPECT_EQ(CGameScreenManager::screen("GAME_SCREEN_INFO"), &second);
}

TEST(ScreenObjectTest, EverySetOfEventIdRaisesOneNotice)
{
    CGameScreenObject screen;
    QList<int> seen;
    QObject::connect(&screen, &CGameScreenObject::changed, [&]() { seen.append(screen.eventID()); });
    screen.setEventID(7);
    // The same id again must still raise a notice. Otherwise a second press on the same button
    // would go unreported.
    screen.setEventID(7);
    screen.setEventID(3);
    EXPECT_EQ(seen, (QList<int>{ 7, 7, 3 }));
}

TEST(ScreenObjectTest, PicturesAreLoadedBeforeShowingAndReleasedAfterHidingOnlyOnRealChanges)
{
    QStringList log;
    LoggingScreen screen(&log);
    screen.setObjectName("S");
    // A new screen is already hidden, so this changes nothing and must not release pictures that
    // were never loaded.
    screen.hide();
    EXPECT_TRUE(log.isEmpty());
    screen.show();
    screen.show();
    // The image's pixels are never set. Only whether the slot holds a picture matters here, and
    // hiding the screen must empty it again.
    screen.setBackground(QImage(1600, 900, QImage::Format_ARGB32_Premultiplied));
    EXPECT_FALSE(screen.backgroundSlot()->picture().isNull());
    screen.hide();
    screen.hide();
    EXPECT_EQ(log, (QStringList{ "S load", "S release" }));
    EXPECT_TRUE(screen.backgroundSlot()->picture().isNull());
}

TEST(ScreenObjectTest, ButtonPressClicksOnceReportsItsIdAndDisabledScreenTakesNoPresses)
{
    CTimer::useVirtualTime(true);
    CFakeAudioBackend audio;
    TableScene table;
    auto *screen = new CGameScreenObject();
    table.scene.addItem(screen);
    auto *button = new CSimpleButton(true, "OK", 40, 120, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, screen);
    button->setPos(400, 300);
    // This id is what the screen reports as its event when the button is pressed, once
    // connectButton() has joined the two.
    button->id = CGameEvent::EVENT_MAIN_MENU;
    screen->connectButton(button);
    screen->show();
    QList<int> reports;
    QObject::connect(screen, &CGameScreenObject::changed, [&]() { reports.append(screen->eventID()); });

    struct Case
    {
        bool enabled;
        bool mute;
        int reports;
        int clicks;
    };
    // Muting removes the click but not the report, and a disabled screen gives neither. The last
    // row shows that enabling the screen again brings back both.
    const Case cases[]
        = { { true, false, 1, 1 }, { true, true, 1, 0 }, { false, false, 0, 0 }, { true, false, 1, 1 } };
    for (const Case &c : cases) {
        reports.clear();
        // The backend keeps the channels of earlier rounds, so the clicks of this one are counted
        // as a difference.
        const int channelsBefore = audio.channels.size();
        screen->setEnabled(c.enabled);
        CMain::setSoundMute(c.mute);
        table.press({ 400, 300 });
        // Checked before the release, so the report and the click have to come from the press
        // itself.
        EXPECT_EQ(reports.size(), c.reports) << "enabled " << c.enabled << " mute " << c.mute;
        if (c.reports) {
            EXPECT_EQ(reports.value(0), CGameEvent::EVENT_MAIN_MENU);
        }
        EXPECT_EQ(audio.channels.size() - channelsBefore, c.clicks);
        if (c.clicks) {
            EXPECT_EQ(audio.lastChannel()->sound().source(), QString("RSoundClick"));
        }
        table.release({ 400, 300 });
        CTimer::advanceVirtualTime(500);
    }
    CMain::setSoundMute(false);
    delete screen;
    // Objects given to deleteLater() are normally destroyed by the event loop, which does not run
    // here. They are removed now, while virtual time is still on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CTimer::useVirtualTime(false);
}

TEST_F(ScreenManagerTest, FirstRequestShowsAfterOneFrameAndFadesInWithoutSleep)
{
    FrameRate rate(24);
    manager.changeScreen("A");
    // The first frame only puts the screen on show, fully transparent. The fade starts with the
    // next one.
    stepFrames(1);
    EXPECT_TRUE(s("A")->isVisible());
    EXPECT_EQ(s("A")->opacity(), 0.0);
    EXPECT_EQ(manager.current(), s("A"));
    EXPECT_EQ(runToIdle(), 6); // five steps of 0.2 and the ready step
    EXPECT_EQ(log, (QStringList{ "A load", "A ready" }));
    EXPECT_EQ(s("A")->opacity(), 1.0);
    EXPECT_TRUE(s("A")->enabled());
    // No screen was on show before, so there is nothing to go back to, and the log has no sleep
    // entry.
    EXPECT_EQ(manager.prev(), nullptr);
}

TEST_F(ScreenManagerTest, StepFollowsTheMeasuredFrameRate)
{
    struct Case
    {
        int rate;
        int framesPerHalf; // steps and the closing step
    };
    // The opacity step is 0.2 * 24 / rate. At 48 it is 0.1, so ten steps and the closing one make
    // 11. At 60 it is 0.08, which takes 13 steps and gives 14. At 1 it is 4.8, so a single step
    // fills the fade.
    for (const Case c : { Case{ 24, 6 }, Case{ 48, 11 }, Case{ 60, 14 }, Case{ 1, 2 } }) {
        FrameRate rate(c.rate);
        manager.changeScreen("A");
        runToIdle();
        manager.changeScreen("B");
        // Fading out and fading in take equally long, so a full switch at 24 frames per second
        // lasts 12 frames.
        EXPECT_EQ(runToIdle(), 2 * c.framesPerHalf) << c.rate;
        manager.changeScreen("C");
        runToIdle();
    }
}

TEST_F(ScreenManagerTest, SwitchReportsSleepBeforeTheNewScreenShowsAndReadyBeforeEnabling)
{
    manager.changeScreen("A");
    runToIdle();
    log.clear();
    bool enabledAtReady = true;
    // Records the state at the moment of the report, because by the time the manager is idle the
    // screen is enabled anyway.
    onReport = [&](CGameScreenObject *screen) {
        if (screen->eventID() == CGameEvent::EVENT_GAME_SCREEN_READY)
            enabledAtReady = screen->enabled();
    };
    manager.changeScreen("B");
    // The leaving screen is disabled by the request itself, before any frame, so it takes no
    // presses while it fades out.
    EXPECT_FALSE(s("A")->enabled());
    runToIdle();
    // Release comes before sleep, so whoever handles the sleep report finds the pictures already
    // gone.
    EXPECT_EQ(log, (QStringList{ "A release", "A sleep", "B load", "B ready" }));
    EXPECT_FALSE(s("A")->isVisible());
    EXPECT_TRUE(enabledAtReady); // never shown before: keeps its initial true
    EXPECT_EQ(manager.prev(), s("A"));
    EXPECT_EQ(manager.current(), s("B"));

    manager.changeScreen("A");
    runToIdle();
    EXPECT_FALSE(enabledAtReady); // came back disabled; enabled only after its report
    EXPECT_TRUE(s("A")->enabled());
    EXPECT_FALSE(s("B")->enabled());
}

TEST_F(ScreenManagerTest, RequestsDuringASwitchRetargetIt)
{
    struct Case
    {
        const char *name;
        // Runs with A on show and the manager idle. The loop below steps whatever the script
        // leaves unfinished and then compares the log.
        std::function<void(ScreenManagerTest &)> script;
        QStringList log;
        const char *current;
    };
    const Case cases[] = {
        { "same screen while idle does nothing", [](ScreenManagerTest &t) { t.manager.changeScreen("A"); },
            {}, "A" },
        { "two quick requests make one switch",
            [](ScreenManagerTest &t) {
                t.manager.changeScreen("B");
                t.manager.changeScreen("B");
                stepFrames(3);
                t.manager.changeScreen("B");
            },
            { "A release", "A sleep", "B load", "B ready" }, "B" },
        { "B while fading out towards C shows B",
            [](ScreenManagerTest &t) {
                t.manager.changeScreen("C");
                stepFrames(2);
                // After two frames A is still fading out, so the target can simply be changed. C
                // is never loaded, and the log does not mention it.
                t.manager.changeScreen("B");
            },
            { "A release", "A sleep", "B load", "B ready" }, "B" },
        { "B while C fades in: C finishes, then B",
            [](ScreenManagerTest &t) {
                t.manager.changeScreen("C");
                // Waits for the moment when C takes over. From then on a new request can no longer
                // replace it and has to wait for its fade to end.
                while (t.manager.current() != t.s("C"))
                    stepFrames(1);
                stepFrames(2);
                t.manager.changeScreen("B");
                // Asking for the screen that is fading in does not cancel the waiting request: B
                // still follows.
                t.manager.changeScreen("C");
            },
            { "A release", "A sleep", "C load", "C ready", "C release", "C sleep", "B load", "B ready" },
            "B" },
        { "the leaving screen asked again fades back",
            [](ScreenManagerTest &t) {
                t.manager.changeScreen("B");
                stepFrames(2);
                // The fade-out is not turned round. A is hidden and reports sleep, then its
                // pictures are loaded anew, as the log shows.
                t.manager.changeScreen("A");
            },
            { "A release", "A sleep", "A load", "A ready" }, "A" },
        { "unknown name leaves nothing on show, then a real one shows",
            [](ScreenManagerTest &t) {
                t.manager.changeScreen("NOWHERE");
                t.runToIdle();
                // The old screen is put away even though no new one is found, and the manager
                // becomes idle and accepts the next request.
                EXPECT_EQ(t.manager.current(), nullptr);
                t.manager.changeScreen("B");
            },
            { "A release", "A sleep", "B load", "B ready" }, "B" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manager.changeScreen("A");
        runToIdle();
        if (manager.current() != s("A")) {
            manager.changeScreen("C");
            runToIdle();
            manager.changeScreen("A");
            runToIdle();
        }
        log.clear();
        c.script(*this);
        runToIdle();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(manager.current(), s(c.current));
        EXPECT_TRUE(s(c.current)->enabled());
        EXPECT_EQ(s(c.current)->opacity(), 1.0);
        for (const char *other : { "A", "B", "C" })
            if (std::string(other) != c.current) {
                EXPECT_FALSE(s(other)->isVisible()) << other;
            }
    }
}

// The request arrives inside the manager's own ready report, before it has enabled A. It must
// neither be lost nor leave A enabled once B is on show.
TEST_F(ScreenManagerTest, RequestFromTheReadyHandlerStartsTheNextSwitch)
{
    onReport = [&](CGameScreenObject *screen) {
        if (screen == s("A") && screen->eventID() == CGameEvent::EVENT_GAME_SCREEN_READY) {
            onReport = nullptr;
            manager.changeScreen("B");
        }
    };
    manager.changeScreen("A");
    runToIdle();
    EXPECT_EQ(log, (QStringList{ "A load", "A ready", "A release", "A sleep", "B load", "B ready" }));
    EXPECT_FALSE(s("A")->enabled());
    EXPECT_TRUE(s("B")->enabled());
}

TEST_F(ScreenManagerTest, VisibleLockDropsEveryRequest)
{
    QGraphicsRectItem holder;
    // A new screen object starts hidden, so adding it as a lock blocks nothing until show() is
    // called. Being a child of holder, it is deleted along with it.
    auto *box = new CGameScreenObject(); // any display container serves as a lock
    box->setParentItem(&holder);
    manager.addLockObject(box);
    // Adding the same lock twice must not count double: a single hide() below has to free the
    // manager.
    manager.addLockObject(box);
    box->show();
    manager.changeScreen("A");
    // One frame is the least runToIdle() steps, so no switch was started.
    EXPECT_EQ(runToIdle(), 1);
    EXPECT_EQ(manager.current(), nullptr);
    box->hide();
    // The request made under the lock was dropped, so it is made again now that the lock is
    // hidden.
    manager.changeScreen("A");
    runToIdle();
    EXPECT_EQ(manager.current(), s("A"));
    box->show();
    manager.changeScreen("B");
    runToIdle();
    EXPECT_EQ(manager.current(), s("A"));
    // The locked request for B left no trace: A was neither released nor put to sleep.
    EXPECT_EQ(log, (QStringList{ "A load", "A ready" }));
}
