#pragma once

#include "IEngine.h"
#include "IEngineServerModel.h"

#include <QObject>

// Base of every server model: it answers through the engine it was given, with a
// message {reply id, JSON, reply text, the request's frameID}.
class CEngineServerModel : public QObject, public IEngineServerModel
{
    Q_OBJECT
public:
    explicit CEngineServerModel(IEngine *engine, QObject *parent = nullptr);

protected:
    void postReply(int msgID, const QString &replyText, int frameID);

    IEngine *_engine = nullptr;
};
