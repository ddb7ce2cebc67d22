/*
 * Converts a login record to and from its 141-byte stored form: name field, then marker at 101 and
 * hash at 103, both little-endian, then one byte per right from 105.
 */
#include "operators/LoginRecord.h"
#include "operators/LittleEndian.h"
#include <cstring>

namespace operators {

LoginRecord LoginRecord::fromBytes(const char* bytes)
{
    LoginRecord r;
    r.name.readFrom(bytes);
    r.marker = static_cast<std::int16_t>(readLe16(bytes + 101));
    r.hash = readLe16(bytes + 103);
    std::memcpy(r.rights.data(), bytes + 105, RightCount);
    return r;
}

QByteArray LoginRecord::toBytes() const
{
    // Starts zero-filled, so any byte the fields below do not set is written as zero.
    QByteArray out(Size, '\0');
    char* p = out.data();
    name.writeTo(p);
    writeLe16(p + 101, static_cast<std::uint16_t>(marker));
    writeLe16(p + 103, hash);
    std::memcpy(p + 105, rights.data(), RightCount);
    return out;
}

} // namespace operators
