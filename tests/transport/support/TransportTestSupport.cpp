/*
 * Gives the transport tests their common steps: building request messages, reading messages back
 * off a byte stream, making fake models and running the event loop until a condition holds.
 * snapshot builds on request and json, so its payload is compact JSON text like any other made
 * here. The waiting is done on the calling thread, which lets sockets and models there make
 * progress meanwhile.
 */
#include "TransportTestSupport.h"

#include "CLanObjectCodec.h"
#include "CServerMessage.h"
#include "FakeServerModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

std::function<std::unique_ptr<IEngineServerModel>(IEngine *)> FakeModels::factory()
{
    // The function captures this, so the FakeModels must outlive it. The caller owns each model;
    // the pointers in made dangle once their models are destroyed.
    return [this](IEngine *engine) -> std::unique_ptr<IEngineServerModel> {
        auto model = std::make_unique<FakeServerModel>(engine);
        made.append(model.get());
        if (configure)
            configure(*model);
        return model;
    };
}

void takeObjects(QByteArray &data, QList<CMessage> &into, SkippedValues skipped)
{
    for (;;) {
        const auto r = CLanObjectCodec::decode(data);
        const bool stepOver
            = r.status == CLanObjectCodec::Status::Skipped && skipped == SkippedValues::StepOver;
        if (r.status != CLanObjectCodec::Status::Object && !stepOver)
            return;
        // Skipped values lose their bytes too, or the next pass would decode the same value again.
        data.remove(0, r.used);
        if (r.status == CLanObjectCodec::Status::Object)
            into.append(CLanObjectCodec::toMessage(r.object));
    }
}

QString json(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QJsonObject o;
    for (const auto &[key, value] : fields)
        o.insert(key, QJsonValue::fromVariant(value));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

CMessage request(int msgID, const QString &payload, int frameID, int msgType)
{
    return { msgID, msgType, payload, frameID };
}

CMessage snapshot(int gameID, int frameID)
{
    return request(CServerMessage::MSG_GAME_SNAPSHOT,
        json({ { "hid", "h" }, { "userID", 2 }, { "gameID", gameID } }), frameID);
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        // processEvents leaves deleteLater() requests pending, so a condition waiting for an
        // object to go needs them delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
