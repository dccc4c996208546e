// A game broken off from the table and taken up again, through the window alone: Home
// from the table mid-game, then Play and Load game: the saved games show that game, and
// Play takes the person back to its table.
#include "CEngineFrontage.h"
#include "CGameDef.h"
#include "CGameModel.h"
#include "CGamePreview.h"
#include "CGameScreenLoadGame.h"
#include "CPlaceholderScreen.h"
#include "CScreenNames.h"
#include "CSimpleButton.h"
#include "support/Gallery.h"
#include "support/Person.h"
#include "support/PlayedApp.h"
#include "support/Steps.h"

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
    ASSERT_TRUE(Steps::createAgainstComputer(app, person, 2));
    app.advance(3000);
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
    EXPECT_EQ(saved->preview()->game().players().size(), 3);
    gallery.shoot(app, QStringLiteral("saved-game-shown"));

    person.pressOn(saved->playButton());
    ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_GAME));
    EXPECT_EQ(app.engine()->game().gameID(), gameID);
    app.advance(1000);
    gallery.shoot(app, QStringLiteral("table-resumed"));
    if (dynamic_cast<CPlaceholderScreen *>(app.screen(N::GAME_SCREEN_GAME)))
        GTEST_SKIP() << "the table screen is not built yet: the resumed game is not played to its end";
}

} // namespace
