#pragma once

#include "CEngineServerCustom.h"
#include "CLanObjectReader.h"
#include "CTransportSink.h"
#include "TransportTimings.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QPointer>
#include <QTcpSocket>

class CClientRequestQueue;
class CTransportTimer;

// Endpoint 1, the LAN client: forwards the device's requests over TCP to a LAN host,
// one frame at a time through the request queue, and passes each matching reply on.
// It has no server model: the dispatch happens at the host.
class CEngineClientLAN : public CEngineServerCustom
{
    Q_OBJECT
public:
    static constexpr int CONNECT_TIMEOUT_MS = TransportTimings::LAN_CONNECT_TIMEOUT_MS;
    // Replies (rating and game lists with avatars) are far larger than requests.
    static constexpr qsizetype MAX_RECEIVE_BUFFER = 16 * 1024 * 1024;
    static constexpr int PARTIAL_OBJECT_TIMEOUT_MS = TransportTimings::LAN_PARTIAL_OBJECT_TIMEOUT_MS;

    explicit CEngineClientLAN(CMessageSink sink = {}, QObject *parent = nullptr);
    ~CEngineClientLAN() override;

    void parseMessage(const CMessage &message) override;
    void postMessage(const CMessage &message) override;

    static int frameCounter() { return _frameID; }
    const QString &host() const { return _host; }
    int port() const { return _port; }
    bool isConnected() const { return _socket && _socket->state() == QAbstractSocket::ConnectedState; }
    CClientRequestQueue &queue() { return *_frames; }
    // Bytes of a reply received and not yet whole, and the work spent reading replies.
    qsizetype pendingBytes() const { return _data.pendingBytes(); }
    qint64 readWork() const { return _data.work(); }

private slots:
    void onClientSocketConnectEvent();
    void onClientSocketCloseEvent();
    void onClientSocketIOErrorEvent(QAbstractSocket::SocketError error);
    void onClientSocketDataEvent();
    void onWatchdogTimerEvent();
    void onConnectTimeout();

private:
    void connect();
    void sendFrame();
    void enqueue(const CMessage &request);
    void writeHead();
    void replaceSocket();
    void handleReply(const CMessage &reply);
    void reportFailure(int errorID, const QString &text);
    void dropConnection(const QString &reason);

    static thread_local int _frameID;

    CMessageSink _sink;
    CClientRequestQueue *_frames;
    CTransportTimer *_connectTimer;
    CTransportTimer *_partialTimer;
    QPointer<QTcpSocket> _socket;
    QString _host;
    int _port = 0;
    CLanObjectReader _data;
    // Bumped whenever the socket is replaced or the buffer emptied, so that a data
    // handler re-entered through the hub stops reading a buffer that is gone.
    quint64 _generation = 0;
};
