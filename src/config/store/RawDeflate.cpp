#include "config/store/RawDeflate.h"

#include "config/store/CompoundFileError.h"
#include "platform/MessageTexts.h"
#include "platform/RawDeflate.h"

#include <algorithm>

namespace store {

QByteArray rawDeflate(const QByteArray& data)
{
    QByteArray out = platform::rawDeflate(data);
    if (out.isEmpty())
        throw ECompoundFileError(platform::messageText(platform::own_text::StoreEntryNotCompressed));
    return out;
}

QByteArray rawInflateBounded(const QByteArray& compressed, qint64 maxBytes)
{
    if (compressed.isEmpty())
        return {}; // a file without data blocks is empty
    platform::RawInflated r = platform::rawInflatePrefix(compressed, qsizetype(std::max<qint64>(maxBytes, 0)));
    if (r.overLimit)
        raiseDamaged(platform::messageText(platform::own_text::StoreEntryTooLarge, {QString::number(maxBytes)}));
    if (!r.complete)
        raiseDamaged(platform::messageText(platform::own_text::StoreEntryNotInflated));
    return std::move(r.data);
}

} // namespace store
