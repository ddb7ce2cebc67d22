#include "operators/PreferencesEntry.h"

namespace operators {

std::optional<PreferencesEntry> parsePreferences(const QByteArray& bytes)
{
    if (bytes.size() < PreferencesHeader::Size)
        return std::nullopt;
    PreferencesEntry entry;
    entry.header = PreferencesHeader::fromBytes(bytes.constData());
    const qint64 count = entry.header.count;
    const qint64 available = (bytes.size() - PreferencesHeader::Size) / LoginRecord::Size;
    if (count <= 0 || count > available)
        return std::nullopt;
    entry.records.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        entry.records.push_back(LoginRecord::fromBytes(
            bytes.constData() + PreferencesHeader::Size + i * LoginRecord::Size));
    return entry;
}

QByteArray serializePreferences(const PreferencesHeader& header, const std::list<LoginRecord>& records)
{
    // The count always names the records that follow, so a header that fell
    // out of step with the list cannot make the next read fail.
    PreferencesHeader h = header;
    h.count = static_cast<std::int32_t>(records.size());
    QByteArray out = h.toBytes();
    out.reserve(PreferencesHeader::Size + int(records.size()) * LoginRecord::Size);
    for (const LoginRecord& r : records)
        out += r.toBytes();
    return out;
}

} // namespace operators
