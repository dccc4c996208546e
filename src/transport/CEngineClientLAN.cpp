#include "CEngineClientLAN.h"

#include "CClientMessage.h"
#include "CClientRequestQueue.h"
#include "CEngineError.h"
#include "CJsonWriter.h"
#include "CLanObjectCodec.h"
#include "CServerMessage.h"
#include "CStringUtils.h"
#include "CTransportTimer.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

thread_local int CEngineClientLAN::_frameID = 0;

namespace {

// The failures of reaching the host at all count as "server unavailable".
bool isUnavailable(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::UnfinishedSocketOperationError:
        return true;
    default:
        return false;
    }
}

} // namespace

CEngineClientLAN::CEngineClientLAN(CMessageSink sink, QObject *parent)
    : CEngineServerCustom(parent)
    , _sink(CTransportSink::orHub(std::move(sink)))
    , _frames(new CClientRequestQueue(_frameID, this))
    , _connectTimer(new CTransportTimer(CONNECT_TIMEOUT_MS, true, this))
    , _partialTimer(new CTransportTimer(PARTIAL_OBJECT_TIMEOUT_MS, true, this))
{
    QObject::connect(_frames, &CClientRequestQueue::resendDue, this, &CEngineClientLAN::onWatchdogTimerEvent);
    QObject::connect(_connectTimer, &CTransportTimer::timeout, this, &CEngineClientLAN::onConnectTimeout);
    QObject::connect(_partialTimer, &CTransportTimer::timeout, this,
        [this] { dropConnection(QStringLiteral("The host left a reply unfinished.")); });
    replaceSocket();
}

CEngineClientLAN::~CEngineClientLAN()
{
    if (_socket)
        _socket->disconnect(this);
}

void CEngineClientLAN::parseMessage(const CMessage &message)
{
    switch (message.msgID) {
    case CServerMessage::MSG_CONNECT: {
        const QJsonObject payload = QJsonDocument::fromJson(message.msg.toString().toUtf8()).object();
        _host = CStringUtils::trim(payload.value(QStringLiteral("host")).toString());
        _port = portValue(payload.value(QStringLiteral("port"))).value_or(0);
        connect();
        return;
    }
    case CServerMessage::MSG_DISCONNECT:
        if (!_socket)
            return;
        _host.clear();
        _port = 0;
        _frames->watchdog().stop();
        _connectTimer->stop();
        _partialTimer->stop();
        if (_socket->state() != QAbstractSocket::UnconnectedState)
            replaceSocket();
        _data.clear();
        ++_generation;
        _frames->clear();
        return;
    default:
        if (_frames->prepareFor(message))
            enqueue(message);
        return;
    }
}

void CEngineClientLAN::postMessage(const CMessage &message)
{
    _sink(CMessage{ message.msgID, message.msgType, message.msg, 0 });
}

void CEngineClientLAN::enqueue(const CMessage &request)
{
    // A client left without a socket object accepts no requests.
    if (_socket && _frames->admit(request))
        sendFrame();
}

void CEngineClientLAN::connect()
{
    if (!_socket || _host.isEmpty() || _port < 1 || _port > 65535)
        return;
    if (_socket->state() != QAbstractSocket::UnconnectedState)
        replaceSocket();
    _connectTimer->restart();
    _socket->connectToHost(_host, quint16(_port));
}

void CEngineClientLAN::sendFrame()
{
    if (_frames->isEmpty())
        return;
    _frames->watchdog().start();
    if (isConnected())
        writeHead();
    else
        connect();
}

void CEngineClientLAN::writeHead()
{
    // A failed write leaves the frame at the head; the resend timer tries again.
    _socket->write(CLanObjectCodec::encode(_frames->head()));
    _socket->flush();
}

void CEngineClientLAN::replaceSocket()
{
    if (_socket) {
        // The old socket's notices must not empty the queue: it stays for the new one.
        _socket->disconnect(this);
        _socket->abort();
        _socket->deleteLater();
    }
    ++_generation;
    _data.clear();
    _partialTimer->stop();
    _socket = new QTcpSocket(this);
    _socket->setReadBufferSize(MAX_RECEIVE_BUFFER);
    QObject::connect(_socket, &QTcpSocket::connected, this, &CEngineClientLAN::onClientSocketConnectEvent);
    QObject::connect(_socket, &QTcpSocket::disconnected, this, &CEngineClientLAN::onClientSocketCloseEvent);
    QObject::connect(
        _socket, &QTcpSocket::errorOccurred, this, &CEngineClientLAN::onClientSocketIOErrorEvent);
    QObject::connect(_socket, &QTcpSocket::readyRead, this, &CEngineClientLAN::onClientSocketDataEvent);
}

void CEngineClientLAN::onClientSocketConnectEvent()
{
    _connectTimer->stop();
    _frames->watchdog().stop();
    if (_frames->isEmpty())
        return;
    _frames->watchdog().start();
    writeHead();
}

void CEngineClientLAN::onClientSocketCloseEvent()
{
    // The host went away: the replies of the queued frames will never come.
    const bool waiting = !_frames->isEmpty();
    _frames->clear();
    _frames->watchdog().stop();
    _partialTimer->stop();
    _data.clear();
    ++_generation;
    // A fresh socket: the next request connects again (host and port are kept).
    replaceSocket();
    if (waiting)
        reportFailure(
            CEngineError::ERROR_SERVER_UNAVAILABLE, QStringLiteral("The host closed the connection."));
}

void CEngineClientLAN::dropConnection(const QString &reason)
{
    if (!_socket || _socket->state() == QAbstractSocket::UnconnectedState)
        return;
    _socket->disconnect(this);
    _socket->abort();
    Q_UNUSED(reason);
    onClientSocketCloseEvent();
}

void CEngineClientLAN::onClientSocketIOErrorEvent(QAbstractSocket::SocketError error)
{
    // A closing host is reported by the close handler, once.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    _connectTimer->stop();
    const QString text = _socket ? _socket->errorString() : QString();
    reportFailure(
        isUnavailable(error) ? CEngineError::ERROR_SERVER_UNAVAILABLE : CEngineError::ERROR_SERVER, text);
}

void CEngineClientLAN::onConnectTimeout()
{
    if (!_socket || _socket->state() == QAbstractSocket::ConnectedState)
        return;
    // Abandon the attempt; the queue stays and the resend timer tries again.
    replaceSocket();
    reportFailure(CEngineError::ERROR_SERVER_UNAVAILABLE, QStringLiteral("Connection timed out."));
}

void CEngineClientLAN::reportFailure(int errorID, const QString &text)
{
    const QString json = CJsonWriter().add("errorMsg", text).add("errorID", errorID).text();
    postMessage(CMessage{ CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON, json, 0 });
}

void CEngineClientLAN::onClientSocketDataEvent()
{
    if (!_socket || _socket->bytesAvailable() <= 0)
        return;
    const quint64 generation = _generation;
    _frames->watchdog().stop();
    // One byte past the limit is enough to know it is broken; the rest is never taken in.
    _data.append(_socket->read(MAX_RECEIVE_BUFFER - _data.pendingBytes() + 1));
    if (_data.pendingBytes() > MAX_RECEIVE_BUFFER) {
        dropConnection(QStringLiteral("The host sent too much."));
        return;
    }
    // The reader resumes the reply at its head where the last arrival left it.
    while (generation == _generation) {
        const CLanObjectCodec::Result r = _data.next();
        if (r.status == CLanObjectCodec::Status::Incomplete)
            break;
        if (r.status == CLanObjectCodec::Status::Invalid) {
            dropConnection(QStringLiteral("The host sent bytes that are not an object."));
            return;
        }
        const int newest = _frames->newestFrameID();
        _frames->watchdog().stop();
        if (r.status == CLanObjectCodec::Status::Object)
            handleReply(CLanObjectCodec::toMessage(r.object));
        // The reply's handler may have replaced the socket or emptied the buffer.
        if (generation != _generation)
            return;
        // A head that waited behind the matched reply goes out now; after an answer that
        // matched nothing, the head still in flight is sent again.
        if (!_frames->isEmpty() && _frames->headFrameID() <= newest)
            sendFrame();
    }
    if (generation != _generation)
        return;
    if (_data.isEmpty())
        _partialTimer->stop();
    else
        _partialTimer->start();
}

void CEngineClientLAN::handleReply(const CMessage &reply)
{
    if (!_frames->takeHead(reply.frameID))
        return;
    if (CClientMessage::isReply(reply.msgID)) {
        postMessage(reply);
        return;
    }
    // Only reply ids reach the client engine; the frame is answered as a server error.
    reportFailure(CEngineError::ERROR_SERVER, QStringLiteral("L_SERVER_ERROR"));
}

void CEngineClientLAN::onWatchdogTimerEvent()
{
    // On a live connection the head is written again; without one, connecting starts.
    sendFrame();
}
