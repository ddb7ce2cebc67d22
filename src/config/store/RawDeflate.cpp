#include "config/store/RawDeflate.h"

#include "config/store/CompoundFileError.h"

#include <zlib.h>

namespace store {

QByteArray rawDeflate(const QByteArray& data)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ECompoundFileError(QStringLiteral("Cannot compress the entry"));
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const auto produced = qsizetype(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw ECompoundFileError(QStringLiteral("Cannot compress the entry"));
    out.truncate(produced);
    return out;
}

QByteArray rawInflateExact(const QByteArray& compressed, qint64 expectedSize)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        throw ECompoundFileError(QStringLiteral("Cannot inflate the entry"));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = uInt(compressed.size());

    // Grow in steps and stop one byte past the recorded size, so a damaged
    // record cannot make us allocate what its size field claims.
    constexpr qsizetype kStep = 64 * 1024;
    QByteArray out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const qint64 room = expectedSize + 1 - out.size();
        if (room <= 0)
            break;
        const qsizetype step = qsizetype(std::min<qint64>(kStep, room));
        const qsizetype before = out.size();
        out.resize(before + step);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        z.avail_out = uInt(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(before + step - qsizetype(z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break; // input ended before the stream did
    }
    inflateEnd(&z);
    if (out.size() > expectedSize)
        raiseDamaged(QStringLiteral("entry data is longer than its recorded size"));
    if (rc != Z_STREAM_END)
        raiseDamaged(QStringLiteral("entry data cannot be inflated"));
    if (out.size() != expectedSize)
        raiseDamaged(QStringLiteral("entry data is shorter than its recorded size"));
    return out;
}

} // namespace store
