/*
 * Compresses and inflates raw DEFLATE streams with zlib. Compression is one call into a buffer
 * sized by deflateBound; inflation runs in 16 KB steps so the output can be capped. An empty array
 * from compression or nothing from inflation means failure.
 */
#include "config/files/RawDeflate.h"

#include <zlib.h>

namespace files {

namespace {
constexpr int RawWindowBits = -15; // negative: no header, no checksum
}

QByteArray rawDeflate(const QByteArray& plain)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    // deflateBound gives the largest output an input of this size can need, so a single deflate
    // with Z_FINISH can finish. Any result other than Z_STREAM_END then counts as failure.
    out.resize(qsizetype(deflateBound(&zs, uLong(plain.size()))));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype written = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    // Shrinks the buffer to the bytes deflate actually produced.
    out.resize(written);
    return out;
}

std::optional<QByteArray> rawInflate(const QByteArray& compressed, qsizetype maxOutput)
{
    z_stream zs{};
    if (inflateInit2(&zs, RawWindowBits) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());

    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype got = qsizetype(sizeof chunk - zs.avail_out);
        // The cap is checked before appending, so the buffer never grows past maxOutput. A stream
        // that would exceed it ends as nothing, just like a damaged one.
        if (out.size() + got > maxOutput) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, got);
        // Input used up without the end of the stream: the file was cut short.
        if (rc == Z_OK && zs.avail_in == 0 && got == 0) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    // Only a stream that reached its end counts. An inflate error, a stream cut short and an
    // oversize output all return nothing here.
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace files
