#pragma once

#include "CMessage.h"
#include "CTransportSink.h"
#include "CTypeMessage.h"

#include <QList>
#include <QTest>

#include <functional>
#include <memory>

class FakeServerModel;
class IEngine;
class IEngineServerModel;

// Collects what an endpoint sends towards the client engine.
struct MessageLog
{
    QList<CMessage> messages;
    std::function<void(const CMessage &)> onMessage;

    CMessageSink sink()
    {
        return [this](const CMessage &m) {
            messages.append(m);
            if (onMessage)
                onMessage(m);
        };
    }
    QList<int> ids() const
    {
        QList<int> out;
        for (const CMessage &m : messages)
            out.append(m.msgID);
        return out;
    }
    int count(int msgID) const
    {
        int n = 0;
        for (const CMessage &m : messages)
            n += m.msgID == msgID ? 1 : 0;
        return n;
    }
};

// Makes fake models and remembers them, newest last.
struct FakeModels
{
    QList<FakeServerModel *> made;
    std::function<void(FakeServerModel &)> configure;
    std::function<std::unique_ptr<IEngineServerModel>(IEngine *)> factory();
};

// Runs the event loop for real sockets until the condition holds; false after a
// generous bound. Returns as soon as the condition holds, never sleeps.
bool waitFor(const std::function<bool()> &condition, int ms = 5000);

// What a test peer does with a whole value on the stream that is no protocol object.
enum class SkippedValues
{
    StepOver,
    Stop
};

// Moves every whole protocol object at the front of data into the list, in order, and
// drops their bytes; stops at bytes that are not whole yet or cannot be read.
void takeObjects(QByteArray &data, QList<CMessage> &into, SkippedValues skipped);

// A JSON request text.
QString json(std::initializer_list<std::pair<QString, QVariant>> fields);

// A request as the client engine posts it, a JSON text unless told otherwise.
CMessage request(
    int msgID, const QString &payload, int frameID = 0, int msgType = CTypeMessage::MSG_TYPE_JSON);
// User 2's game snapshot request for the game.
CMessage snapshot(int gameID, int frameID = 0);
