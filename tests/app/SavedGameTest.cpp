// A game broken off from the table and taken up again, through the window alone: Home
// from the table mid-game, then Play and Load game: the saved games show that game, and
// Play takes the person back to its table, where it is played to its end.
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameModel.h"
#include "CGamePreview.h"
#include "CGameScreenLoadGame.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "support/Gallery.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"
#include "support/TableBot.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;

TEST(SavedGameTest, HomeFromTheTableThenLoadGameResumesIt)
{
    if (!PlayedApp::packageBuilt())
        GTEST_SKIP() << "resources.bin is not built";
    QTemporaryDir storage;
    PlayedApp app(storage.path());
    Person person(app);
    Gallery gallery(QStringLiteral("3-saved-game"));
    ASSERT_TRUE(app.start(true));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(Steps::registerDevice(app, person, QStringLiteral("Ada Lovelace")));
    ASSERT_TRUE(Steps::createAgainstComputer(app, person, 1));
    // A few turns into the game.
    TableBot bot(app, person);
    for (int t = 0; t < 120000 && bot.count(TableBot::Act::Played) < 2; t += 250) {
        app.advance(250);
        bot.act();
    }
    ASSERT_GE(bot.count(TableBot::Act::Played), 2) << bot.summary().toStdString();
    app.advance(1000);
    const int gameID = app.engine()->game().gameID();
    ASSERT_GT(gameID, 0);
    gallery.shoot(app, QStringLiteral("table-before-home"));

    ASSERT_TRUE(Steps::topMenu(app, person, CGameDef::ID_MENUITEM_HOME));
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_WELCOME));
    ASSERT_TRUE(Steps::enterToMainMenu(app, person));
    ASSERT_TRUE(Steps::openSavedGames(app, person, &gallery));
    auto *saved = app.screenAs<CGameScreenLoadGame>(N::GAME_SCREEN_LOAD_GAME);
    ASSERT_TRUE(app.runUntil([&] { return saved->currentGameID() == gameID; }, 10000))
        << "the saved games show " << saved->currentGameID() << ", not " << gameID;
    EXPECT_FALSE(saved->showsNoSavedGames());
    EXPECT_EQ(saved->preview()->game().gameID(), gameID);
    EXPECT_EQ(saved->preview()->game().players().size(), 2);
    gallery.shoot(app, QStringLiteral("saved-game-shown"));

    person.pressOn(saved->playButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_GAME));
    EXPECT_EQ(app.engine()->game().gameID(), gameID);
    app.advance(1000);
    gallery.shoot(app, QStringLiteral("table-resumed"));
    CGameModel last;
    ASSERT_TRUE(Steps::playToRating(app, bot, &last)) << bot.summary().toStdString();
    EXPECT_EQ(last.gameID(), gameID);
    EXPECT_EQ(last.status(), CGameModel::STATUS_GAMEOVER);
    gallery.shoot(app, QStringLiteral("rating-after-the-resumed-game"));
}

} // namespace
