#pragma once
#include <QByteArray>
#include <optional>

// Raw DEFLATE streams (RFC 1951: no zlib or gzip wrapper, no checksum),
// written with the default level and a 32 KB window. Configuration and event
// files, the store's entries and the system log all use this one codec.
namespace platform {

// The compressed stream; empty only when compression failed (a stream of
// even no input is never empty).
QByteArray rawDeflate(const QByteArray& plain);

struct RawInflated {
    QByteArray data;        // what was decoded, at most maxOutput bytes, even when incomplete
    bool complete = false;  // the stream reached its end marker within the input and the cap
    bool overLimit = false; // the stream holds more than maxOutput bytes
};

// Decodes one stream up to its end marker; bytes after it are ignored.
// Output is never grown past maxOutput, so a damaged or hostile input can
// neither crash the reader nor make it allocate without bound.
RawInflated rawInflatePrefix(const QByteArray& compressed, qsizetype maxOutput);

// The whole stream, or nothing when it is damaged, cut short or larger than maxOutput.
std::optional<QByteArray> rawInflate(const QByteArray& compressed, qsizetype maxOutput);

} // namespace platform
