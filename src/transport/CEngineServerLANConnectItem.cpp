#include "CEngineServerLANConnectItem.h"

#include "CClientMessage.h"
#include "CLanObjectCodec.h"
#include "CTransportTimer.h"
#include "CTypeMessage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanHost, "kestrum.transport.lanhost", QtWarningMsg)

CEngineServerLANConnectItem::CEngineServerLANConnectItem(QTcpSocket *socket,
                                                         const CLocalModelFactoryFunction &factory,
                                                         QObject *parent)
    : CEngineServerCustom(parent),
      _socket(socket),
      _partialTimer(new CTransportTimer(PARTIAL_OBJECT_TIMEOUT_MS, true, this))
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
    receive(_socket->read(MAX_RECEIVE_BUFFER - _data.size() + 1));
}

void CEngineServerLANConnectItem::receive(const QByteArray &bytes)
{
    if (_closed)
        return;
    _data += bytes;
    if (_data.size() > MAX_RECEIVE_BUFFER) {
        qCDebug(lcLanHost) << "receive buffer over its limit; closing";
        close();
        return;
    }
    // Every whole object of the arrival is handled now: an object left for the next
    // arrival would be answered late, and the client would send its head again.
    while (!_closed && !_data.isEmpty()) {
        const CLanObjectCodec::Result r = CLanObjectCodec::decode(_data);
        if (r.status == CLanObjectCodec::Status::Incomplete)
            break;
        if (r.status == CLanObjectCodec::Status::Invalid) {
            // Bytes that are not an object can never be read past.
            qCDebug(lcLanHost) << "undecodable bytes; closing";
            close();
            return;
        }
        _data.remove(0, r.used);
        if (r.status == CLanObjectCodec::Status::Object) {
            const CMessage request = CLanObjectCodec::toMessage(r.object);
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
    _data.clear();
    emit closed(this);
}
