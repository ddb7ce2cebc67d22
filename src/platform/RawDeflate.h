#pragma once
#include <QByteArray>
#include <memory>
#include <optional>

// Raw DEFLATE streams (RFC 1951: no zlib or gzip wrapper, no checksum),
// written with a 32 KB window, at zlib's default level unless the caller
// chooses another. Configuration and event files, the store's entries and the
// system log all use this one codec.
namespace platform {

// zlib's compression levels: its default (6), and the fastest.
constexpr int DefaultDeflateLevel = -1;
constexpr int FastestDeflateLevel = 1;

// The compressed stream; empty only when compression failed (a stream of
// even no input is never empty).
QByteArray rawDeflate(const QByteArray& plain, int level = DefaultDeflateLevel);

// A deflater for many streams one after the other: zlib's state (some 270 KB)
// is set up once and reset for each stream, rather than allocated, faulted in
// and freed again every time.
class RawDeflater {
public:
    explicit RawDeflater(int level = DefaultDeflateLevel);
    ~RawDeflater();
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    // As rawDeflate.
    QByteArray deflate(const QByteArray& plain);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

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
