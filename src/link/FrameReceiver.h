#pragma once
#include "link/Frame.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace panellink {

// A checked reply as it lies in the receive buffer. Valid until the next
// byte is fed. `carried` is the number of data bytes the frame really holds
// (L - 7); the count byte `n` is the panel's own field and may disagree.
struct ReplyFrame {
    char letter = 0;
    std::uint16_t address = 0;
    std::uint8_t n = 0;
    const std::uint8_t* data = nullptr;
    std::size_t carried = 0;
};

// What one received byte did.
struct ReceiveStep {
    bool frameByte = false; // the byte was the ninth or later of a frame: timers re-arm
    bool complete = false;  // a frame with a good check is available in frame()
};

// Assembles replies byte by byte and resynchronises on garbage.
class FrameReceiver {
public:
    // A byte that arrives while the carrier is absent never reaches the
    // assembly.
    ReceiveStep feed(std::uint8_t b, bool carrierPresent = true);

    // The frame that the last feed() completed.
    ReplyFrame frame() const;

    // Zeroes the buffer byte at data index `index` if it lies inside the
    // buffer (the identify reply terminates its data this way).
    void terminateData(std::size_t index);

    std::size_t position() const { return position_; }
    // Bytes still to come before the frame under way can end, by its length
    // byte once that came, else by the shortest frame; 0 between frames.
    std::size_t bytesToCome() const;

private:
    std::array<std::uint8_t, frame::BufferSize> buffer_{};
    std::size_t position_ = 0;
    std::size_t completeLength_ = 0;
};

} // namespace panellink
