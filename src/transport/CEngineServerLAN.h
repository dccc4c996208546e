#pragma once

#include "CEngineServerCustom.h"
#include "CLocalModelFactory.h"
#include "CTransportSink.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>

class CEngineServerLANConnectItem;

// Endpoint 0, the LAN host: the device's own game server. Its local game server answers
// the device's client engine through the sink; when told to it listens on TCP and gives
// every accepted connection a local game server of its own.
class CEngineServerLAN : public CEngineServerCustom
{
    Q_OBJECT
public:
    static constexpr int MAX_CONNECTIONS = 32;

    explicit CEngineServerLAN(
        CMessageSink sink = {}, CLocalModelFactoryFunction factory = {}, QObject *parent = nullptr);
    ~CEngineServerLAN() override;

    void parseMessage(const CMessage &message) override;
    void postMessage(const CMessage &message) override;

    bool isListening() const { return _socket && _socket->isListening(); }
    // The port actually bound (the OS picks one for port 0).
    quint16 serverPort() const { return isListening() ? _socket->serverPort() : 0; }
    const QString &address() const { return _address; }
    int port() const { return _port; }
    const QList<CEngineServerLANConnectItem *> &clients() const { return _clients; }

private slots:
    void onServerSocketConnectEvent();
    void onServerRemoteCloseEvent(CEngineServerLANConnectItem *item);

private:
    void connectMessage(const CMessage &message);
    void replaceSocket();
    void listenFailed(const QString &text);
    // Closes the quiet connection that has sent nothing for longest; false when none is.
    bool makeRoom();

    QPointer<QTcpServer> _socket;
    QList<CEngineServerLANConnectItem *> _clients;
    QString _address;
    int _port;
    CMessageSink _sink;
    CLocalModelFactoryFunction _factory;
};
