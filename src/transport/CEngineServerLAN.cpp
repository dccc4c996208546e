#include "CEngineServerLAN.h"

#include "CClientMessage.h"
#include "CEngineServerLANConnectItem.h"
#include "CGameNetworkDef.h"
#include "CServerMessage.h"
#include "CStringUtils.h"
#include "CTypeMessage.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>

CEngineServerLAN::CEngineServerLAN(CMessageSink sink, CLocalModelFactoryFunction factory, QObject *parent)
    : CEngineServerCustom(parent)
    , _address(CGameNetworkDef::DEFAULT_LOCAL_ADDRESS)
    , _port(CGameNetworkDef::DEFAULT_LOCAL_PORT)
    , _sink(CTransportSink::orHub(std::move(sink)))
    , _factory(CLocalModelFactory::orLocal(std::move(factory)))
{
    replaceSocket();
    setModel(_factory(this));
}

CEngineServerLAN::~CEngineServerLAN()
{
    for (CEngineServerLANConnectItem *item : _clients)
        item->disconnect(this);
}

void CEngineServerLAN::parseMessage(const CMessage &message)
{
    if (message.msgID == CServerMessage::MSG_CONNECT) {
        connectMessage(message);
        return;
    }
    if (message.msgID == CServerMessage::MSG_DISCONNECT && _socket) {
        // Accepted connections stay open and go on being served.
        if (_socket->isListening())
            replaceSocket();
        return;
    }
    dispatch(message);
}

void CEngineServerLAN::postMessage(const CMessage &message)
{
    _sink(CMessage{ message.msgID, message.msgType, message.msg, 0 });
}

void CEngineServerLAN::connectMessage(const CMessage &message)
{
    const QJsonObject payload = QJsonDocument::fromJson(message.msg.toString().toUtf8()).object();
    _address = CStringUtils::trim(payload.value(QStringLiteral("host")).toString());
    _port = portValue(payload.value(QStringLiteral("port"))).value_or(-1);

    if (!_socket || _socket->isListening())
        replaceSocket();
    const QHostAddress address(_address);
    if (address.isNull()) {
        listenFailed(QStringLiteral("Invalid listening address: ") + _address);
        return;
    }
    // Port 0 lets the system pick a free port; the client engine never sends it.
    if (_port < 0 || _port > 65535) {
        listenFailed(QStringLiteral("Invalid listening port: ") + QString::number(_port));
        return;
    }
    if (!_socket->listen(address, quint16(_port)))
        listenFailed(_socket->errorString());
}

void CEngineServerLAN::listenFailed(const QString &text)
{
    // A plain text, not JSON: the client engine takes it as errorID 402.
    postMessage(CMessage{ CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_STRING, text, 0 });
}

void CEngineServerLAN::replaceSocket()
{
    if (_socket) {
        _socket->disconnect(this);
        _socket->close();
        _socket->deleteLater();
    }
    _socket = new QTcpServer(this);
    connect(_socket, &QTcpServer::newConnection, this, &CEngineServerLAN::onServerSocketConnectEvent);
}

void CEngineServerLAN::onServerSocketConnectEvent()
{
    QTcpServer *server = _socket;
    while (server && server->hasPendingConnections()) {
        QTcpSocket *socket = server->nextPendingConnection();
        if (_clients.size() >= MAX_CONNECTIONS && !makeRoom()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *item = new CEngineServerLANConnectItem(socket, _factory, this);
        connect(
            item, &CEngineServerLANConnectItem::closed, this, &CEngineServerLAN::onServerRemoteCloseEvent);
        _clients.append(item);
    }
}

bool CEngineServerLAN::makeRoom()
{
    // Connections that hold a place and send nothing must not keep honest clients out:
    // the one that has been quiet longest gives way.
    CEngineServerLANConnectItem *idlest = nullptr;
    for (CEngineServerLANConnectItem *item : std::as_const(_clients)) {
        if (item->isQuiet() && (!idlest || item->lastActivity() < idlest->lastActivity()))
            idlest = item;
    }
    if (!idlest)
        return false;
    idlest->close(); // its close notice takes it out of the list
    return _clients.size() < MAX_CONNECTIONS;
}

void CEngineServerLAN::onServerRemoteCloseEvent(CEngineServerLANConnectItem *item)
{
    _clients.removeAll(item);
    item->disconnect(this);
    // The notice may come from inside the item's own handlers.
    item->deleteLater();
}
