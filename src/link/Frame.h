#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace panellink {

// Byte layout shared by both directions: start, direction, L, command,
// address (LE), n, data..., check low, check high.
namespace frame {
constexpr std::uint8_t Start = 0x1B;
constexpr std::uint8_t RequestDirection = 0x6A;
constexpr std::uint8_t ReplyDirection = 0xA6;
constexpr std::size_t HeaderSize = 7;      // bytes before the data
constexpr std::size_t BufferSize = 80;     // longest frame that can complete
constexpr std::size_t ShortestLength = HeaderSize + 2; // no data, only the check
constexpr std::size_t OffsetLength = 2;
constexpr std::size_t OffsetCommand = 3;
constexpr std::size_t OffsetAddress = 4;
constexpr std::size_t OffsetCount = 6;
constexpr std::size_t MaxRequestData = BufferSize - HeaderSize - 2;
} // namespace frame

// The request being built. Fields persist between requests: a letter the
// transmitter has no layout for leaves the frame as it was, so the previous
// request goes out again.
class TransmitFrame {
public:
    TransmitFrame();

    // Sets command, address, count and data; L becomes 7 + data length.
    // Data beyond what a frame can hold is cut.
    void set(char command, std::uint16_t address, std::uint8_t count,
             const std::uint8_t* data = nullptr, std::size_t dataLength = 0);

    // Rewrites start and direction, appends the check and returns the
    // number of bytes to send (L + 2), which are at bytes().
    std::size_t finish();

    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::size_t length() const { return transmitLength_; }
    char command() const { return static_cast<char>(bytes_[frame::OffsetCommand]); }

private:
    std::array<std::uint8_t, frame::BufferSize + 2> bytes_{};
    std::size_t transmitLength_ = 0;
};

} // namespace panellink
