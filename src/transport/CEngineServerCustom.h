#pragma once

#include "IEngine.h"
#include "IEngineServerModel.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

// Base of the backside engine's endpoints and of the LAN connection. Its parseMessage is
// the request dispatcher: one request becomes exactly one call of the endpoint's server
// model, with the named fields of its JSON payload plus the frame identifier. The
// dispatcher answers by itself only when there is no model (MSG_SERVER_ERROR 402) and
// when the request id is one it does not map (MSG_NONE, payload kind 0, null).
class CEngineServerCustom : public QObject, public IEngine
{
    Q_OBJECT
public:
    enum class Dispatch
    {
        Called, // one operation of the model was called
        Answered, // the dispatcher answered by itself (no model, unknown id)
        Dropped, // a payload kind the request does not take: no call, no reply
        Malformed // a JSON payload that does not parse as an object: no call, no reply
    };

    explicit CEngineServerCustom(QObject *parent = nullptr);
    ~CEngineServerCustom() override;

    void parseMessage(const CMessage &message) override { dispatch(message); }
    void postMessage(const CMessage &) override { }

    IEngineServerModel *model() const { return _model; }

    // A request that reached no operation and was not answered either. A peer keeps such
    // a request at the head of its queue, sending it again and holding up every request
    // behind it, so an endpoint with a queue on the other side (the LAN host's connection,
    // the web client) answers it MSG_SERVER_ERROR with serverErrorReply() for its frame.
    static bool unanswered(Dispatch outcome)
    {
        return outcome == Dispatch::Dropped || outcome == Dispatch::Malformed;
    }
    // The reply text of such a refusal and of a request the server failed: a null result,
    // "L_SERVER_ERROR" and ERROR_SERVER (402).
    static QString serverErrorReply();

    // The argument of the operation a request reaches, or nothing when the request is
    // not dispatched to an operation. Exposed for the tests of the request table.
    static std::optional<QVariantMap> argumentsFor(const CMessage &message);

    // An integer request field: an integral JSON number in int32 range, else absent.
    static std::optional<int> intValue(const QJsonValue &value);
    // A port of a connect message: an integer, or a decimal text (settings keep texts).
    static std::optional<int> portValue(const QJsonValue &value);

protected:
    Dispatch dispatch(const CMessage &message);
    // Called once by the endpoint's constructor; the endpoint owns the model from then on.
    void setModel(std::unique_ptr<IEngineServerModel> model);

    IEngineServerModel *_model = nullptr;

private:
    std::unique_ptr<IEngineServerModel> _ownedModel;
};
