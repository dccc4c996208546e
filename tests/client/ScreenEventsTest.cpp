// Screen reports on the real local game server, one after the other as a person would
// make them: each report's switch, the requests it sends, the top menu's items on the
// screen that comes in, the polls that run there and the ways back of the side screens.
#include "CClientDisplay.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CGameScreenObject.h"
#include "CPollTimers.h"
#include "CPullMenu.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "support/ClientHarness.h"

#include <gtest/gtest.h>

namespace {

using N = CScreenNames;
using S = CServerMessage;
using E = CGameEvent;
using D = CGameDef;

struct MenuState
{
    bool network, profile, chat, rules;
};

class ScreenEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ClientHarness::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        ASSERT_TRUE(app.start(true));
    }
    CClientDisplay *display() const { return app.engine()->display(); }
    MenuState menu() const
    {
        const CClientDisplay *d = display();
        return { d->menuItemEnabled(D::ID_MENUITEM_NETWORK), d->menuItemEnabled(D::ID_MENUITEM_PROFILE),
            d->menuItemEnabled(D::ID_MENUITEM_CHAT), d->menuItemEnabled(D::ID_MENUITEM_RULES) };
    }
    ClientHarness app;
};

TEST_F(ScreenEventsTest, ReportsLeadToTheirScreensRequestsAndMenuItems)
{
    // The welcome screen: only the network settings can change here.
    EXPECT_TRUE(display()->menuItemEnabled(D::ID_MENUITEM_HOME));
    const MenuState atWelcome = menu();
    EXPECT_TRUE(atWelcome.network);
    EXPECT_FALSE(atWelcome.profile || atWelcome.chat || atWelcome.rules);
    ASSERT_TRUE(app.registerDevice(QStringLiteral("Ada Lovelace")));
    CGameModel::setCostGame(2, 0); // no fee: the lobby goes straight on

    const struct
    {
        QString from;
        int event;
        QString to;
        QList<int> requests;
        MenuState menu; // on the screen that came in
        QList<int> pollsRunning;
    } steps[] = {
        { N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_RULES, N::GAME_SCREEN_RULES, {},
            { false, false, true, true }, { D::ID_TIMER_POLL_CHAT, D::ID_TIMER_POLL_BALANCE } },
        // A side screen goes back to where it was opened from.
        { N::GAME_SCREEN_RULES, E::EVENT_CLOSED, N::GAME_SCREEN_MAIN_MENU, {}, { false, true, true, true },
            {} },
        { N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_PLAY, N::GAME_SCREEN_SELECT_GAME,
            { S::MSG_LIST_SAVED_GAMES }, { false, true, true, true }, {} },
        { N::GAME_SCREEN_SELECT_GAME, E::EVENT_MENUITEM_LOAD_GAME, N::GAME_SCREEN_LOAD_GAME, {},
            { false, false, true, true }, {} },
        { N::GAME_SCREEN_LOAD_GAME, E::EVENT_MAIN_MENU, N::GAME_SCREEN_MAIN_MENU, {},
            { false, true, true, true }, {} },
        { N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_PLAY, N::GAME_SCREEN_SELECT_GAME,
            { S::MSG_LIST_SAVED_GAMES }, { false, true, true, true }, {} },
        // Joining without a fee: the list at once, then every second.
        { N::GAME_SCREEN_SELECT_GAME, E::EVENT_MENUITEM_JOIN_GAME, N::GAME_SCREEN_JOIN_GAME,
            { S::MSG_LIST_AVAILABLE_GAMES }, { false, false, true, true },
            { D::ID_TIMER_POLL_INVITING_GAMES } },
        // Back from the join list: every game of the user is left, twice (the entry and
        // the menu's arrival, which finds the list's poll still running).
        { N::GAME_SCREEN_JOIN_GAME, E::EVENT_MAIN_MENU, N::GAME_SCREEN_MAIN_MENU,
            { S::MSG_LEFT_GAME, S::MSG_LEFT_GAME }, { false, true, true, true }, {} },
        { N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_RATING, N::GAME_SCREEN_RATING, { S::MSG_RATING_LIST },
            { false, false, true, true }, { D::ID_TIMER_POLL_RATING } },
        { N::GAME_SCREEN_RATING, E::EVENT_MAIN_MENU, N::GAME_SCREEN_MAIN_MENU, {},
            { false, true, true, true }, {} },
        { N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_OPTIONS, N::GAME_SCREEN_PREFERENCE, {},
            { false, false, true, true }, {} },
        { N::GAME_SCREEN_PREFERENCE, E::EVENT_PREFERENCE, N::GAME_SCREEN_MAIN_MENU, {},
            { false, true, true, true }, {} },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE((step.from + " " + QString::number(step.event)).toStdString());
        ASSERT_EQ(app.currentScreen(), step.from);
        app.clearLog();
        app.report(step.from, step.event);
        ASSERT_TRUE(app.waitForScreen(step.to));
        // The chat and balance polls tick on their own; everything else came from the report.
        QList<int> sent = app.requestIDs();
        sent.removeAll(S::MSG_CHAT_MESSAGES);
        sent.removeAll(S::MSG_CHECK_AUTH);
        // The join list and the rating are asked at once and then by their polls, which may
        // tick while the screens fade: only the first of them belongs to the report.
        for (int poll : { S::MSG_LIST_AVAILABLE_GAMES, S::MSG_RATING_LIST }) {
            const qsizetype first = sent.indexOf(poll);
            for (qsizetype i = sent.size() - 1; i >= 0; --i)
                if (sent[i] == poll && (i != first || !step.requests.contains(poll)))
                    sent.removeAt(i);
        }
        EXPECT_EQ(sent, step.requests);
        const MenuState m = menu();
        EXPECT_EQ(m.network, step.menu.network);
        EXPECT_EQ(m.profile, step.menu.profile);
        EXPECT_EQ(m.chat, step.menu.chat);
        EXPECT_EQ(m.rules, step.menu.rules);
        for (int poll : step.pollsRunning)
            EXPECT_TRUE(app.engine()->polls()->running(poll)) << poll;
        if (step.to == N::GAME_SCREEN_MAIN_MENU)
            for (int poll : { D::ID_TIMER_POLL_GAME_SNAPSHOT, D::ID_TIMER_POLL_INVITING_GAMES,
                     D::ID_TIMER_POLL_CREATED_GAME, D::ID_TIMER_POLL_RATING })
                EXPECT_FALSE(app.engine()->polls()->running(poll)) << poll;
    }
}

TEST_F(ScreenEventsTest, SideScreensReturnWhereTheyWereOpenedFrom)
{
    ASSERT_TRUE(app.registerDevice(QStringLiteral("Ada Lovelace")));
    // Player card from the profile, back to the profile, then the profile's close back
    // to the main menu that opened it.
    app.report(N::GAME_SCREEN_MAIN_MENU, E::EVENT_MENUITEM_RULES);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_RULES));
    app.report(N::GAME_SCREEN_RULES, E::EVENT_CLOSED);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    app.engine()->display()->changeScreen(N::GAME_SCREEN_PROFILE);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_PROFILE));
    app.report(N::GAME_SCREEN_PROFILE, E::EVENT_PLAYER_INFO);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_INFO));
    EXPECT_EQ(app.screen(N::GAME_SCREEN_INFO)->stack(), QStringList({ N::GAME_SCREEN_PROFILE }));
    app.report(N::GAME_SCREEN_INFO, E::EVENT_PLAYER_INFO);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_PROFILE));
    // Coming back from another side screen keeps the profile's own way back.
    EXPECT_EQ(app.screen(N::GAME_SCREEN_PROFILE)->stack(), QStringList({ N::GAME_SCREEN_MAIN_MENU }));
    app.report(N::GAME_SCREEN_PROFILE, E::EVENT_CLOSED);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    EXPECT_TRUE(app.screen(N::GAME_SCREEN_PROFILE)->stack().isEmpty());
    EXPECT_TRUE(app.screen(N::GAME_SCREEN_INFO)->stack().isEmpty());
}

TEST_F(ScreenEventsTest, ReportsOfAScreensOwnWidgetsAreNoReports)
{
    ASSERT_TRUE(app.registerDevice(QStringLiteral("Ada Lovelace")));
    app.clearLog();
    // A widget's notice reaches the screen's childChanged, never its changed().
    emit app.screen(N::GAME_SCREEN_MAIN_MENU)->childChanged(nullptr);
    app.advance(200);
    EXPECT_EQ(app.currentScreen(), N::GAME_SCREEN_MAIN_MENU);
    EXPECT_TRUE(app.requestIDs(true).isEmpty());
}

TEST_F(ScreenEventsTest, EntryFromTheIntroWhileNobodyIsSignedInChecksWithoutSwitching)
{
    app.report(N::GAME_SCREEN_WELCOME, E::EVENT_INTRO);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_INTRO));
    app.clearLog();
    app.report(N::GAME_SCREEN_INTRO, E::EVENT_MAIN_MENU);
    ASSERT_FALSE(app.log().isEmpty());
    EXPECT_EQ(app.log()[0].msgID, S::MSG_CHECK_AUTH);
}

} // namespace
