/*
 * Plays one complete game through the screens and then checks the client's account against a
 * settlement worked out separately from the final scores. The balance and the fee are noted before
 * the game is created, the bot plays until the rating shows, and the last table record supplies
 * the scores. The assertions return from this function alone, so a caller's own statements after
 * it would still run.
 */
#include "WholeGame.h"

#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CDialogGameOver.h"
#include "CDialogRoundComplete.h"
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGameScoring.h"
#include "CGameScreenGame.h"
#include "CGameScreenProfile.h"
#include "CGameScreenRating.h"
#include "CGameUserStatisticEntity.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "Gallery.h"
#include "Person.h"
#include "PlayedApp.h"
#include "Steps.h"
#include "TableBot.h"
#include <QGraphicsSimpleTextItem>

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {
using N = CScreenNames;
} // namespace

void playWholeGameAgainst(int opponents)
{
    if (!PlayedApp::packageBuilt())
        GTEST_SKIP() << "resources.bin is not built";
    // Declared before the application so that it is destroyed after it, and the folder outlasts
    // everything that uses it.
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    Person person(app);
    // The game against one opponent is in the gallery test's walk, in every language.
    std::optional<Gallery> gallery;
    if (opponents > 1)
        gallery.emplace(QStringLiteral("2-against-%1").arg(opponents));
    Gallery *pictures = gallery ? &*gallery : nullptr;
    const auto shoot = [&](const QString &step) {
        if (pictures)
            pictures->shoot(app, step);
    };
    ASSERT_TRUE(app.start(true));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace")));
    const int balanceBefore = app.auth()->user().balance;
    // The cost goes by seats, not opponents: against three opponents it is the cost of a game for
    // four.
    const int fee = CGameModel::getCostGame(opponents + 1);

    ASSERT_TRUE(Steps::createAgainstComputer(app, person, opponents, pictures));
    app.advance(1000);
    shoot(QStringLiteral("table"));

    // The server holds the started game with the whole team in it.
    const QStringList games = app.databaseRows({ QStringLiteral("SELECT status FROM games") });
    ASSERT_EQ(games.size(), 1);
    const QStringList seats = app.databaseRows({ QStringLiteral("SELECT uid FROM gameplayers") });
    EXPECT_EQ(seats.size(), opponents + 1);
    EXPECT_EQ(app.engine()->game().players().size(), opponents + 1);

    // The bot plays the person's seat until the game is over and the rating shows.
    TableBot bot(app, person);
    CGameModel last;
    // The result is not checked here; the wait on the next line fails instead, with the bot's
    // tallies in its message.
    Steps::playToRating(app, bot, &last, pictures);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_RATING)) << bot.summary().toStdString();
    app.advance(2000);
    shoot(QStringLiteral("rating"));
    EXPECT_GT(bot.count(TableBot::Act::Played), 0) << bot.summary().toStdString();
    ASSERT_EQ(last.status(), CGameModel::STATUS_GAMEOVER);

    // What the server's rules give for the final scores of that game.
    QList<int> scores;
    int seat = -1;
    for (const CGamePlayerPtr &player : last.players()) {
        // The size before the append is the index this player's score will get: with two scores
        // already listed, the person's seat is 2. The settlement is read at that same index.
        if (player->id == app.auth()->user().id)
            seat = int(scores.size());
        scores << player->score();
    }
    ASSERT_GE(seat, 0);
    const QList<CGameScoring::Settlement> settlement = CGameScoring::settle(scores, fee);
    ASSERT_EQ(settlement.size(), scores.size());
    const CGameScoring::Settlement &mine = settlement[seat];
    // The client may learn of its new balance after the rating shows, so this waits for it. With
    // 1000 coins before, a fee of 50 and 120 coins won, it waits for 1070. Rating and statistics
    // are read only afterwards.
    ASSERT_TRUE(
        app.runUntil([&] { return app.auth()->user().balance == balanceBefore - fee + mine.coins; }, 10000))
        << "balance " << app.auth()->user().balance << ", expected " << balanceBefore - fee + mine.coins;
    const CGameUserEntity &user = app.auth()->user();
    EXPECT_NEAR(user.rating, mine.rating, 1e-6);
    ASSERT_GE(user.stats.size(), opponents);
    // Statistics are kept by number of opponents, from index 0: a game against three is entry 2.
    // The size check above keeps the index in range.
    const CGameUserStatisticEntity &stats = user.stats[opponents - 1];
    EXPECT_EQ(stats.gamesStarted, 1);
    EXPECT_EQ(stats.gamesFinished, 1);
    EXPECT_EQ(stats.gamesWins, mine.status == CGamePlayer::STATUS_WIN ? 1 : 0);
    EXPECT_EQ(stats.gamesLoses, mine.status == CGamePlayer::STATUS_LOSE ? 1 : 0);
    EXPECT_EQ(stats.gamesScores, mine.points);

    // The rating's one button leads to the main menu; the profile there shows the same coins.
    CSimpleButton *back = Steps::visibleButton(app.screen(N::GAME_SCREEN_RATING));
    ASSERT_NE(back, nullptr);
    person.pressOn(back);
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    ASSERT_TRUE(Steps::topMenu(app, person, CGameDef::ID_MENUITEM_PROFILE));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_PROFILE));
    app.advance(500);
    shoot(QStringLiteral("profile-after-the-game"));
    auto *profile = app.screenAs<CGameScreenProfile>(N::GAME_SCREEN_PROFILE);
    EXPECT_EQ(
        profile->balanceValue()->text().toStdString(), std::to_string(balanceBefore - fee + mine.coins));
}
