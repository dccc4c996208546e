#pragma once

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QString>

class Gallery;
class Person;
class PlayedApp;

// The first visible item of that kind in the scene, top-most first, or null.
template <class T> T *visibleItem(QGraphicsScene *scene)
{
    for (QGraphicsItem *item : scene->items(Qt::DescendingOrder))
        if (auto *found = dynamic_cast<T *>(item); found && item->isVisible())
            return found;
    return nullptr;
}

class CSimpleButton;

// The first visible button among the descendants of that item, or null.
namespace Steps {
CSimpleButton *visibleButton(QGraphicsItem *parent);
}

// True once the window shows that screen; otherwise a failure in the test's log naming the
// screen it shows instead.
namespace Steps {
bool arrive(PlayedApp &app, const QString &screen);
// Main menu, Play, then that item of the game choice, with Yes on the entrance fee where
// it asks; with a gallery, the game choice and the fee question are written to it.
bool chooseGame(PlayedApp &app, Person &person, int item, Gallery *gallery = nullptr);
} // namespace Steps

// The walks a person makes through the screens, each ending on the screen it names;
// false (with the reason in the test's log) where the application did not get there.
// With a gallery, each screen along the way is written to it.
namespace Steps {

// Welcome's Enter, then the intro's way out to the main menu.
bool enterToMainMenu(PlayedApp &app, Person &person, Gallery *gallery = nullptr);
// In device mode the registration screen asks for the full name alone.
bool registerDevice(PlayedApp &app, Person &person, const QString &fullName, Gallery *gallery = nullptr);
// The window's close button; the program ends a second later.
bool exitNormally(PlayedApp &app, Person &person, Gallery *gallery = nullptr);
// OK on the message box, where one shows.
bool dismissMessage(PlayedApp &app, Person &person);

} // namespace Steps

namespace Steps {

// From the main menu through Play, Create game and the entrance-fee question (Yes) to the
// team screen; there the person invites that many computer opponents, one after the
// other, and presses Play. Ends on the table.
bool createAgainstComputer(PlayedApp &app, Person &person, int opponents, Gallery *gallery = nullptr);

} // namespace Steps

namespace Steps {

// The top menu's item of that id; the person pulls the menu into view first if needed.
bool topMenu(PlayedApp &app, Person &person, int id);
// From the main menu through Play and Load game to the saved games.
bool openSavedGames(PlayedApp &app, Person &person, Gallery *gallery = nullptr);

} // namespace Steps

class CGameModel;
class TableBot;

namespace Steps {

// The bot plays the person's seat, one look every quarter second, until the rating screen
// shows after the game's end; last is the table's record as it was last shown.
bool playToRating(PlayedApp &app, TableBot &bot, CGameModel *last = nullptr, Gallery *gallery = nullptr);

} // namespace Steps
