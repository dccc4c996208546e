#pragma once

#include <QString>

#include <functional>

class Person;
class PlayedApp;

// The walks of two people on a LAN, each in front of a window of their own: the host's
// (this device serves the game) and the guest's (this device plays on the host's server).
// Every step goes through the window alone and ends where it says; false, with the reason
// in the test's log, where the application did not get there. The other side runs on
// its own, so every wait is bounded by a deadline of its own, generous for a loaded
// machine.
namespace LanSteps {

// The top menu's network item, the host page, the address from the list, the port, OK:
// back on the welcome screen with this device serving on that address and port.
bool hostOnTheNetworkScreen(PlayedApp &app, Person &person, const QString &address, int port);
// The top menu's network item, the LAN page, the host's address and port, OK: back on the
// welcome screen with this device playing on that host.
bool joinOnTheNetworkScreen(PlayedApp &app, Person &person, const QString &hostAndPort);
// The same walk to another server's page (the LAN's or the web's): its field takes the
// address, OK, back on the welcome screen with that road chosen.
bool chooseARemoteServer(PlayedApp &app, Person &person, int networkID, const QString &address);

// From the main menu through Play, Create game and the entrance fee to the team screen;
// created() is called there. Then the person waits until a person (no computer opponent)
// asks to join, invites them and one computer opponent, and presses Play. Ends on the table.
bool createAndInviteAGuest(
    PlayedApp &app, Person &person, const std::function<void()> &created, int guestWaitMs);
// From the main menu through Play, Join game and the entrance fee to the join screen; the
// person waits until a game shows there, asks to join it, and waits until the creator
// starts it. Ends on the table.
bool joinTheHostsGame(PlayedApp &app, Person &person, int gameWaitMs);

// The person's seat played by the table bot, a look every quarter second, until the
// round's results show (true). The results dialog itself is left open, so that the
// next deal waits for the other person as well. moved() is called after each move of
// the person's own (a card played or drawn); when it returns false the walk stops
// there (true).
bool playToTheRoundsResults(
    PlayedApp &app, Person &person, const std::function<bool(int moves)> &moved, int maxMs);

} // namespace LanSteps
