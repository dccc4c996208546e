#include "CTransportSink.h"

#include "CMain.h"

CMessageSink CTransportSink::hub()
{
    return [](const CMessage &message) { CMain::postMessage(message.msgID, message.msgType, message.msg); };
}
