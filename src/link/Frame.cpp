/*
 * Builds outgoing request frames in a fixed buffer. set writes L, the command, the little-endian
 * address, the count and the data. finish then writes the start and direction bytes and appends
 * the complemented check over the first L bytes, low byte first. The constructor primes an 'N'
 * request with no data, so finish alone yields a 9-byte frame.
 */
#include "link/Frame.h"
#include "link/FrameCrc.h"

#include <algorithm>
#include <cstring>

namespace panellink {

TransmitFrame::TransmitFrame()
{
    set('N', 0, 0);
}

void TransmitFrame::set(char command, std::uint16_t address, std::uint8_t count,
                        const std::uint8_t* data, std::size_t dataLength)
{
    // Capping the data at 71 bytes keeps L at most 78, so the two check bytes end within the
    // buffer.
    dataLength = std::min(dataLength, frame::MaxRequestData);
    bytes_[frame::OffsetLength] = static_cast<std::uint8_t>(frame::HeaderSize + dataLength);
    bytes_[frame::OffsetCommand] = static_cast<std::uint8_t>(command);
    bytes_[frame::OffsetAddress] = static_cast<std::uint8_t>(address & 0xFF);
    bytes_[frame::OffsetAddress + 1] = static_cast<std::uint8_t>(address >> 8);
    bytes_[frame::OffsetCount] = count;
    if (dataLength > 0)
        std::memcpy(bytes_.data() + frame::HeaderSize, data, dataLength);
}

std::size_t TransmitFrame::finish()
{
    bytes_[0] = frame::Start;
    bytes_[1] = frame::RequestDirection;
    const std::uint8_t l = bytes_[frame::OffsetLength];
    // Storing the complement makes the receiver's run over the frame plus its check land on the
    // good-frame residue.
    const std::uint16_t c = static_cast<std::uint16_t>(~FrameCrc(bytes_.data(), l));
    bytes_[l] = static_cast<std::uint8_t>(c & 0xFF);
    bytes_[l + 1] = static_cast<std::uint8_t>(c >> 8);
    transmitLength_ = static_cast<std::size_t>(l) + 2;
    return transmitLength_;
}

} // namespace panellink
