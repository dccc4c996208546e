/*
 * Holds the waiting requests in order and numbers them from a counter the owner lends by
 * reference. A request enters through admit() or append(), and leaves when takeHead() is given its
 * number or the queue is cleared. The watchdog only signals; resending is left to the owner.
 */
#include "CClientRequestQueue.h"

#include "CServerMessage.h"
#include "CTransportTimer.h"

CClientRequestQueue::CClientRequestQueue(int &counter, QObject *parent)
    : QObject(parent)
    , _counter(counter)
    , _watchdog(new CTransportTimer(RESEND_INTERVAL_MS, false, this))
{
    connect(_watchdog, &CTransportTimer::timeout, this, [this] {
        if (_frames.isEmpty())
            _watchdog->stop();
        else
            emit resendDue();
    });
}

bool CClientRequestQueue::contains(const CMessage &request) const
{
    const QString text = request.msg.toString();
    for (const CMessage &frame : _frames) {
        // The frame number is left out, since a request has no queue number before append().
        if (frame.msgID == request.msgID && frame.msgType == request.msgType && frame.msg.toString() == text)
            return true;
    }
    return false;
}

CMessage CClientRequestQueue::append(const CMessage &request)
{
    // Clearing the queue does not reset the counter: after frame 7 the next is 8, so a late reply
    // to a cleared frame matches no newer one.
    CMessage frame{ request.msgID, request.msgType, request.msg, ++_counter };
    _frames.append(frame);
    return frame;
}

bool CClientRequestQueue::admit(const CMessage &request)
{
    if (contains(request) || isFull())
        return false;
    append(request);
    return size() == 1;
}

bool CClientRequestQueue::prepareFor(const CMessage &message)
{
    switch (message.msgID) {
    case CServerMessage::MSG_ENGINE_CLEANUP:
        clear();
        return false;
    case CServerMessage::MSG_LEFT_GAME:
        clear();
        return true;
    default:
        return true;
    }
}

int CClientRequestQueue::newestFrameID() const
{
    return _frames.isEmpty() ? _counter : _frames.last().frameID;
}

bool CClientRequestQueue::takeHead(int frameID)
{
    // Only the head can be answered; a reply with any other number leaves the queue as it was.
    if (_frames.isEmpty() || _frames.first().frameID != frameID)
        return false;
    _frames.removeFirst();
    return true;
}
