#pragma once

// Payload kinds of a message. The numbers travel on every road (hub, worker channels,
// LAN wire, web replies) and must never be renumbered.
class CTypeMessage
{
public:
    CTypeMessage() = delete;

    static constexpr int MSG_TYPE_OBJECT = 0;
    static constexpr int MSG_TYPE_XML = 1;
    static constexpr int MSG_TYPE_JSON = 2;
    static constexpr int MSG_TYPE_BOOLEAN = 3;
    static constexpr int MSG_TYPE_INTEGER = 4;
    static constexpr int MSG_TYPE_STRING = 5;
    static constexpr int MSG_TYPE_REAL = 6;
};
