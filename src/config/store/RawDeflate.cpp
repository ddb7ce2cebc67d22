#include "config/store/RawDeflate.h"

#include "config/store/CompoundFileError.h"
#include "platform/RawDeflate.h"

#include <algorithm>

namespace store {

QByteArray rawDeflate(const QByteArray& data)
{
    QByteArray out = platform::rawDeflate(data);
    if (out.isEmpty())
        throw ECompoundFileError(QStringLiteral("Cannot compress the entry"));
    return out;
}

QByteArray rawInflateBounded(const QByteArray& compressed, qint64 maxBytes)
{
    if (compressed.isEmpty())
        return {}; // a file without data blocks is empty
    platform::RawInflated r = platform::rawInflatePrefix(compressed, qsizetype(std::max<qint64>(maxBytes, 0)));
    if (r.overLimit)
        raiseDamaged(QStringLiteral("entry data is larger than %1 bytes").arg(maxBytes));
    if (!r.complete)
        raiseDamaged(QStringLiteral("entry data cannot be inflated"));
    return std::move(r.data);
}

} // namespace store
