/*
 * Numbers the messages sent towards the client engine as one unbroken range, so that a single
 * range test can tell them from other ids.
 */
#pragma once

// Reply and notice ids, sent towards the client engine (all below the request range).
class CClientMessage
{
public:
    // The class only holds constants and a test on them, so no object of it can be made.
    CClientMessage() = delete;

    static constexpr int MSG_NONE = 10000;
    static constexpr int MSG_SERVER_ERROR = 10001;
    static constexpr int MSG_ENGINE_INITED = 10002;
    static constexpr int MSG_AUTH_RESPONSE = 10003;
    static constexpr int MSG_LOGOUTED = 10004;
    static constexpr int MSG_PROFILE_SAVED = 10005;
    static constexpr int MSG_PROFILE_DELETED = 10006;
    static constexpr int MSG_COST_GAMES = 10007;
    static constexpr int MSG_LIST_INVITING_GAMES = 10008;
    static constexpr int MSG_LIST_AVAILABLE_GAMES = 10009;
    static constexpr int MSG_LIST_MYPLAYING_GAMES = 10010;
    static constexpr int MSG_GAME_CREATED = 10011;
    static constexpr int MSG_GAME_REMOVED = 10012;
    static constexpr int MSG_INVITED_PLAYER = 10013;
    static constexpr int MSG_REMOVED_PLAYER = 10014;
    static constexpr int MSG_JOINED_GAME = 10015;
    static constexpr int MSG_STARTED_GAME = 10016;
    static constexpr int MSG_LEFT_GAME = 10017;
    static constexpr int MSG_LEFT_ALL_GAMES = 10018;
    static constexpr int MSG_GAME_SNAPSHOT = 10019;
    static constexpr int MSG_LIST_SAVING_GAMES = 10020;
    static constexpr int MSG_RESTORED_GAME = 10021;
    static constexpr int MSG_LIST_RATINGS = 10022;
    static constexpr int MSG_CHAT_MESSAGES = 10023;

    // Both ends are part of the range. An id added after the last one needs LAST moved to it, or
    // isReply() will turn it down.
    static constexpr int FIRST = MSG_NONE;
    static constexpr int LAST = MSG_CHAT_MESSAGES;

    // 10000 and 10023 pass, 9999 and 10024 do not; MSG_NONE therefore counts as a reply.
    static constexpr bool isReply(int msgID) { return msgID >= FIRST && msgID <= LAST; }
};
