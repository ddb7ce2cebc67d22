#include "config/store/RawDeflate.h"

#include "config/store/CompoundFileError.h"
#include "platform/MessageTexts.h"
#include "platform/RawDeflate.h"

#include <algorithm>

namespace store {

QByteArray rawDeflate(const QByteArray& data)
{
    // Every save deflates its entry again while the user waits: the
    // deflater is kept from one to the next, and at the fastest level, since
    // the default takes three times as long for a few more bytes (a
    // configuration of 30 KB: about 6.4 KB against 5.6 KB).
    thread_local platform::RawDeflater deflater(platform::FastestDeflateLevel);
    QByteArray out = deflater.deflate(data);
    if (out.isEmpty())
        throw ECompoundFileError(store::Failure::IoError, platform::messageText(platform::own_text::StoreEntryNotCompressed));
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
