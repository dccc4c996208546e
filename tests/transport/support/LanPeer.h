#pragma once

#include "CLanObjectCodec.h"
#include "CMessage.h"

#include <QList>
#include <QTcpSocket>

// A bare LAN peer over a real socket: writes raw bytes or objects, decodes what comes.
class LanPeer
{
public:
    explicit LanPeer(quint16 port);
    ~LanPeer();

    bool isConnected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    bool waitClosed(int ms = 5000);
    void write(const QByteArray &bytes);
    void send(const CMessage &frame) { write(CLanObjectCodec::encode(frame)); }
    // Waits until at least n objects have arrived in all; returns every one so far.
    QList<CMessage> receive(int n, int ms = 5000);
    QTcpSocket &socket() { return _socket; }

private:
    QTcpSocket _socket;
    QByteArray _data;
    QList<CMessage> _received;
    void pump();
};
