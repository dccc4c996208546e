/*
 * Listens on loopback as a scripted host that talks to one peer at a time, the newest connection.
 * Incoming bytes are buffered and decoded into a list that outlives each connection, so the counts
 * passed to frames() are totals.
 */
#include "RogueHost.h"

#include "CLanObjectCodec.h"
#include "TransportTestSupport.h"

#include <QCoreApplication>

RogueHost::RogueHost()
{
    _server.listen(QHostAddress::LocalHost);
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        while (_server.hasPendingConnections()) {
            QTcpSocket *s = _server.nextPendingConnection();
            ++_accepted;
            if (_peer)
                _peer->abort();
            _peer = s;
            // Half an object from the previous connection must not be joined to the new one's
            // bytes.
            _data.clear();
        }
    });
}

void RogueHost::pump()
{
    if (_peer)
        _data += _peer->readAll();
    takeObjects(_data, _frames, SkippedValues::Stop);
}

QList<CMessage> RogueHost::frames(int n, int ms)
{
    waitFor(
        [&] {
            pump();
            return _frames.size() >= n;
        },
        ms);
    return _frames;
}

QList<CMessage> RogueHost::framesSoFar()
{
    QCoreApplication::processEvents();
    pump();
    return _frames;
}

void RogueHost::write(const QByteArray &bytes)
{
    if (!_peer)
        return;
    _peer->write(bytes);
    _peer->flush();
}

void RogueHost::reply(int frameID, int msgID, const QString &text)
{
    write(CLanObjectCodec::encode(CMessage{ msgID, 2, text, frameID }));
}

void RogueHost::closePeer()
{
    // Unlike abort(), this lets bytes already written go out before the socket closes.
    if (_peer)
        _peer->disconnectFromHost();
}
