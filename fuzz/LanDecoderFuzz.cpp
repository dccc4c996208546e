// The LAN reading rule under arbitrary bytes: the stream is cut into arrivals, each
// appended to a receive buffer of at most 1 MiB, and every whole object is decoded and
// dispatched, as a LAN connection does. Decoded objects must survive a round trip.
#include "CEngineServerCustom.h"
#include "CEngineServerLANConnectItem.h"
#include "CLanObjectCodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

// A server that takes every call and answers nothing.
class NullModel : public IEngineServerModel
{
public:
#define NULL_OP(name) \
    void name(const QVariantMap &data) override { calls += data.size(); }
    NULL_OP(init)
    NULL_OP(doCheckAuth)
    NULL_OP(doRegistry)
    NULL_OP(doSignUp)
    NULL_OP(doLogout)
    NULL_OP(doSaveProfile)
    NULL_OP(doDeleteProfile)
    NULL_OP(doRemunerate)
    NULL_OP(doGetGameSnapshot)
    NULL_OP(doGetListInvitingGames)
    NULL_OP(doGetListAvailableGames)
    NULL_OP(doCreateGame)
    NULL_OP(doRemoveGame)
    NULL_OP(doInvitePlayer)
    NULL_OP(doRemovePlayer)
    NULL_OP(doLeftGame)
    NULL_OP(doGetListMyPlayingGames)
    NULL_OP(doJoinGame)
    NULL_OP(doStartGame)
    NULL_OP(doRequestCardsDistribution)
    NULL_OP(doRequestCard)
    NULL_OP(doCall)
    NULL_OP(doSetSuit)
    NULL_OP(doRequestCallNPC)
    NULL_OP(doRequestSuitNPC)
    NULL_OP(doGetRatingList)
    NULL_OP(doResetTrigger)
    NULL_OP(getCostGames)
    NULL_OP(doGetListSavedGames)
    NULL_OP(doRestoreGame)
    NULL_OP(doAddMessage)
    NULL_OP(doGetMessages)
#undef NULL_OP
    qsizetype calls = 0;
};

class FuzzEndpoint : public CEngineServerCustom
{
public:
    FuzzEndpoint() { setModel(std::make_unique<NullModel>()); }
    void postMessage(const CMessage &message) override { answers += message.frameID != 0 ? 1 : 0; }
    // As a LAN connection does: a request no operation takes is refused for its frame.
    void run(const CMessage &message)
    {
        if (unanswered(dispatch(message)))
            refuse(message.frameID);
    }
    void refuse(int frameID) { postMessage(CMessage{ 10001, 2, serverErrorReply(), frameID }); }
    qsizetype answers = 0;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the arrival size, so that objects are split at every offset.
    const size_t chunk = size_t(data[0] % 64) + 1;
    ++data;
    --size;

    static FuzzEndpoint endpoint;
    QByteArray buffer;
    for (size_t offset = 0; offset < size; offset += chunk) {
        buffer.append(reinterpret_cast<const char *>(data + offset), qsizetype(std::min(chunk, size - offset)));
        if (buffer.size() > CEngineServerLANConnectItem::MAX_RECEIVE_BUFFER)
            return 0;
        for (;;) {
            const CLanObjectCodec::Result r = CLanObjectCodec::decode(buffer);
            if (r.status == CLanObjectCodec::Status::Incomplete)
                break;
            if (r.status == CLanObjectCodec::Status::Invalid)
                return 0;
            if (r.used <= 0 || r.used > buffer.size())
                std::abort(); // a decoder that consumes nothing would loop for ever
            buffer.remove(0, r.used);
            if (r.status == CLanObjectCodec::Status::Object) {
                const CMessage message = CLanObjectCodec::toMessage(r.object);
                checkRoundTrip(message);
                endpoint.run(message);
            } else if (r.skippedFrameID != 0) {
                endpoint.refuse(r.skippedFrameID);
            }
        }
    }
    return 0;
}
