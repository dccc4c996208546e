#pragma once

#include "CMessage.h"
#include "CReplyText.h"
#include "IEngine.h"

#include <QList>

// An engine that keeps every message a server model posts, so a test can read the
// replies in order.
class CCapturingEngine : public IEngine
{
public:
    void parseMessage(const CMessage &message) override { _parsed.append(message); }
    void postMessage(const CMessage &message) override { _posted.append(message); }

    const QList<CMessage> &messages() const { return _posted; }
    int count() const { return int(_posted.size()); }
    bool isEmpty() const { return _posted.isEmpty(); }
    const CMessage &last() const { return _posted.last(); }
    CReplyText lastReply() const { return CReplyText::read(_posted.last().msg); }
    // Removes and returns the oldest posted message (a default message when none).
    CMessage take() { return _posted.isEmpty() ? CMessage{} : _posted.takeFirst(); }
    void clear() { _posted.clear(); }

private:
    QList<CMessage> _posted;
    QList<CMessage> _parsed;
};
