/*
 * Gives each kind of notice its own number, in one unbroken run from 0 to 58. The class can't be
 * created and holds no state; the numbers are compile-time constants, so they can serve as case
 * labels, where the compiler refuses a duplicate.
 */
#pragma once

// The codes a screen, dialog, chat box, table view or the login state puts into its
// eventID before raising its change notice. The owner reads the code and then whatever
// getters it needs. 0 is the neutral value components reset to.
class CGameEvent
{
public:
    CGameEvent() = delete;

    static constexpr int EVENT_NONE = 0;
    static constexpr int EVENT_GAME_SCREEN_SLEEP = 1;
    static constexpr int EVENT_GAME_SCREEN_READY = 2;
    static constexpr int EVENT_MAIN_MENU = 3;
    // The EVENT_MENUITEM_ codes stand in two groups, 4 to 7 and 21 to 25, with login and server
    // codes between them, so a range test from 4 to 25 would catch those too. CGameDef numbers its
    // menu items separately: options is 5 here and 3 there.
    static constexpr int EVENT_MENUITEM_PLAY = 4;
    static constexpr int EVENT_MENUITEM_OPTIONS = 5;
    static constexpr int EVENT_MENUITEM_RATING = 6;
    static constexpr int EVENT_MENUITEM_RULES = 7;
    static constexpr int EVENT_LOGIN = 8;
    static constexpr int EVENT_LOGOUT = 9;
    // Some codes here and in CEngineError have matching names but no fixed distance: user not
    // authorizated is 10 here and 404 there, corrupt auth data 12 and 405. Convert them case by
    // case, not by arithmetic.
    static constexpr int EVENT_USER_NOT_AUTHORIZATED = 10;
    static constexpr int EVENT_USER_AUTHORIZATED = 11;
    static constexpr int EVENT_AUTH_DATA_CORRUPT = 12;
    static constexpr int EVENT_ERROR_USER_REGISTRATION = 13;
    static constexpr int EVENT_USER_ALREADY_REGISTERED = 14;
    static constexpr int EVENT_ERROR_USER_SIGNUP = 15;
    // EVENT_SIGNUP, EVENT_REGISTRATION and EVENT_REGISTER are three separate codes, so an owner
    // that handles one doesn't handle the others with it.
    static constexpr int EVENT_SIGNUP = 16;
    static constexpr int EVENT_REGISTRATION = 17;
    static constexpr int EVENT_REGISTER = 18;
    static constexpr int EVENT_SERVER_ERROR = 19;
    static constexpr int EVENT_SERVER_UNAVAILABLE = 20;
    static constexpr int EVENT_MENUITEM_NEW_GAME = 21; // valid, reported by nobody
    static constexpr int EVENT_MENUITEM_LOAD_GAME = 22;
    static constexpr int EVENT_MENUITEM_MAIN_MENU = 23;
    static constexpr int EVENT_MENUITEM_CREATE_GAME = 24;
    static constexpr int EVENT_MENUITEM_JOIN_GAME = 25;
    static constexpr int EVENT_START_GAME = 26;
    static constexpr int EVENT_INVITE_PLAYER = 27;
    static constexpr int EVENT_PLAYER_CARD_SELECT = 28;
    static constexpr int EVENT_PLAYER_CARD_GO = 29;
    static constexpr int EVENT_PLAYER_CARD_REQUEST = 30;
    static constexpr int EVENT_PLAYER_PASS = 31;
    static constexpr int EVENT_REQUEST_DISTRIBUTION = 32;
    static constexpr int EVENT_REQUEST_CALL_NPC = 33;
    static constexpr int EVENT_PLAYER_SELECTED_SUIT = 34;
    static constexpr int EVENT_REQUEST_SET_SUIT_NPC = 35;
    static constexpr int EVENT_CLOSED = 36;
    static constexpr int EVENT_GAMEOVER = 37;
    static constexpr int EVENT_GAMEBREAK = 38;
    static constexpr int EVENT_PACK_CARD_DROP = 39;
    static constexpr int EVENT_PACK_CARD_DOWN = 40;
    static constexpr int EVENT_PLAYER_INFO = 41;
    static constexpr int EVENT_SELECT_JOIN_GAME = 42;
    static constexpr int EVENT_NETWORK = 43;
    static constexpr int EVENT_AVATAR_LOAD = 44;
    static constexpr int EVENT_AVATAR_DELETE = 45;
    static constexpr int EVENT_PROFILE_SAVE = 46;
    static constexpr int EVENT_PROFILE_DELETE = 47;
    static constexpr int EVENT_BALANCE = 48;
    static constexpr int EVENT_CANCEL = 49;
    static constexpr int EVENT_EXIT = 50;
    static constexpr int EVENT_PREFERENCE = 51;
    static constexpr int EVENT_SOUND = 52;
    static constexpr int EVENT_MUSIC = 53;
    static constexpr int EVENT_INTRO = 54;
    static constexpr int EVENT_WWW = 55;
    static constexpr int EVENT_CHAT_MESSAGE = 56;
    static constexpr int EVENT_CHAT_NOTICE = 57;
    static constexpr int EVENT_REWARDED_ADS = 58;

    // Both ends are inclusive, and FIRST takes in the neutral 0, so a code within the range may
    // still report nothing. A code added at the end must move LAST with it.
    static constexpr int FIRST = EVENT_NONE;
    static constexpr int LAST = EVENT_REWARDED_ADS;
};
