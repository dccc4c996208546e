#pragma once

#include "CMessage.h"

#include <QByteArray>
#include <QVariantMap>

// The object encoding of the LAN protocol: one CBOR map of text keys to int32, text or
// null values. A CBOR item carries its own length, so objects follow each other on the
// stream with no prefix or delimiter, and the decoder can tell "not whole yet" from
// "not an object".
class CLanObjectCodec
{
public:
    CLanObjectCodec() = delete;

    enum class Status
    {
        Object, // a whole protocol object; `used` bytes belong to it
        Incomplete, // the bytes do not yet hold a whole item: wait for more
        Skipped, // a whole, well-formed item that is not a protocol object: drop `used` bytes
        Invalid // bytes that are not CBOR: the stream cannot be read on
    };

    struct Result
    {
        Status status = Status::Incomplete;
        QVariantMap object; // int, QString or null values
        qsizetype used = 0;
        // A skipped map's one int32 frameID, so that the peer can be told its request
        // was refused; 0 when it had none.
        int skippedFrameID = 0;
    };

    // Values nested deeper than this inside a skipped item make the bytes Invalid.
    static constexpr int MAX_NESTING = 16;

    // {frameID, msgID, msgType, msg}: msg goes as text, or null when the message has none.
    static QByteArray encode(const CMessage &message);
    // Decodes the first item at the start of the buffer; the buffer is not changed.
    static Result decode(const QByteArray &buffer);
    // The message fields of a decoded object; a missing or mistyped field gives 0 / null.
    static CMessage toMessage(const QVariantMap &object);
};
