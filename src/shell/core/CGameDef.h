#pragma once

#include "CServerMessage.h"

#include <array>

// Identifiers of the client engine's top-menu items and of its six poll timers.
class CGameDef
{
public:
    CGameDef() = delete;

    // Top-menu items: the pull menu reports the pressed item's id.
    static constexpr int ID_MENUITEM_EXIT = 1;
    static constexpr int ID_MENUITEM_NETWORK = 2;
    static constexpr int ID_MENUITEM_OPTIONS = 3;
    static constexpr int ID_MENUITEM_PROFILE = 4;
    static constexpr int ID_MENUITEM_FULLSCREEN = 5; // valid, never placed
    static constexpr int ID_MENUITEM_HOME = 6;
    static constexpr int ID_MENUITEM_CHAT = 7;
    static constexpr int ID_MENUITEM_HELP = 8;
    static constexpr int ID_MENUITEM_INFO = 9;
    static constexpr int ID_MENUITEM_RULES = 10;

    struct MenuItem
    {
        int id;
        // Pictures "RImageTopMenuItem" + word + "Normal" / "Hover" / "Disabled".
        const char *pictureWord;
        bool enabledAtFirst;
    };
    // The placed items, in their order on the menu.
    static constexpr std::array<MenuItem, 9> MENU_ITEMS{ {
        { ID_MENUITEM_HOME, "Welcome", false },
        { ID_MENUITEM_NETWORK, "Network", true },
        { ID_MENUITEM_OPTIONS, "Options", true },
        { ID_MENUITEM_PROFILE, "Profile", false },
        { ID_MENUITEM_CHAT, "Chat", false },
        { ID_MENUITEM_RULES, "Rules", false },
        { ID_MENUITEM_HELP, "Help", true },
        { ID_MENUITEM_INFO, "Info", true },
        { ID_MENUITEM_EXIT, "Quit", true },
    } };

    // Poll timers; none starts at creation. Each tick sends one request while the
    // timer's busy gate is open.
    static constexpr int ID_TIMER_POLL_GAME_SNAPSHOT = 101; // MSG_GAME_SNAPSHOT
    static constexpr int ID_TIMER_POLL_INVITING_GAMES = 102; // MSG_LIST_AVAILABLE_GAMES
    static constexpr int ID_TIMER_POLL_CREATED_GAME = 103; // MSG_LIST_INVITING_GAMES
    static constexpr int ID_TIMER_POLL_RATING = 104; // MSG_RATING_LIST, limit 5
    static constexpr int ID_TIMER_POLL_CHAT = 105; // MSG_CHAT_MESSAGES
    static constexpr int ID_TIMER_POLL_BALANCE = 106; // MSG_CHECK_AUTH

    struct PollTimer
    {
        int id;
        int interval; // ms
        int request; // the request id sent on each tick
    };
    static constexpr std::array<PollTimer, 6> POLL_TIMERS{ {
        { ID_TIMER_POLL_GAME_SNAPSHOT, 1000, CServerMessage::MSG_GAME_SNAPSHOT },
        { ID_TIMER_POLL_INVITING_GAMES, 1000, CServerMessage::MSG_LIST_AVAILABLE_GAMES },
        { ID_TIMER_POLL_CREATED_GAME, 1000, CServerMessage::MSG_LIST_INVITING_GAMES },
        { ID_TIMER_POLL_RATING, 5000, CServerMessage::MSG_RATING_LIST },
        { ID_TIMER_POLL_CHAT, 1000, CServerMessage::MSG_CHAT_MESSAGES },
        { ID_TIMER_POLL_BALANCE, 10000, CServerMessage::MSG_CHECK_AUTH },
    } };
    static constexpr int POLL_RATING_LIMIT = 5;
};
