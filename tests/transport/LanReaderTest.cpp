// Reading a LAN stream as it arrives: the same items, in the same order, as decoding the
// whole stream at once, however the bytes are cut; and work in proportion to the bytes.
#include "CLanObjectCodec.h"
#include "CLanObjectReader.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using Status = CLanObjectCodec::Status;

namespace {

struct Item
{
    Status status;
    qsizetype used;
    QVariantMap object;
    int skippedFrameID;
    bool operator==(const Item &) const = default;
    friend void PrintTo(const Item &item, std::ostream *os)
    {
        *os << "{status " << int(item.status) << ", used " << item.used << ", frame " << item.skippedFrameID
            << "}";
    }
};

// Every item of the whole stream, decoded from the start again after each one.
QList<Item> decodeAtOnce(QByteArray stream)
{
    QList<Item> items;
    while (!stream.isEmpty()) {
        const auto r = CLanObjectCodec::decode(stream);
        if (r.status == Status::Incomplete)
            break;
        items.append({ r.status, r.used, r.object, r.skippedFrameID });
        if (r.status == Status::Invalid)
            break;
        stream.remove(0, r.used);
    }
    return items;
}

// The same stream through one reader, in arrivals cut at the given offsets.
QList<Item> readInPieces(const QByteArray &stream, QList<qsizetype> cuts, qsizetype *pending = nullptr)
{
    CLanObjectReader reader;
    QList<Item> items;
    cuts.append(stream.size());
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        reader.append(stream.mid(from, cut - from));
        from = cut;
        for (;;) {
            const auto r = reader.next();
            if (r.status == Status::Incomplete)
                break;
            items.append({ r.status, r.used, r.object, r.skippedFrameID });
            if (r.status == Status::Invalid)
                return items;
        }
    }
    if (pending)
        *pending = reader.pendingBytes();
    return items;
}

QByteArray cbor(const QCborValue &value)
{
    return value.toCbor();
}

// Requests, replies and the odd items a peer may send, one after another.
QByteArray mixedStream()
{
    QByteArray s;
    s += CLanObjectCodec::encode({ 20021, 2, QStringLiteral("{\"hid\":\"h\",\"gameID\":4}"), 1 });
    s += CLanObjectCodec::encode({ 10000, 0, QVariant(), 2 });
    s += cbor(QCborValue(QCborArray({ 1, QCborArray({ 2, QCborMap{ { QStringLiteral("k"), 3 } } }) })));
    s += QByteArray::fromHex("7f6161626262ff"); // a text in chunks
    s += QByteArray::fromHex("bf636d73676178ff"); // a map of unknown length
    s += QByteArray::fromHex("c11a5e0be100"); // a tagged value
    s += CLanObjectCodec::encode({ 10019, 2, QString::fromUtf8("Привет | мир"), 3 });
    QCborMap framed;
    framed.insert(QStringLiteral("frameID"), 9);
    framed.insert(QStringLiteral("msg"), QByteArray("raw"));
    s += cbor(framed);
    s += CLanObjectCodec::encode({ 20011, 5, QString(300, 'z'), 4 });
    return s;
}

} // namespace

TEST(LanReader, AnyCutGivesTheItemsOfTheWholeStream)
{
    const QByteArray stream = mixedStream();
    const QList<Item> expected = decodeAtOnce(stream);
    ASSERT_EQ(expected.size(), 10); // the tag and its value are two items
    // One cut at every offset, then random sets of cuts.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut)
        ASSERT_EQ(readInPieces(stream, { cut }), expected) << cut;
    QRandomGenerator random(14);
    for (int round = 0; round < 300; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = 0; at < stream.size(); at += 1 + random.bounded(round % 7 == 0 ? 2 : 40))
            cuts.append(at);
        ASSERT_EQ(readInPieces(stream, cuts), expected) << round;
    }
    // Byte by byte.
    QList<qsizetype> every;
    for (qsizetype at = 1; at < stream.size(); ++at)
        every.append(at);
    qsizetype pending = -1;
    EXPECT_EQ(readInPieces(stream, every, &pending), expected);
    EXPECT_EQ(pending, 0);
}

TEST(LanReader, BrokenStreamsEndWhereTheWholeStreamEnds)
{
    const QByteArray head = CLanObjectCodec::encode({ 20021, 2, QStringLiteral("{}"), 1 });
    for (const char *hex : { "ff", "1c", "a1ff", "7f61ff", "a16161fc", "a1616162c328" }) {
        const QByteArray stream = head + QByteArray::fromHex(hex) + head;
        const QList<Item> expected = decodeAtOnce(stream);
        ASSERT_EQ(expected.last().status, Status::Invalid) << hex;
        for (qsizetype cut = 0; cut <= stream.size(); ++cut)
            EXPECT_EQ(readInPieces(stream, { cut }), expected) << hex << " cut " << cut;
    }
    // Nesting past the limit is refused before the item is whole.
    CLanObjectReader reader;
    reader.append(QByteArray(100, char(0x81)));
    EXPECT_EQ(reader.next().status, Status::Invalid);
}

TEST(LanReader, WorkGrowsWithTheBytesNotWithTheArrivals)
{
    // A large object arriving in small pieces, as a peer that dribbles it sends it, and
    // a run of small objects in one arrival.
    const struct
    {
        QByteArray stream;
        qsizetype piece;
        int objects;
    } cases[] = {
        { CLanObjectCodec::encode({ 20011, 2, QString(900 * 1024, 'd'), 1 }), 256, 1 },
        { CLanObjectCodec::encode({ 20011, 2, QString(900 * 1024, 'd'), 1 }), 1, 1 },
        { [] {
             QByteArray many;
             for (int i = 0; i < 20000; ++i)
                 many += CLanObjectCodec::encode({ 20021, 2, QStringLiteral("{}"), i });
             return many;
         }(),
            1 << 20, 20000 },
    };
    for (const auto &c : cases) {
        CLanObjectReader reader;
        int objects = 0;
        for (qsizetype at = 0; at < c.stream.size(); at += c.piece) {
            reader.append(c.stream.mid(at, c.piece));
            while (reader.next().status == Status::Object)
                ++objects;
        }
        EXPECT_EQ(objects, c.objects);
        EXPECT_EQ(reader.pendingBytes(), 0);
        // Each byte is walked at most twice and decoded once.
        EXPECT_LE(reader.work(), 3 * c.stream.size()) << c.piece;
    }
}
