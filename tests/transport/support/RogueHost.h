#pragma once

#include "CMessage.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A LAN host under the test's control: records the frames it receives and writes
// whatever bytes the test gives it, well-formed or not.
class RogueHost
{
public:
    RogueHost();
    quint16 port() const { return _server.serverPort(); }
    bool hasPeer() const { return _peer && _peer->state() == QAbstractSocket::ConnectedState; }
    // Waits until n frames have arrived in all.
    QList<CMessage> frames(int n, int ms = 5000);
    QList<CMessage> framesSoFar();
    void write(const QByteArray &bytes);
    void reply(int frameID, int msgID = 10019, const QString &text = QStringLiteral("{\"result\":\"x\"}"));
    void closePeer();
    int accepted() const { return _accepted; }

private:
    void pump();
    QTcpServer _server;
    QPointer<QTcpSocket> _peer;
    QByteArray _data;
    QList<CMessage> _frames;
    int _accepted = 0;
};
