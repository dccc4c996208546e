#pragma once

#include "CMessage.h"

// What every engine and endpoint offers: take a message in, send a message out.
class IEngine
{
public:
    virtual ~IEngine() = default;
    virtual void parseMessage(const CMessage &message) = 0;
    virtual void postMessage(const CMessage &message) = 0;
};
