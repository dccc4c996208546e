/*
 * Plays one end of a loopback TCP connection, gathering incoming bytes into decoded objects that
 * accumulate over the peer's lifetime.
 */
#include "LanPeer.h"

#include "TransportTestSupport.h"

LanPeer::LanPeer(quint16 port)
{
    _socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    _socket.waitForConnected(5000);
}

LanPeer::~LanPeer()
{
    _socket.abort();
}

bool LanPeer::waitClosed(int ms)
{
    return waitFor([this] { return _socket.state() == QAbstractSocket::UnconnectedState; }, ms);
}

void LanPeer::write(const QByteArray &bytes)
{
    _socket.write(bytes);
    _socket.flush();
}

void LanPeer::pump()
{
    // TCP may split an object across reads, so bytes are appended to what earlier reads left over.
    _data += _socket.readAll();
    takeObjects(_data, _received, SkippedValues::StepOver);
}

QList<CMessage> LanPeer::receive(int n, int ms)
{
    waitFor(
        [&] {
            pump();
            return _received.size() >= n;
        },
        ms);
    pump();
    return _received;
}
