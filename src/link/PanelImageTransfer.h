#pragma once
#include "link/ImageTransfer.h"

#include <cstdint>
#include <optional>

class PANEL_BASE;

namespace panellink {

class TraceLog;
class TransferHost;

// Reads ("VQ >> PC") and writes ("PC >> VQ") the panel's configuration image
// between the panel and the current image object, skipping the blocks whose
// checksums match and, once the image was exchanged in this session, the
// bytes that did not change.
class PanelImageTransfer : public ImageTransfer {
public:
    static constexpr std::uint8_t MaxReadChunk = 64;
    static constexpr std::uint8_t MaxWriteChunk = 32;

    PanelImageTransfer(LinkState& state, TraceLog& trace, TransferHost& host);

    // The read command after the editor stored its page: packs the
    // configuration (new PC checksums) and queues 'E'. False without an
    // image object.
    bool startRead();

    struct Refusal {
        int message;
        int caption;
    };
    // Whether a configuration of that data version may be written into the
    // panel of this session; a refusal carries the message to show.
    std::optional<Refusal> checkWrite(std::uint8_t configDataVersion) const;
    // The write command after the check and the operator's confirmation.
    bool startWrite();

    bool prepare(char letter, TransferCursor& cursor) override;
    Step transmit(char letter, TransferCursor& cursor, TransmitFrame& frame) override;
    bool reply(char letter, const ReplyFrame& reply, TransferCursor& cursor) override;

    // The panel's checksum of block k: the five of the identify reply, and
    // for a sixth block the two bytes after them.
    std::uint16_t panelBlockCrc(int block) const;

private:
    // Masks the blocks; true when the image object is still the one prepared.
    void maskForRead(PANEL_BASE& panel);
    void maskForWrite(PANEL_BASE& panel);
    void startCursor(PANEL_BASE& panel, TransferCursor& c) const;
    bool stillPrepared() const;
    static void skipMasked(const PANEL_BASE& panel, TransferCursor& c);
    static void advance(TransferCursor& c, std::uint8_t n);
    void progress(const TransferCursor& c);
    void completeRead(bool byReply);
    void completeWrite();

    LinkState& state_;
    TraceLog& trace_;
    TransferHost& host_;
    PANEL_BASE* prepared_ = nullptr; // the image object the cursor points into
};

} // namespace panellink
