#pragma once

#include "CLanObjectCodec.h"

#include <QByteArray>
#include <QCborStreamReader>

#include <optional>

// Reads the items of one LAN stream as its bytes arrive. The item at the head of the
// stream is walked as far as the bytes go and the walk resumes where it stopped when
// more arrive, so an object that comes in many small pieces costs work in proportion to
// its bytes, not to its bytes times its pieces. An item is decoded (CLanObjectCodec)
// once, when it is whole; the results are the decoder's, in stream order.
class CLanObjectReader
{
public:
    // Items nested deeper than this cannot be decoded either: the bytes are not read on.
    static constexpr int MAX_DEPTH = CLanObjectCodec::MAX_NESTING + 2;

    void append(const QByteArray &bytes);
    // The next whole item of the stream (Object, Skipped or Invalid), or Incomplete while
    // the bytes do not yet hold one. After Invalid nothing more is read.
    CLanObjectCodec::Result next();
    // Bytes received and not yet handed out as part of an item.
    qsizetype pendingBytes() const { return _buffer.size() - _start; }
    bool isEmpty() const { return pendingBytes() == 0; }
    void clear();

    // Bytes walked and decoded since construction: a measure of the work done.
    qint64 work() const { return _work; }

private:
    enum class Walk
    {
        Whole,
        Incomplete,
        Invalid
    };
    Walk walk();
    // A reader for the item at the head, over the bytes already here.
    void startItem();

    QByteArray _buffer; // the bytes received; those before _start are handed out
    qsizetype _start = 0; // where the item at the head begins
    // Walks the item at the head: its offset 0 is _start. Made over the buffer's bytes
    // without a copy; the first bytes that arrive after that give it a copy of its own.
    std::optional<QCborStreamReader> _reader;
    qint64 _itemEnd = -1; // end of the walked head item while it waits to be decoded
    qint64 _walked = 0; // the walk's offset already counted in _work
    qint64 _work = 0;
    bool _invalid = false;
};
