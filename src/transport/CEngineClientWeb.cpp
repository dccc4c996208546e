/*
 * Carries the client engine's requests to the web API one at a time. parseMessage() queues a
 * request, sendFrame() dispatches the head to the web-API model, and the model's answer returns
 * through postMessage(), which takes the head off, passes the reply to the sink and sends the next
 * head. The queue's resend signal also ends in sendFrame(), so an unanswered head goes out again.
 */
#include "CEngineClientWeb.h"

#include "CClientMessage.h"
#include "CClientRequestQueue.h"
#include "CEngineServerModelWebProxy.h"
#include "CServerMessage.h"
#include "CTransportTimer.h"

#include <QJsonDocument>
#include <QJsonObject>

thread_local int CEngineClientWeb::_frameID = 0;

CEngineClientWeb::CEngineClientWeb(CMessageSink sink, QObject *parent)
    : CEngineServerCustom(parent)
    , _sink(CTransportSink::orHub(std::move(sink)))
    , _frames(new CClientRequestQueue(_frameID, this))
{
    auto model = std::make_unique<CEngineServerModelWebProxy>(this);
    _webModel = model.get();
    setModel(std::move(model));
    connect(_frames, &CClientRequestQueue::resendDue, this, &CEngineClientWeb::onWatchdogTimerEvent);
}

CEngineClientWeb::~CEngineClientWeb() = default;

void CEngineClientWeb::parseMessage(const CMessage &message)
{
    switch (message.msgID) {
    case CServerMessage::MSG_CONNECT: {
        _frames->clear();
        const QJsonObject payload = QJsonDocument::fromJson(message.msg.toString().toUtf8()).object();
        // Without a host the value is a null variant, and init() then leaves the address as it
        // was.
        _webModel->init({ { QStringLiteral("urlAPI"), payload.value(QStringLiteral("host")).toVariant() } });
        return;
    }
    case CServerMessage::MSG_DISCONNECT:
        _frames->clear();
        return;
    default:
        if (_frames->prepareFor(message))
            enqueue(message);
        return;
    }
}

void CEngineClientWeb::enqueue(const CMessage &request)
{
    if (_frames->admit(request))
        sendFrame();
}

void CEngineClientWeb::sendFrame()
{
    if (_frames->isEmpty())
        return;
    // Started before the dispatch: the model can answer inside that call, and postMessage() must
    // find the watchdog running to stop it.
    _frames->watchdog().start();
    const CMessage head = _frames->head();
    if (unanswered(dispatch(head))) {
        // A frame no operation takes would stay at the head for ever and hold up every
        // request behind it; it is answered as a failed request instead.
        _webModel->fail(head.frameID);
    }
}

void CEngineClientWeb::postMessage(const CMessage &message)
{
    _frames->watchdog().stop();
    // Taken before the sink runs. If it is 7 and the sink's receiver queues frame 8, that head is
    // left to enqueue() and not sent twice.
    const int newest = _frames->newestFrameID();
    if (_frames->takeHead(message.frameID) && CClientMessage::isReply(message.msgID))
        _sink(CMessage{ message.msgID, message.msgType, message.msg, 0 });
    // The hub may have re-entered parseMessage above; the queue is read afresh.
    if (!_frames->isEmpty() && _frames->headFrameID() <= newest)
        sendFrame();
}

void CEngineClientWeb::onWatchdogTimerEvent()
{
    sendFrame();
}
