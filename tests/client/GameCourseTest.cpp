// The game's course on the real local game server: from the main menu through the game
// choice, the entrance fee and the team with computer opponents to the table and its
// snapshot poll, and back to the menus, with the requests each step sends.
#include "CClientDisplay.h"
#include "CClientMessage.h"
#include "CClientRequests.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenRecruit.h"
#include "CGameScreenSelectGame.h"
#include "CMain.h"
#include "CPollTimers.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CTypeMessage.h"
#include "support/ClientHarness.h"

#include <QGraphicsScene>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;
using S = CServerMessage;

CGameDialogPaymentWarning *paymentDialog(ClientHarness &app)
{
    for (QGraphicsItem *item : app.main()->scene()->items())
        if (auto *d = dynamic_cast<CGameDialogPaymentWarning *>(item))
            return d;
    return nullptr;
}

// Every request in the log carries exactly the keys of its row in the catalogue.
void expectCatalogueKeys(const ClientHarness &app)
{
    for (const ClientHarness::Entry &e : app.requests()) {
        const CClientRequests::Entry *row = CClientRequests::entry(e.msgID);
        ASSERT_NE(row, nullptr) << e.msgID;
        EXPECT_EQ(e.msgType, row->msgType) << e.msgID;
        if (e.msgType != CTypeMessage::MSG_TYPE_JSON)
            continue;
        const QStringList keys = e.body().keys();
        const QSet<QString> allowed(row->keys.begin(), row->keys.end());
        EXPECT_TRUE(allowed.contains(QSet<QString>(keys.begin(), keys.end())))
            << e.msgID << " " << e.msg.toStdString();
    }
}

class GameCourseTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!ClientHarness::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
        ASSERT_TRUE(app.start(GetParam()));
        ASSERT_TRUE(app.registerDevice(QStringLiteral("Ada Lovelace")));
    }

    CPollTimers *polls() const { return app.engine()->polls(); }

    // Main menu, Play, game choice, Create; the fee is asked before the game is made.
    void createGame()
    {
        auto *menu = qobject_cast<CGameScreenMainMenu *>(app.screen(N::GAME_SCREEN_MAIN_MENU));
        ASSERT_TRUE(menu->item(CGameScreenMainMenu::MENUITEM_PLAY)->enabled());
        app.clickOn(menu->item(CGameScreenMainMenu::MENUITEM_PLAY));
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_SELECT_GAME));
        auto *choice = qobject_cast<CGameScreenSelectGame *>(app.screen(N::GAME_SCREEN_SELECT_GAME));
        app.clearLog();
        app.clickOn(choice->item(CGameScreenSelectGame::MENUITEM_CREATE_GAME));
        if (CGameModel::getCostGame(2) > 0) {
            CGameDialogPaymentWarning *fee = paymentDialog(app);
            ASSERT_NE(fee, nullptr);
            ASSERT_TRUE(fee->isVisible());
            EXPECT_TRUE(app.requestIDs(true).isEmpty()); // nothing is made before the answer
            app.clickOn(fee->rightButton()); // Yes
        }
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_RECRUIT));
        EXPECT_EQ(app.requestIDs(true).value(0), S::MSG_CREATE_GAME);
        EXPECT_TRUE(polls()->running(CGameDef::ID_TIMER_POLL_CREATED_GAME));
        EXPECT_NE(app.engine()->game().gameID(), 0);
    }

    ClientHarness app;
};

TEST_P(GameCourseTest, TeamOfComputerOpponentsGoesToTheTable)
{
    createGame();
    auto *team = qobject_cast<CGameScreenRecruit *>(app.screen(N::GAME_SCREEN_RECRUIT));
    // The created-game poll brings the candidates the server offers.
    ASSERT_TRUE(app.runUntil([&] { return !team->players().isEmpty(); }, 5000));
    const int candidate = team->currentPlayerID();
    ASSERT_NE(candidate, 0);
    app.clearLog();
    app.clickOn(team->inviteBox());
    ASSERT_TRUE(app.runUntil([&] { return team->checkedInvited(); }, 5000));
    ASSERT_FALSE(app.requests().isEmpty());
    EXPECT_EQ(app.requests()[0].msgID, S::MSG_INVITE_PLAYER);
    EXPECT_EQ(app.requests()[0].body().value("userID").toInt(), candidate);

    app.clearLog();
    ASSERT_TRUE(team->playButton()->enabled());
    app.clickOn(team->playButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_GAME));
    EXPECT_FALSE(polls()->running(CGameDef::ID_TIMER_POLL_CREATED_GAME));
    EXPECT_TRUE(polls()->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT));
    EXPECT_EQ(app.requestIDs(true).value(0), S::MSG_START_GAME);
    EXPECT_GE(app.engine()->game().countPlayers(), 2);
    // The table's poll asks every second, one request at a time.
    app.clearLog();
    app.advance(3000);
    const int snapshots = int(app.requestIDs().count(S::MSG_GAME_SNAPSHOT));
    EXPECT_GE(snapshots, 2);
    EXPECT_LE(snapshots, 4);
    expectCatalogueKeys(app);
}

TEST_P(GameCourseTest, LeavingTheTeamScreenForTheMenuRemovesTheGame)
{
    createGame();
    const int gameID = app.engine()->game().gameID();
    app.clearLog();
    app.report(N::GAME_SCREEN_RECRUIT, CGameEvent::EVENT_MAIN_MENU);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    // The entry removes it, and the menu's arrival finds the created-game poll still
    // running: it stops it and removes the game once more.
    const QList<int> ids = app.requestIDs(true);
    ASSERT_GE(ids.size(), 2);
    EXPECT_EQ(ids[0], S::MSG_REMOVE_GAME);
    EXPECT_EQ(ids.count(S::MSG_REMOVE_GAME), 2);
    EXPECT_FALSE(polls()->running(CGameDef::ID_TIMER_POLL_CREATED_GAME));
    for (const ClientHarness::Entry &e : app.requests())
        if (e.msgID == S::MSG_REMOVE_GAME)
            EXPECT_EQ(e.body().value("gameID").toInt(), gameID);
    expectCatalogueKeys(app);
}

INSTANTIATE_TEST_SUITE_P(BothModes, GameCourseTest, ::testing::Values(true, false),
    [](const auto &info) { return info.param ? "OneThread" : "TwoWorker"; });

} // namespace
