/*
 * Converts the preferences header to and from its 307-byte form. The three headings sit at offsets
 * 0, 101 and 202, and the record count is stored little-endian at 303.
 */
#include "operators/PreferencesHeader.h"
#include "operators/LittleEndian.h"

namespace operators {

PreferencesHeader PreferencesHeader::fromBytes(const char* bytes)
{
    PreferencesHeader h;
    h.companyName.readFrom(bytes);
    h.productName.readFrom(bytes + 101);
    h.productVersion.readFrom(bytes + 202);
    h.count = static_cast<std::int32_t>(readLe32(bytes + 303));
    return h;
}

QByteArray PreferencesHeader::toBytes() const
{
    // Bytes that no field writes stay zero.
    QByteArray out(Size, '\0');
    char* p = out.data();
    companyName.writeTo(p);
    productName.writeTo(p + 101);
    productVersion.writeTo(p + 202);
    writeLe32(p + 303, static_cast<std::uint32_t>(count));
    return out;
}

} // namespace operators
