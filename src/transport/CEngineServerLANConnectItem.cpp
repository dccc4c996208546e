#include "CEngineServerLANConnectItem.h"

#include "CClientMessage.h"
#include "CLanObjectCodec.h"
#include "CTransportTimer.h"
#include "CTypeMessage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanHost, "kestrum.transport.lanhost", QtWarningMsg)

namespace {
// Counts whole objects and acceptances across the thread's connections.
thread_local quint64 activityCount = 0;
} // namespace

CEngineServerLANConnectItem::CEngineServerLANConnectItem(
    QTcpSocket *socket, const CLocalModelFactoryFunction &factory, QObject *parent)
    : CEngineServerCustom(parent)
    , _socket(socket)
    , _partialTimer(new CTransportTimer(PARTIAL_OBJECT_TIMEOUT_MS, true, this))
    , _quietTimer(new CTransportTimer(QUIET_TIMEOUT_MS, true, this))
    , _idleTimer(new CTransportTimer(IDLE_TIMEOUT_MS, true, this))
{
    socket->setParent(this);
    // The socket's own buffer is held to the limit as well, so a peer that floods the
    // connection costs at most twice the limit before it is closed.
    socket->setReadBufferSize(MAX_RECEIVE_BUFFER);
    if (factory)
        setModel(factory(this));
    connect(socket, &QTcpSocket::readyRead, this, &CEngineServerLANConnectItem::onClientSocketProgressEvent);
    connect(socket, &QTcpSocket::disconnected, this, &CEngineServerLANConnectItem::onClientSocketCloseEvent);
    // Input/output errors need no action: the connection ends when the socket closes.
    connect(_partialTimer, &CTransportTimer::timeout, this, [this] {
        qCDebug(lcLanHost) << "partial object left unfinished; closing";
        close();
    });
    connect(_idleTimer, &CTransportTimer::timeout, this, [this] {
        qCDebug(lcLanHost) << "no object for ten minutes; closing";
        close();
    });
    markActive();
}

void CEngineServerLANConnectItem::markActive()
{
    _lastActivity = ++activityCount;
    _quietTimer->restart();
    _idleTimer->restart();
}

bool CEngineServerLANConnectItem::isQuiet() const
{
    return !_closed && !_quietTimer->isActive();
}

CEngineServerLANConnectItem::~CEngineServerLANConnectItem()
{
    if (_socket)
        _socket->disconnect(this);
}

void CEngineServerLANConnectItem::postMessage(const CMessage &message)
{
    if (_closed || !_socket || _socket->state() != QAbstractSocket::ConnectedState)
        return;
    _socket->write(CLanObjectCodec::encode(message));
    _socket->flush();
    if (_socket->bytesToWrite() > _maxUnread) {
        qCDebug(lcLanHost) << "peer leaves too much unread; closing";
        close();
    }
}

void CEngineServerLANConnectItem::onClientSocketProgressEvent()
{
    if (_closed || !_socket || _socket->bytesAvailable() <= 0)
        return;
    // One byte past the limit is enough to know it is broken; the rest is never taken in.
    receive(_socket->read(MAX_RECEIVE_BUFFER - _data.pendingBytes() + 1));
}

void CEngineServerLANConnectItem::receive(const QByteArray &bytes)
{
    if (_closed)
        return;
    _data.append(bytes);
    if (_data.pendingBytes() > MAX_RECEIVE_BUFFER) {
        qCDebug(lcLanHost) << "receive buffer over its limit; closing";
        close();
        return;
    }
    // Every whole object of the arrival is handled now: an object left for the next
    // arrival would be answered late, and the client would send its head again.
    while (!_closed) {
        const CLanObjectCodec::Result r = _data.next();
        if (r.status == CLanObjectCodec::Status::Incomplete)
            break;
        if (r.status == CLanObjectCodec::Status::Invalid) {
            // Bytes that are not an object can never be read past.
            qCDebug(lcLanHost) << "undecodable bytes; closing";
            close();
            return;
        }
        markActive();
        if (r.status == CLanObjectCodec::Status::Object) {
            const CMessage request = CLanObjectCodec::toMessage(r.object);
            // A request that no operation takes is still answered (a server error for its
            // frame), so the peer's queue moves on.
            if (unanswered(dispatch(request)))
                refuse(request.frameID);
        } else if (r.skippedFrameID != 0) {
            refuse(r.skippedFrameID);
        }
    }
    if (_closed)
        return;
    if (_data.isEmpty())
        _partialTimer->stop();
    else
        _partialTimer->start(); // a running timer keeps counting from the object's first bytes
}

void CEngineServerLANConnectItem::refuse(int frameID)
{
    // A request no operation takes would otherwise stay at the head of the peer's queue,
    // sent again every 10 s and holding up every request behind it.
    postMessage(CMessage{
        CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON, serverErrorReply(), frameID });
}

void CEngineServerLANConnectItem::close()
{
    if (_closed)
        return;
    if (_socket) {
        _socket->disconnect(this);
        _socket->abort();
    }
    onClientSocketCloseEvent();
}

void CEngineServerLANConnectItem::onClientSocketCloseEvent()
{
    if (_closed)
        return;
    _closed = true;
    if (_socket)
        _socket->disconnect(this);
    _partialTimer->stop();
    _quietTimer->stop();
    _idleTimer->stop();
    _data.clear();
    emit closed(this);
}
