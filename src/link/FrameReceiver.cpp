/*
 * Assembles replies byte by byte. The first byte must be the start byte and the second the reply
 * direction, or the position resets. From the ninth byte on, the length byte L decides where the
 * frame ends, and the check is tested there by residue. frame() reads the completed frame in
 * place.
 */
#include "link/FrameReceiver.h"
#include "link/FrameCrc.h"

#include <algorithm>

namespace panellink {

ReceiveStep FrameReceiver::feed(std::uint8_t b, bool carrierPresent)
{
    ReceiveStep step;
    // Cleared on every byte, so frame() is empty unless this very byte completed a frame.
    completeLength_ = 0;
    if (!carrierPresent)
        return step;
    // The buffer is zeroed at each frame start.
    if (position_ == 0 || position_ >= frame::BufferSize) {
        buffer_.fill(0);
        position_ = 0;
    }
    buffer_[position_++] = b;

    if (position_ == 1) {
        if (b != frame::Start)
            position_ = 0;
        return step;
    }
    if (position_ == 2) {
        // The byte that broke the header is not tried again as a start byte.
        if (b != frame::ReplyDirection)
            position_ = 0;
        return step;
    }
    if (position_ < frame::ShortestLength)
        return step;

    step.frameByte = true;
    const std::size_t l = buffer_[frame::OffsetLength];
    // An L below 7 ends before the ninth byte, so the frame is abandoned there; for example L=5
    // gives 7, and position 9 exceeds it. An L above 80 cannot fit and is abandoned too.
    if (position_ > l + 2)
        position_ = 0;
    if (l > frame::BufferSize)
        position_ = 0;
    if (position_ != 0 && position_ == l + 2) {
        // A bad check drops the frame silently; the position resets whether or not the check
        // passed.
        if (FrameCrc(buffer_.data(), static_cast<std::uint16_t>(position_)) == FrameCrcGoodResidue) {
            step.complete = true;
            completeLength_ = position_;
        }
        position_ = 0;
    }
    return step;
}

std::size_t FrameReceiver::bytesToCome() const
{
    if (position_ == 0)
        return 0;
    std::size_t length = frame::ShortestLength;
    if (position_ > frame::OffsetLength)
        length = std::max(length, std::min<std::size_t>(buffer_[frame::OffsetLength] + 2u, frame::BufferSize));
    return length > position_ ? length - position_ : 0;
}

ReplyFrame FrameReceiver::frame() const
{
    ReplyFrame f;
    if (completeLength_ == 0)
        return f;
    f.letter = static_cast<char>(buffer_[frame::OffsetCommand]);
    f.address = static_cast<std::uint16_t>(buffer_[frame::OffsetAddress] | (buffer_[frame::OffsetAddress + 1] << 8));
    f.n = buffer_[frame::OffsetCount];
    f.data = buffer_.data() + frame::HeaderSize;
    // For example, L=12 makes a 14-byte frame, which carries 14-2-7 = 5 data bytes.
    f.carried = completeLength_ - 2 - frame::HeaderSize;
    return f;
}

void FrameReceiver::terminateData(std::size_t index)
{
    const std::size_t at = frame::HeaderSize + index;
    if (at < buffer_.size())
        buffer_[at] = 0;
}

} // namespace panellink
