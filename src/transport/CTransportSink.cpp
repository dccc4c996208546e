/*
 * The sink looks up the current hub anew for each message and drops the message when there is
 * none.
 */
#include "CTransportSink.h"

#include "CMessageHub.h"

CMessageSink CTransportSink::hub()
{
    return [](const CMessage &message) {
        if (CMessageHub *hub = CMessageHub::current())
            hub->post(message.msgID, message.msgType, message.msg);
    };
}
