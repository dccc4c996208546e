#pragma once

#include <QString>

// What the client engine does about a MSG_SERVER_ERROR notice, worked out from the
// situation alone. An unavailable server (403, only a LAN client produces it) counts
// while the user waits to enter, or while the poll of the table, the join list or the
// created game runs on its own screen; any other failure counts only while the user
// waits to enter. Everything else is ignored, so a failure in the background never
// covers the screen.
class CServerErrorPolicy
{
public:
    struct Situation
    {
        int errorID = 0;
        bool entryPending = false; // the user asked to enter and nobody is signed in
        QString current; // the current screen's name
        bool pollGame = false; // poll 101 runs
        bool pollJoin = false; // poll 102 runs
        bool pollCreated = false; // poll 103 runs
        bool joinShowsGame = false;
    };
    struct Reaction
    {
        int preset = 0; // message-box preset to show; 0 none
        int holdGate = 0; // poll whose gate stays closed until the box closes; 0 none
        bool cleanup = false; // send MSG_ENGINE_CLEANUP
        bool operator==(const Reaction &) const = default;
    };

    static Reaction decide(const Situation &s);
};
