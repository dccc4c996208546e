#include "CTransportSink.h"

#if __has_include("CMain.h")
#include "CMain.h"
#define KESTRUM_HAS_HUB 1
#endif

CMessageSink CTransportSink::hub()
{
    return [](const CMessage &message) {
#ifdef KESTRUM_HAS_HUB
        CMain::postMessage(message.msgID, message.msgType, message.msg);
#else
        Q_UNUSED(message);
#endif
    };
}
