#pragma once
#include "link/Frame.h"
#include "link/FrameReceiver.h"
#include "link/LinkState.h"

namespace panellink {

// The image read ('E') and write ('e') as the session drives them. The
// session owns the cursor and checks every reply against it before a reply
// reaches the transfer.
class ImageTransfer {
public:
    virtual ~ImageTransfer() = default;

    // Sets up the cursor when the transmitter takes the request; false when
    // there is nothing to transfer with (no image object).
    virtual bool prepare(char letter, TransferCursor& cursor) = 0;

    enum class Step {
        Chunk,            // the next request is in the frame (cursor.asked set)
        CompletedPoll,    // completed on the transmit side: poll in this tick
        CompletedForceCrc // write completed: send the closing 's' in this tick
    };
    virtual Step transmit(char letter, TransferCursor& cursor, TransmitFrame& frame) = 0;

    // An accepted reply; returns true when it completed the transfer.
    virtual bool reply(char letter, const ReplyFrame& reply, TransferCursor& cursor) = 0;
};

} // namespace panellink
