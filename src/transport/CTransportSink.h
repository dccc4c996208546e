#pragma once

#include "CMessage.h"

#include <functional>

// Where an endpoint sends the replies and notices meant for the client engine. In the
// application that is the hub of the thread (CMessageHub::current()); tests give each backside its own
// sink, so that a LAN host and a LAN client can live in one process.
using CMessageSink = std::function<void(const CMessage &)>;

class CTransportSink
{
public:
    CTransportSink() = delete;

    // The hub: msgID, msgType and msg go on, the frame identifier never does.
    static CMessageSink hub();
    // The given sink, or the hub when none is given.
    static CMessageSink orHub(CMessageSink sink) { return sink ? std::move(sink) : hub(); }
};
