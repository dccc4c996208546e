#pragma once

// The way from the main menu to the table for the game's course tests: a signed-in device,
// the game choice, the entrance fee, the team of computer opponents, and the person at the
// table who plays by pointer.
#include "CClientDisplay.h"
#include "CClientMessage.h"
#include "CClientRequests.h"
#include "CDialogChooseSuit.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameEvent.h"
#include "CGameModel.h"
#include "CGamePlayerView.h"
#include "CGamePlayingCardView.h"
#include "CGameScreenGame.h"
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
#include "CUtils.h"
#include "ClientHarness.h"
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

using N = CScreenNames;
using S = CServerMessage;

inline CGameDialogPaymentWarning *paymentDialog(ClientHarness &app)
{
    for (QGraphicsItem *item : app.main()->scene()->items())
        if (auto *d = dynamic_cast<CGameDialogPaymentWarning *>(item))
            return d;
    return nullptr;
}

// Every request in the log carries exactly the keys of its row in the catalogue.
inline void expectCatalogueKeys(const ClientHarness &app)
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

class GameCourseFixture : public ::testing::TestWithParam<bool>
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

    // Invites every computer opponent the server offers, up to three, and presses Play.
    void gatherAndPlay()
    {
        auto *team = qobject_cast<CGameScreenRecruit *>(app.screen(N::GAME_SCREEN_RECRUIT));
        ASSERT_TRUE(app.runUntil([&] { return !team->players().isEmpty(); }, 5000));
        for (int i = 0; i < 3 && int(team->invited().size()) < 3; ++i) {
            if (!team->checkedInvited()) {
                const int before = int(team->invited().size());
                app.clickOn(team->inviteBox());
                ASSERT_TRUE(app.runUntil([&] { return int(team->invited().size()) > before; }, 5000));
            }
            if (!team->nextButton()->isVisible())
                break;
            app.clickOn(team->nextButton());
        }
        app.clickOn(team->playButton());
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_GAME));
    }

    // The person at the table: plays the first card it may lay, else draws or passes;
    // names a suit; closes the results dialogs.
    void act(CGameScreenGame *table)
    {
        if (table->suitChooser()->isVisible()) {
            app.click(QPointF(400 + 45, 225 + 45));
            return;
        }
        if (table->roundCompleteDialog()->isVisible()) {
            app.click(QPointF(400, 225 + 90));
            return;
        }
        if (table->gameOverDialog()->isVisible()) {
            app.click(QPointF(400, 225 + 115));
            return;
        }
        if (!table->requestButton()->isVisible() && !table->passButton()->isVisible())
            return;
        for (CGamePlayingCardView *card : table->handView(0)->cards()) {
            if (!card->card().enabled())
                continue;
            app.drag(card->mapToScene(QPointF(30, 46)), QPointF(285, 225));
            return;
        }
        app.click(QPointF(665, 415));
    }

    ClientHarness app;
};
