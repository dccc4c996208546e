#pragma once

#include <QVariant>

// One message between the engines: a message id, a payload kind (CTypeMessage) and the
// payload. frameID is only meaningful between a client endpoint and the server model
// behind it; the hub never carries it.
struct CMessage
{
    int msgID = 0;
    int msgType = 0;
    QVariant msg;
    int frameID = 0;
};
