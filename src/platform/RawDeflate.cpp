/*
 * Wraps zlib for raw DEFLATE. A deflater keeps one initialized z_stream behind a pointer, resets
 * it for each call and compresses the whole input in one Z_FINISH pass into a buffer sized by
 * deflateBound. Inflation sets up a fresh stream for each call, decodes through a reused chunk
 * buffer and clips output at the cap. rawInflate keeps only results that reached the end marker.
 */
#include "platform/RawDeflate.h"

#include <algorithm>
#include <zlib.h>

namespace platform {

namespace {
constexpr int RawWindowBits = -15; // negative: no header, no checksum
constexpr qsizetype Chunk = 64 * 1024;
} // namespace

struct RawDeflater::Stream {
    z_stream zs{};
    // False when deflateInit2 failed: deflate then returns empty, and the destructor skips
    // deflateEnd.
    bool ready = false;
};

RawDeflater::RawDeflater(int level) : stream_(std::make_unique<Stream>())
{
    // 8 is zlib's default memory level.
    stream_->ready = deflateInit2(&stream_->zs, level, Z_DEFLATED, RawWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

RawDeflater::~RawDeflater()
{
    if (stream_->ready)
        deflateEnd(&stream_->zs);
}

QByteArray RawDeflater::deflate(const QByteArray& plain)
{
    z_stream& zs = stream_->zs;
    // The reset clears what the previous stream left, so each result is a complete stream of its
    // own.
    if (!stream_->ready || deflateReset(&zs) != Z_OK)
        return {};
    // deflateBound bounds the output for this input size, so a single Z_FINISH call has room to
    // end the stream.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = ::deflate(&zs, Z_FINISH);
    // total_out counts only this stream, because deflateReset zeroed it.
    const qsizetype written = qsizetype(zs.total_out);
    if (rc != Z_STREAM_END)
        return {};
    out.truncate(written);
    return out;
}

QByteArray rawDeflate(const QByteArray& plain, int level)
{
    return RawDeflater(level).deflate(plain);
}

RawInflated rawInflatePrefix(const QByteArray& compressed, qsizetype maxOutput)
{
    RawInflated result;
    z_stream zs{};
    if (inflateInit2(&zs, RawWindowBits) != Z_OK)
        return result;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    // One byte of room past the cap tells a stream that fits exactly from one that does not.
    QByteArray buffer(std::min(Chunk, std::max<qsizetype>(maxOutput, 0) + 1), Qt::Uninitialized);
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = uInt(buffer.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = buffer.size() - qsizetype(zs.avail_out);
        // With maxOutput 10, 8 bytes held and 5 produced, 2 more are appended and overLimit is
        // set.
        if (result.data.size() + produced > maxOutput) {
            result.data.append(buffer.constData(), maxOutput - result.data.size());
            result.overLimit = true;
            break;
        }
        result.data.append(buffer.constData(), produced);
        if (rc == Z_STREAM_END) {
            result.complete = true;
            break;
        }
        // Z_BUF_ERROR with no input left is a stream cut short; anything
        // else but Z_OK is damaged data.
        if (rc != Z_OK || (produced == 0 && zs.avail_in == 0))
            break;
    }
    // Each break leads here, so the stream is freed once it was initialized.
    inflateEnd(&zs);
    return result;
}

std::optional<QByteArray> rawInflate(const QByteArray& compressed, qsizetype maxOutput)
{
    RawInflated r = rawInflatePrefix(compressed, maxOutput);
    // An over-limit, damaged or cut-short stream never sets complete, so each of these gives
    // nullopt.
    if (!r.complete)
        return std::nullopt;
    return std::move(r.data);
}

} // namespace platform
