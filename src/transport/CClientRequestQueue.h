#pragma once

#include "CMessage.h"
#include "TransportTimings.h"

#include <QList>
#include <QObject>

class CTransportTimer;

// The request queue of the LAN and web clients. Requests leave one at a time, in the
// order they came: the game server accepts a move only after the trigger reset sent
// just before it. The head is the frame in flight; the resend timer sends it again every
// 10 s while it stays unanswered, and keeps its phase when started again.
class CClientRequestQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_FRAMES = 100;
    static constexpr int RESEND_INTERVAL_MS = TransportTimings::RESEND_INTERVAL_MS;

    // counter: the client class's own frame counter; each new frame takes the next value.
    explicit CClientRequestQueue(int &counter, QObject *parent = nullptr);

    // findFrame: a queued frame (the head in flight included) with the same id, payload
    // kind and payload text.
    bool contains(const CMessage &request) const;
    bool isFull() const { return _frames.size() >= MAX_FRAMES; }
    bool isEmpty() const { return _frames.isEmpty(); }
    int size() const { return int(_frames.size()); }

    // Gives the request a fresh frame identifier and appends it; returns the frame.
    CMessage append(const CMessage &request);
    // Queues a request the way both clients do: one equal to a queued frame, or one past
    // the limit, is dropped without a reply; any other is appended. True when it is now the
    // only frame, which the client sends at once (the others wait for the head's answer).
    bool admit(const CMessage &request);
    // The queue's side of the two messages both clients handle alike, read before a
    // message is queued: a cleanup empties the queue and is not queued itself; leaving a
    // game empties it, so that nothing queued before the leave is sent after it, and the
    // leave is then queued. False when the message is not to be queued.
    bool prepareFor(const CMessage &message);
    // A copy: a handler may change the queue while the frame is being sent.
    CMessage head() const { return _frames.isEmpty() ? CMessage() : _frames.first(); }
    int headFrameID() const { return _frames.isEmpty() ? 0 : _frames.first().frameID; }
    // N of the reply rule: the newest frame's identifier, or the counter when empty.
    int newestFrameID() const;
    // Removes the head when it carries that frame identifier.
    bool takeHead(int frameID);
    void clear() { _frames.clear(); }

    CTransportTimer &watchdog() { return *_watchdog; }

signals:
    // The resend timer fired with a frame still waiting.
    void resendDue();

private:
    int &_counter;
    QList<CMessage> _frames;
    CTransportTimer *_watchdog;
};
