#pragma once
#include <QByteArray>

namespace app {

// The system log file is a raw DEFLATE stream (no zlib header or trailer).
QByteArray rawDeflate(const QByteArray& data);

struct RawInflateResult {
    QByteArray data;       // what could be decoded, even when the stream is damaged
    bool complete = false; // the stream ended properly within the input and the size cap
};

// Decodes a raw DEFLATE stream up to its end marker; bytes after it are
// ignored. Output beyond maxOutput is refused (result incomplete), so a
// hostile file cannot make us allocate without bound.
RawInflateResult rawInflate(const QByteArray& stream, qsizetype maxOutput);

} // namespace app
