/*
 * Routes requests to one of three endpoints and switches between them. parseMessage() sends
 * everything but MSG_SET_ENGINE to the endpoint at index _current. setEngine() checks the payload,
 * builds the connect data for the chosen kind, disconnects the old endpoint if the kind changes,
 * and then connects the new one through the same routing.
 */
#include "CEngineBackside.h"

#include "CEngineClientLAN.h"
#include "CEngineClientWeb.h"
#include "CEngineServerLAN.h"
#include "CGameNetworkDef.h"
#include "CJsonWriter.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

CEngineBackside::CEngineBackside(CMessageSink sink, CLocalModelFactoryFunction factory, QObject *parent)
    : CEngine(parent)
    , _sink(CTransportSink::orHub(std::move(sink)))
{
    takeInstanceIfEmpty(this);
    _host = new CEngineServerLAN(_sink, std::move(factory), this);
    _client = new CEngineClientLAN(_sink, this);
    _web = new CEngineClientWeb(_sink, this);
    // The position here is the kind number that server() and _current use as an index, so the
    // order must agree with the network kinds.
    _servers = { _host, _client, _web };
}

CEngineBackside::~CEngineBackside() = default;

CEngineBackside *CEngineBackside::createInstance()
{
    auto *engine = new CEngineBackside();
    setInstance(engine);
    return engine;
}

IEngine *CEngineBackside::server(int kind) const
{
    return kind >= 0 && kind < int(_servers.size()) ? _servers[size_t(kind)] : nullptr;
}

void CEngineBackside::parseMessage(const CMessage &message)
{
    if (message.msgID == CServerMessage::MSG_SET_ENGINE) {
        setEngine(message);
        return;
    }
    _servers[size_t(_current)]->parseMessage(message);
}

void CEngineBackside::postMessage(const CMessage &message)
{
    // The frame number is reset to 0 on the way out.
    _sink(CMessage{ message.msgID, message.msgType, message.msg, 0 });
}

void CEngineBackside::setEngine(const CMessage &message)
{
    if (message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return;
    const QJsonObject payload = QJsonDocument::fromJson(message.msg.toString().toUtf8()).object();
    const auto type = CEngineServerCustom::intValue(payload.value(QStringLiteral("type")));
    // A missing or unknown kind returns before anything changes, so the current endpoint keeps
    // running and _current stays a valid index.
    if (!type || !server(*type))
        return;

    QJsonObject connect;
    const QJsonValue host = payload.value(QStringLiteral("host"));
    const QJsonValue port = payload.value(QStringLiteral("port"));
    if (!host.isUndefined())
        connect.insert(QStringLiteral("host"), host);
    if (*type == CGameNetworkDef::NETWORK_SERVER) {
        if (!port.isUndefined())
            connect.insert(QStringLiteral("port"), port);
    } else if (*type == CGameNetworkDef::NETWORK_CLIENT) {
        // A port that is absent, unusable or 0 becomes the default port, whereas the host branch
        // above passes on the value as given, or none.
        const int given = CEngineServerCustom::portValue(port).value_or(0);
        connect.insert(QStringLiteral("port"), given != 0 ? given : CGameNetworkDef::DEFAULT_LOCAL_PORT);
    }
    // The web client is given the base address alone.

    if (_current != *type)
        parseMessage(CMessage{ CServerMessage::MSG_DISCONNECT, 0, QVariant(), 0 });
    _current = *type;
    parseMessage(
        CMessage{ CServerMessage::MSG_CONNECT, CTypeMessage::MSG_TYPE_JSON, CJsonWriter::value(connect), 0 });
}
