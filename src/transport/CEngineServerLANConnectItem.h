#pragma once

#include "CEngineServerCustom.h"
#include "CLanObjectReader.h"
#include "CLocalModelFactory.h"
#include "TransportTimings.h"

#include <QByteArray>
#include <QPointer>
#include <QTcpSocket>

class CTransportTimer;

// One accepted LAN connection with a local game server of its own. It reads request
// objects from its socket, dispatches each, and writes every reply back as an object
// carrying the request's frame identifier.
class CEngineServerLANConnectItem : public CEngineServerCustom
{
    Q_OBJECT
public:
    // A peer is disconnected when its undecoded bytes pass this size,
    static constexpr qsizetype MAX_RECEIVE_BUFFER = 1024 * 1024;
    // when it leaves this much of our replies unread,
    static constexpr qint64 MAX_UNREAD = 8 * 1024 * 1024;
    // or when it leaves an object unfinished this long.
    static constexpr int PARTIAL_OBJECT_TIMEOUT_MS = TransportTimings::LAN_PARTIAL_OBJECT_TIMEOUT_MS;
    // A connection that has sent no whole object this long gives way to a new one when
    // the host is full,
    static constexpr int QUIET_TIMEOUT_MS = TransportTimings::LAN_QUIET_TIMEOUT_MS;
    // and one that has sent none this long is closed in any case.
    static constexpr int IDLE_TIMEOUT_MS = TransportTimings::LAN_IDLE_TIMEOUT_MS;

    // Takes ownership of the socket.
    CEngineServerLANConnectItem(
        QTcpSocket *socket, const CLocalModelFactoryFunction &factory, QObject *parent = nullptr);
    ~CEngineServerLANConnectItem() override;

    void postMessage(const CMessage &message) override;
    // Takes one arrival of the socket's bytes: every whole object in the receive buffer is
    // dispatched or refused, and the connection closes on a buffer over its limit or on
    // bytes that are not an object. Bytes that come after the close are dropped.
    void receive(const QByteArray &bytes);

    bool isOpen() const { return !_closed; }
    qsizetype pendingBytes() const { return _data.pendingBytes(); }
    // Work spent reading the stream so far (bytes walked and decoded).
    qint64 readWork() const { return _data.work(); }
    // No whole object for QUIET_TIMEOUT_MS: the connection may give way to a new one.
    bool isQuiet() const;
    // Orders connections by the time of their last whole object (or acceptance): the
    // lower, the longer ago.
    quint64 lastActivity() const { return _lastActivity; }
    // Tests lower the unread limit to reach it with little data.
    void setMaxUnread(qint64 bytes) { _maxUnread = bytes; }

    // Closes the connection from this side; raises closed() once.
    void close();

signals:
    // The socket has closed; the owner drops the connection.
    void closed(CEngineServerLANConnectItem *item);

private slots:
    void onClientSocketProgressEvent();
    void onClientSocketCloseEvent();

private:
    // Answers a request that no operation takes with a server error for its frame.
    void refuse(int frameID);
    // A whole object arrived: the quiet and idle counts start over.
    void markActive();

    QPointer<QTcpSocket> _socket;
    CLanObjectReader _data;
    CTransportTimer *_partialTimer;
    CTransportTimer *_quietTimer;
    CTransportTimer *_idleTimer;
    quint64 _lastActivity = 0;
    qint64 _maxUnread = MAX_UNREAD;
    bool _closed = false;
};
