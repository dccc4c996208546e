#include "CLanObjectReader.h"

void CLanObjectReader::append(const QByteArray &bytes)
{
    if (bytes.isEmpty() || _invalid)
        return;
    // The walk keeps its place. The reader takes its own copy of the item's bytes here,
    // before the buffer moves them: once per arrival, only the head item's part.
    if (_reader)
        _reader->addData(bytes);
    if (_start > 0) {
        _buffer.remove(0, _start);
        _start = 0;
    }
    _buffer += bytes;
}

void CLanObjectReader::clear()
{
    _buffer.clear();
    _reader.reset();
    _start = 0;
    _itemEnd = -1;
    _walked = 0;
    _invalid = false;
}

void CLanObjectReader::startItem()
{
    _reader.emplace(QByteArray::fromRawData(_buffer.constData() + _start, pendingBytes()));
    _walked = 0;
}

CLanObjectReader::Walk CLanObjectReader::walk()
{
    QCborStreamReader &reader = *_reader;
    // The reader's own container depth is the truth: entering a container whose first
    // element has not arrived yet reports the missing bytes, but the container is entered.
    for (;;) {
        if (reader.lastError() != QCborError::NoError)
            return reader.lastError() == QCborError::EndOfFile ? Walk::Incomplete : Walk::Invalid;
        const int depth = reader.containerDepth();
        if (depth > 0 && !reader.hasNext()) {
            reader.leaveContainer();
            if (depth == 1 && reader.containerDepth() == 0)
                return Walk::Whole;
            continue;
        }
        if (reader.isContainer()) {
            if (depth >= MAX_DEPTH)
                return Walk::Invalid;
            reader.enterContainer();
            continue;
        }
        if (depth == 0 && !reader.isString() && !reader.isByteArray()) {
            // A value of fixed size (a tag at the top is an item of its own, as the decoder
            // takes it) is whole once its kind is known. Stepping past it looks at what
            // follows, which may not be here yet: that does not make this one unfinished.
            const qint64 before = reader.currentOffset();
            reader.next();
            if (reader.currentOffset() > before)
                return Walk::Whole;
            continue;
        }
        // One element that holds no others; a string may stop part way and resume.
        if (reader.next() && depth == 0)
            return Walk::Whole;
    }
}

CLanObjectCodec::Result CLanObjectReader::next()
{
    CLanObjectCodec::Result result;
    if (_invalid) {
        result.status = CLanObjectCodec::Status::Invalid;
        return result;
    }
    if (isEmpty())
        return result;
    if (_itemEnd < 0) {
        if (!_reader)
            startItem();
        const Walk state = walk();
        const qint64 offset = _reader->currentOffset();
        _work += offset - _walked;
        _walked = offset;
        if (state == Walk::Incomplete)
            return result;
        if (state == Walk::Invalid) {
            _invalid = true;
            result.status = CLanObjectCodec::Status::Invalid;
            return result;
        }
        _itemEnd = offset;
    }
    // The decoder sees every byte there is, as it would on the whole stream: a tag at the
    // top is only taken once the head of what it tags has come.
    const qsizetype length = qsizetype(_itemEnd);
    result = CLanObjectCodec::decode(QByteArray::fromRawData(_buffer.constData() + _start, pendingBytes()));
    if (result.status == CLanObjectCodec::Status::Incomplete)
        return result;
    _work += length;
    _itemEnd = -1;
    _reader.reset();
    if (result.status == CLanObjectCodec::Status::Invalid || result.used != length) {
        // Bytes that are not an object, or a walk and a decoder that disagree on where the
        // item ends: nothing after them can be trusted.
        _invalid = true;
        result = {};
        result.status = CLanObjectCodec::Status::Invalid;
        return result;
    }
    _start += length;
    return result;
}
