// A LAN connection under arbitrary bytes: the stream is cut into arrivals and fed to a
// real connection item, which keeps its receive buffer, decodes and dispatches every whole
// object and refuses the rest, as it does behind a socket. Its socket never connects, so
// the replies go nowhere. Over the stream as one buffer, every decoded item must consume
// bytes and every decoded object must survive a round trip.
#include "CEngineServerLANConnectItem.h"
#include "CEngineServerModelRouted.h"
#include "CLanObjectCodec.h"
#include "CManualClock.h"

#include <QByteArray>
#include <QTcpSocket>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// A server that takes every call and answers nothing.
class NullModel : public CEngineServerModelRouted
{
public:
    NullModel()
        : CEngineServerModelRouted(nullptr)
    {
    }

protected:
    void perform(const CServerOperationTable::Operation &, const QVariantMap &) override { }
};

void checkRoundTrip(const CMessage &message)
{
    const QByteArray again = CLanObjectCodec::encode(message);
    const CLanObjectCodec::Result r = CLanObjectCodec::decode(again);
    const CMessage back = CLanObjectCodec::toMessage(r.object);
    if (r.status != CLanObjectCodec::Status::Object || r.used != again.size() || back.msgID != message.msgID
        || back.msgType != message.msgType || back.frameID != message.frameID
        || back.msg.toString() != message.msg.toString() || back.msg.isNull() != message.msg.isNull())
        std::abort();
}

// The codec's own promises, item by item over the whole stream.
void checkCodec(QByteArray rest)
{
    while (!rest.isEmpty()) {
        const CLanObjectCodec::Result r = CLanObjectCodec::decode(rest);
        if (r.status == CLanObjectCodec::Status::Incomplete || r.status == CLanObjectCodec::Status::Invalid)
            return;
        if (r.used <= 0 || r.used > rest.size())
            std::abort(); // a decoder that consumes nothing would loop for ever
        if (r.status == CLanObjectCodec::Status::Object)
            checkRoundTrip(CLanObjectCodec::toMessage(r.object));
        rest.remove(0, r.used);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the arrival size, so that objects are split at every offset.
    const qsizetype chunk = qsizetype(data[0] % 64) + 1;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // The partial-object timeout runs on virtual time: no event loop is needed.
    static CManualClock clock;
    CEngineServerLANConnectItem item(new QTcpSocket,
        [](IEngine *) -> std::unique_ptr<IEngineServerModel> { return std::make_unique<NullModel>(); });
    for (qsizetype offset = 0; offset < stream.size() && item.isOpen(); offset += chunk)
        item.receive(stream.mid(offset, chunk));

    checkCodec(stream);
    return 0;
}
