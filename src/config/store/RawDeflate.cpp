#include "config/store/RawDeflate.h"

#include "config/store/CompoundFileError.h"
#include "platform/RawDeflate.h"

#include <limits>

namespace store {

QByteArray rawDeflate(const QByteArray& data)
{
    QByteArray out = platform::rawDeflate(data);
    if (out.isEmpty())
        throw ECompoundFileError(QStringLiteral("Cannot compress the entry"));
    return out;
}

QByteArray rawInflateExact(const QByteArray& compressed, qint64 expectedSize)
{
    if (expectedSize < 0 || expectedSize > qint64(std::numeric_limits<qsizetype>::max() - 1))
        raiseDamaged(QStringLiteral("entry data is longer than its recorded size"));
    // Decoding stops one byte past the recorded size, so a damaged record
    // cannot make us allocate what its size field claims.
    platform::RawInflated r = platform::rawInflatePrefix(compressed, qsizetype(expectedSize));
    if (r.overLimit)
        raiseDamaged(QStringLiteral("entry data is longer than its recorded size"));
    if (!r.complete)
        raiseDamaged(QStringLiteral("entry data cannot be inflated"));
    if (r.data.size() != expectedSize)
        raiseDamaged(QStringLiteral("entry data is shorter than its recorded size"));
    return std::move(r.data);
}

} // namespace store
