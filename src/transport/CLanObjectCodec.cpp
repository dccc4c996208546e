/*
 * Writes a message as one CBOR map and reads the first item of a byte buffer back into a map of
 * values. Decoding goes on past a value it cannot use, because only the end of the item tells the
 * caller how many bytes to drop. A read error stops the walk, and the reader's last error then
 * decides between waiting and giving up. No state is kept between calls, so after Incomplete the
 * caller must pass the same bytes again with more added.
 */
#include "CLanObjectCodec.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>

#include <limits>

namespace {

// Reads a whole text string (possibly in chunks); false on an error or a short buffer.
bool readText(QCborStreamReader &reader, QString &out)
{
    out.clear();
    // A text may come in chunks, so the loop runs until EndOfString. Reaching that also moves the
    // reader on to the next element, so callers must not call next() after it.
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        out += chunk.data;
        chunk = reader.readString();
    }
    return chunk.status == QCborStreamReader::EndOfString;
}

// Call only after a read has failed: running out of bytes can be cured by more of them, any other
// error cannot.
CLanObjectCodec::Status failure(QCborStreamReader &reader)
{
    return reader.lastError() == QCborError::EndOfFile ? CLanObjectCodec::Status::Incomplete
                                                       : CLanObjectCodec::Status::Invalid;
}

// Reads one map value into `value`; sets `conforming` false for a value of another
// kind, which is skipped whole. False on a read error.
bool readValue(QCborStreamReader &reader, QVariant &value, bool &conforming)
{
    if (reader.isInteger()) {
        // Compare magnitudes as unsigned: CBOR integers reach 2^64 either way.
        if (reader.isUnsignedInteger()) {
            const quint64 n = reader.toUnsignedInteger();
            if (n > quint64(std::numeric_limits<int>::max()))
                conforming = false;
            else
                value = int(n);
        } else {
            // The magnitude limit is one higher than for positive numbers: -2147483648 has
            // magnitude 2147483648 and still fits an int, while -2147483649 does not. Negating as
            // qint64 keeps that lowest value from overflowing.
            const quint64 magnitude = quint64(reader.toNegativeInteger());
            if (magnitude > quint64(std::numeric_limits<int>::max()) + 1)
                conforming = false;
            else
                value = int(-qint64(magnitude));
        }
        return reader.next();
    }
    if (reader.isString()) {
        QString text;
        if (!readText(reader, text))
            return false;
        value = text;
        return true;
    }
    if (reader.isNull()) {
        value = QVariant();
        return reader.next();
    }
    conforming = false;
    return reader.next(CLanObjectCodec::MAX_NESTING);
}

// Integer types not listed here go as text: a qint64 5 is written as "5", which the peer's decoder
// reads as a string.
void writeValue(QCborStreamWriter &writer, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        writer.append(nullptr);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
        writer.append(qint64(value.toInt()));
        return;
    default:
        writer.append(value.toString());
        return;
    }
}

} // namespace

QByteArray CLanObjectCodec::encode(const CMessage &message)
{
    QByteArray bytes;
    QCborStreamWriter writer(&bytes);
    // The map's length is written up front, so exactly four key and value pairs must follow before
    // endMap().
    writer.startMap(4);
    writer.append(QLatin1String("frameID"));
    writer.append(qint64(message.frameID));
    writer.append(QLatin1String("msgID"));
    writer.append(qint64(message.msgID));
    writer.append(QLatin1String("msgType"));
    writer.append(qint64(message.msgType));
    writer.append(QLatin1String("msg"));
    writeValue(writer, message.msg);
    writer.endMap();
    return bytes;
}

CLanObjectCodec::Result CLanObjectCodec::decode(const QByteArray &buffer)
{
    Result result;
    if (buffer.isEmpty())
        return result;
    QCborStreamReader reader(buffer);
    if (reader.lastError() != QCborError::NoError) {
        result.status = failure(reader);
        return result;
    }
    if (!reader.isMap()) {
        if (!reader.next(MAX_NESTING)) {
            result.status = failure(reader);
            return result;
        }
        result.status = Status::Skipped;
        result.used = qsizetype(reader.currentOffset());
        return result;
    }

    bool conforming = true;
    // A skipped object names its frame only through exactly one frameID key.
    int frameIDKeys = 0;
    int frameID = 0;
    if (!reader.enterContainer()) {
        result.status = failure(reader);
        return result;
    }
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        QString key;
        bool keyOk = true;
        if (reader.isString()) {
            if (!readText(reader, key))
                break;
        } else {
            keyOk = false;
            if (!reader.next(MAX_NESTING))
                break;
        }
        if (!reader.hasNext() && reader.lastError() == QCborError::NoError) {
            // A definite-length map always pairs its keys; this is only reachable when
            // the stream is malformed.
            break;
        }
        QVariant value;
        bool valueOk = true;
        if (!readValue(reader, value, valueOk))
            break;
        // Counted even when the value is unusable, so {frameID: 7, msg: 1.5} is skipped under
        // frame 7, but a second frameID key makes the count 2 and no frame is named.
        if (keyOk && key == QLatin1String("frameID")) {
            ++frameIDKeys;
            frameID = valueOk && value.typeId() == QMetaType::Int ? value.toInt() : 0;
        }
        // A duplicate key spoils the whole object rather than letting one value win. No key is
        // required here: an empty map still decodes as Object.
        if (!keyOk || !valueOk || result.object.contains(key))
            conforming = false;
        else
            result.object.insert(key, value);
    }
    // Every break above ends here. The pairs read so far are cleared, so a partial object never
    // leaves with an error status.
    if (reader.lastError() != QCborError::NoError || !reader.leaveContainer()) {
        result.status = failure(reader);
        result.object.clear();
        return result;
    }
    result.used = qsizetype(reader.currentOffset());
    result.status = conforming ? Status::Object : Status::Skipped;
    if (!conforming) {
        result.object.clear();
        if (frameIDKeys == 1)
            result.skippedFrameID = frameID;
    }
    return result;
}

// Nothing is converted: a msgID sent as the text "5" becomes 0, and a msg sent as the number 5
// leaves the message's msg unset.
CMessage CLanObjectCodec::toMessage(const QVariantMap &object)
{
    auto intOf = [&object](const char *key) {
        const QVariant v = object.value(QLatin1String(key));
        return v.typeId() == QMetaType::Int ? v.toInt() : 0;
    };
    CMessage message;
    message.frameID = intOf("frameID");
    message.msgID = intOf("msgID");
    message.msgType = intOf("msgType");
    const QVariant msg = object.value(QStringLiteral("msg"));
    if (msg.typeId() == QMetaType::QString)
        message.msg = msg;
    return message;
}
