#pragma once

// A game against that many computer opponents, through the window alone: Play, Create
// game, the entrance fee, the team screen with its invites, Play, the table. A small bot
// that reads the table as it shows plays the person's seat to the game's end and the
// rating screen; the profile's coins, rating and statistics are then held against what
// the server's rules give for the final scores of that game. Each step goes to the
// gallery. Fails the running test where the game does not get there.
void playWholeGameAgainst(int opponents);
