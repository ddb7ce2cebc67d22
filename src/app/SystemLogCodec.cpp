/*
 * Packs and unpacks the system log's bytes as a raw DEFLATE stream through zlib, with no header or
 * checksum. rawDeflate sizes its output buffer once and compresses everything in a single call.
 * rawInflate decodes in fixed chunks and stops at the stream's end, at the size cap, on damage or
 * when input runs out, always returning what it decoded so far.
 */
#include "app/SystemLogCodec.h"

#include <zlib.h>

namespace app {

namespace {
// Negative window bits select raw DEFLATE with zlib's largest window.
constexpr int RawWindowBits = -15;
constexpr qsizetype Chunk = 64 * 1024;
}

QByteArray rawDeflate(const QByteArray& data)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    // deflateBound is the worst-case size, so one Z_FINISH call over all the input must reach
    // Z_STREAM_END; any other result gives an empty array.
    out.resize(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size()))));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const auto written = static_cast<qsizetype>(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    out.resize(written);
    return out;
}

RawInflateResult rawInflate(const QByteArray& stream, qsizetype maxOutput)
{
    RawInflateResult result;
    z_stream zs{};
    if (inflateInit2(&zs, RawWindowBits) != Z_OK)
        return result;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    zs.avail_in = static_cast<uInt>(stream.size());
    QByteArray buffer(Chunk, Qt::Uninitialized);
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = buffer.size() - static_cast<qsizetype>(zs.avail_out);
        // With maxOutput 100 and 90 bytes held, a full chunk adds only 10 bytes and complete stays
        // false.
        if (result.data.size() + produced > maxOutput) {
            result.data.append(buffer.constData(), maxOutput - result.data.size());
            break;
        }
        result.data.append(buffer.constData(), produced);
        if (rc == Z_STREAM_END) {
            result.complete = true;
            break;
        }
        // Z_BUF_ERROR with no input left is a truncated stream; anything
        // else but Z_OK is damaged data. Either way keep what was decoded.
        if (rc != Z_OK)
            break;
        // With no output and no input left, inflate cannot progress, so the loop stops.
        if (produced == 0 && zs.avail_in == 0)
            break;
    }
    inflateEnd(&zs);
    return result;
}

} // namespace app
