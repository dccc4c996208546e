/*
 * Sends a model's reply to its engine as one JSON message; without an engine the reply is dropped.
 */
#include "CEngineServerModel.h"

#include "CTypeMessage.h"

CEngineServerModel::CEngineServerModel(IEngine *engine, QObject *parent)
    : QObject(parent)
    , _engine(engine)
{
}

void CEngineServerModel::postReply(int msgID, const QString &replyText, int frameID)
{
    if (_engine)
        _engine->postMessage(CMessage{ msgID, CTypeMessage::MSG_TYPE_JSON, replyText, frameID });
}
