#pragma once

#include "CEngineServerModelRouted.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// A game server that records every call. By default it answers each call at once with
// the operation's reply id and the reply text {result: the operation name}.
class FakeServerModel : public CEngineServerModelRouted
{
    Q_OBJECT
public:
    struct Call
    {
        QString op;
        QVariantMap args;
    };

    explicit FakeServerModel(IEngine *engine)
        : CEngineServerModelRouted(engine)
    {
    }

    static int replyIdOf(const QString &op);

    QList<Call> calls;
    bool answerAtOnce = true;
    // Replaces the default answer when set.
    std::function<void(FakeServerModel &, const Call &)> onCall;

    // Answers a call later, as a slow server would.
    void answer(const Call &call, const QString &result = QString());
    void reply(int msgID, const QString &text, int frameID) { postReply(msgID, text, frameID); }

protected:
    void perform(const CServerOperationTable::Operation &operation, const QVariantMap &data) override
    {
        record(QLatin1String(operation.member), data);
    }

private:
    void record(const QString &op, const QVariantMap &data);
};
