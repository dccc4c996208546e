/*
 * Numbers the requests as compile-time constants, without gaps from 20000 to 20034, so that one
 * comparison with FIRST and LAST covers them.
 */
#pragma once

// Request ids, sent towards the backside engine. Every request id is at least
// MSG_ENGINE_INIT: the hub routes by that boundary.
class CServerMessage
{
public:
    // The class is only a scope for the constants, so nothing needs an object of it.
    CServerMessage() = delete;

    // The hub hands lower ids to the client engine: a request numbered 19999 would never reach the
    // backside engine.
    static constexpr int MSG_ENGINE_INIT = 20000;
    static constexpr int MSG_SET_ENGINE = 20001;
    static constexpr int MSG_ENGINE_CLEANUP = 20002;
    static constexpr int MSG_CONNECT = 20003;
    static constexpr int MSG_DISCONNECT = 20004;
    static constexpr int MSG_CHECK_AUTH = 20005;
    static constexpr int MSG_REGISTRATION = 20006;
    static constexpr int MSG_SIGNUP = 20007;
    static constexpr int MSG_LOGOUT = 20008;
    static constexpr int MSG_SAVE_PROFILE = 20009;
    static constexpr int MSG_DELETE_PROFILE = 20010;
    static constexpr int MSG_COST_GAMES = 20011;
    static constexpr int MSG_CREATE_GAME = 20012;
    static constexpr int MSG_REMOVE_GAME = 20013;
    static constexpr int MSG_LIST_INVITING_GAMES = 20014;
    static constexpr int MSG_LIST_AVAILABLE_GAMES = 20015;
    static constexpr int MSG_INVITE_PLAYER = 20016;
    static constexpr int MSG_REMOVE_PLAYER = 20017;
    static constexpr int MSG_JOIN_GAME = 20018;
    static constexpr int MSG_LEFT_GAME = 20019;
    static constexpr int MSG_START_GAME = 20020;
    static constexpr int MSG_GAME_SNAPSHOT = 20021;
    static constexpr int MSG_REQUEST_DISTRIBUTION = 20022;
    static constexpr int MSG_REQUEST_CARD = 20023;
    static constexpr int MSG_CALL = 20024;
    static constexpr int MSG_SET_SUIT = 20025;
    static constexpr int MSG_REQUEST_CALL_NPC = 20026;
    static constexpr int MSG_REQUEST_SUIT_NPC = 20027;
    static constexpr int MSG_TRIGGER_RESET = 20028;
    static constexpr int MSG_LIST_SAVED_GAMES = 20029;
    static constexpr int MSG_RESTORE_GAME = 20030;
    static constexpr int MSG_RATING_LIST = 20031;
    static constexpr int MSG_CHAT_MESSAGE = 20032;
    static constexpr int MSG_CHAT_MESSAGES = 20033;
    static constexpr int MSG_REMUNERATION = 20034;

    // Both bounds are inclusive, so there are LAST - FIRST + 1 = 35 ids.
    static constexpr int FIRST = MSG_ENGINE_INIT;
    // This has to name the highest id. A request added as 20035 needs this line changed with it,
    // or a range test that ends at LAST leaves the new request out.
    static constexpr int LAST = MSG_REMUNERATION;
};
