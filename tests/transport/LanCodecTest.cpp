// The object encoding of the LAN protocol: self-delimiting CBOR maps.
#include "CLanObjectCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <gtest/gtest.h>

using Status = CLanObjectCodec::Status;

namespace {

// Encodes with Qt directly instead of CLanObjectCodec::encode, so a test can build items that no
// CMessage would produce, such as a bare number or a map with an integer key.
QByteArray cbor(const QCborValue &value)
{
    return value.toCbor();
}

} // namespace

TEST(LanCodec, ObjectsRoundTripWithTheirKinds)
{
    // The frame identifiers reach both ends of int; the lowest is a subtraction because 2147483648
    // does not fit in an int. The null payload and the empty text are separate cases that must
    // stay distinct.
    const QList<CMessage> messages{
        { 20021, 2, QStringLiteral("{\"hid\":\"h\",\"gameID\":4}"), 1 },
        { 10000, 0, QVariant(), 2147483647 },
        { 10019, 2, QString::fromUtf8("Привет | мир"), -2147483647 - 1 },
        { 20011, 5, QString(), 0 },
    };
    for (const CMessage &m : messages) {
        const QByteArray bytes = CLanObjectCodec::encode(m);
        const auto r = CLanObjectCodec::decode(bytes);
        ASSERT_EQ(r.status, Status::Object);
        EXPECT_EQ(r.used, bytes.size());
        const CMessage back = CLanObjectCodec::toMessage(r.object);
        EXPECT_EQ(back.msgID, m.msgID);
        EXPECT_EQ(back.msgType, m.msgType);
        EXPECT_EQ(back.frameID, m.frameID);
        EXPECT_EQ(back.msg.isNull(), m.msg.isNull());
        EXPECT_EQ(back.msg.toString(), m.msg.toString());
        EXPECT_EQ(
            r.object.value("msg").typeId(), m.msg.isNull() ? QMetaType::UnknownType : QMetaType::QString);
        // Qt holds CBOR integers as 64-bit, so the value has to be narrowed to arrive as Int.
        EXPECT_EQ(r.object.value("frameID").typeId(), QMetaType::Int);
    }
}

TEST(LanCodec, APrefixOfAnObjectIsIncompleteAtEveryOffset)
{
    const QByteArray whole
        = CLanObjectCodec::encode({ 20024, 2, QStringLiteral("{\"hid\":\"x\",\"card\":59}"), 12 });
    const QByteArray next = CLanObjectCodec::encode({ 20028, 2, QStringLiteral("{}"), 13 });
    // Cut 0 is the empty buffer, which also counts as Incomplete. Invalid would be wrong at any
    // cut, since the rest may simply not have arrived yet.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const auto r = CLanObjectCodec::decode(whole.left(cut));
        EXPECT_EQ(r.status, Status::Incomplete) << cut;
    }
    // Followed by another object, the first decodes alone and says where it ends.
    const auto r = CLanObjectCodec::decode(whole + next.left(3));
    ASSERT_EQ(r.status, Status::Object);
    EXPECT_EQ(r.used, whole.size());
}

TEST(LanCodec, ItemsThatAreNotProtocolObjectsAreSkippedWhole)
{
    QCborMap nested;
    nested.insert(QStringLiteral("msg"), QCborMap{ { QStringLiteral("a"), 1 } });
    QCborMap bigInt;
    bigInt.insert(QStringLiteral("frameID"), qint64(1) << 40);
    QCborMap real;
    real.insert(QStringLiteral("frameID"), 1.5);
    QCborMap intKey;
    intKey.insert(7, 1);
    QCborMap bytesValue;
    bytesValue.insert(QStringLiteral("msg"), QByteArray("raw"));
    const QList<QByteArray> items{
        cbor(QCborValue(QCborArray({ 1, 2 }))),
        cbor(QCborValue(42)),
        cbor(nested),
        cbor(bigInt),
        cbor(real),
        cbor(intKey),
        cbor(bytesValue),
        // A duplicate key: which value wins would be a guess.
        QByteArray::fromHex("a2") + cbor(QStringLiteral("msgID")) + cbor(1) + cbor(QStringLiteral("msgID"))
            + cbor(2),
    };
    for (const QByteArray &item : items) {
        // The appended a0 is an empty map, one byte long. A decoder that swallowed the whole
        // buffer would report item.size() + 1 as used.
        const auto r = CLanObjectCodec::decode(item + QByteArray::fromHex("a0"));
        EXPECT_EQ(r.status, Status::Skipped) << item.toHex().toStdString();
        EXPECT_EQ(r.used, item.size()) << item.toHex().toStdString();
        EXPECT_TRUE(r.object.isEmpty());
        // Zero means no usable frame: bigInt and real do carry a frameID, but 2^40 and 1.5 are not
        // 32-bit integers.
        EXPECT_EQ(r.skippedFrameID, 0) << item.toHex().toStdString();
    }
    // A map that names its frame once keeps that frame, so the peer can be answered.
    QCborMap framed = bytesValue;
    framed.insert(QStringLiteral("frameID"), 9);
    EXPECT_EQ(CLanObjectCodec::decode(cbor(framed)).skippedFrameID, 9);
    // Both values are 9, yet the result is 0: a repeated frameID is refused even when its values
    // agree. The map is put together by hand because QCborMap keeps one value per key.
    const QByteArray twice = QByteArray::fromHex("a2") + cbor(QStringLiteral("frameID")) + cbor(9)
        + cbor(QStringLiteral("frameID")) + cbor(9);
    EXPECT_EQ(CLanObjectCodec::decode(twice).skippedFrameID, 0);
}

TEST(LanCodec, BytesThatAreNotCborAreInvalid)
{
    for (const char *hex : { "ff", "1c", "a1ff", "7f61ff", "a16161fc" }) {
        EXPECT_EQ(CLanObjectCodec::decode(QByteArray::fromHex(hex)).status, Status::Invalid) << hex;
    }
    // A text that is not UTF-8.
    EXPECT_EQ(CLanObjectCodec::decode(QByteArray::fromHex("a1616162c328")).status, Status::Invalid);
    // Nesting past the limit cannot be skipped.
    const QByteArray deep = QByteArray(100, char(0x81)) + QByteArray::fromHex("00");
    // These are 100 one-element arrays around a zero, well-formed CBOR, so depth alone makes the
    // result Invalid rather than Skipped.
    EXPECT_EQ(CLanObjectCodec::decode(deep).status, Status::Invalid);
}
