#include "link/PanelImageTransfer.h"

#include "config/files/PanelCompatibility.h"
#include "image/PanelImage.h"
#include "link/TraceLog.h"
#include "link/TransferHost.h"

#include <algorithm>
#include <cstring>

namespace panellink {

PanelImageTransfer::PanelImageTransfer(LinkState& state, TraceLog& trace, TransferHost& host)
    : state_(state), trace_(trace), host_(host)
{
}

std::uint16_t PanelImageTransfer::panelBlockCrc(int block) const
{
    const PanelIdentity& id = state_.Identity;
    if (block >= 0 && block < static_cast<int>(PanelIdentity::ChecksumCount))
        return id.blockCrc[block];
    // The identify reply carries five checksums; what follows them is the
    // access code, so a sixth block compares with its first two bytes.
    if (block == static_cast<int>(PanelIdentity::ChecksumCount))
        return static_cast<std::uint16_t>(id.Sec_Code[0] | (id.Sec_Code[1] << 8));
    return 0;
}

bool PanelImageTransfer::startRead()
{
    // The image object must have the panel's layout, whatever a file loaded
    // during the session left behind: the panel's bytes land in it as they are.
    const std::uint8_t dv = state_.Identity.dataVersion;
    if (!CurrentPanel || CurrentPanel->dataVersion() != dv)
        ReplaceCurrentPanel(dv);
    if (!CurrentPanel)
        return false;
    CurrentPanel->Pack();
    trace_.write(QStringLiteral("VQ >> PC Start"));
    state_.PendingCommand = 'E';
    return true;
}

std::optional<PanelImageTransfer::Refusal> PanelImageTransfer::checkWrite(std::uint8_t configDataVersion) const
{
    if (const auto refusal = files::checkConfigWritable(configDataVersion, state_.Identity.dataVersion))
        return Refusal{refusal->message, refusal->caption};
    if (!CurrentPanel)
        return Refusal{348, 43};
    return std::nullopt;
}

bool PanelImageTransfer::startWrite()
{
    if (!CurrentPanel)
        return false;
    trace_.write(QStringLiteral("PC >> VQ Start"));
    state_.PendingCommand = 'e';
    host_.setNoticePending(false);
    return true;
}

void PanelImageTransfer::maskForRead(PANEL_BASE& panel)
{
    const ImageLayout& layout = panel.layout();
    std::memset(panel.mask, 0, static_cast<std::size_t>(panel.imageSize));
    for (int k = 0; k < layout.blockCount; ++k) {
        const BlockSpan& b = layout.blocks[k];
        if (b.size == 0)
            continue;
        const std::uint16_t pc = PcBlockCrc[k];
        const std::uint16_t remote = panelBlockCrc(k);
        if (pc == remote) {
            trace_.write(QStringLiteral("CRC-In %1 Match").arg(k));
        } else {
            // A sixth block's "checksum" is the start of the access code,
            // which never goes into the trace.
            const QString remoteText = k < static_cast<int>(PanelIdentity::ChecksumCount)
                ? QString::asprintf("%04X", remote)
                : QStringLiteral("****");
            trace_.write(QStringLiteral("CRC-Out %1 Mismatch").arg(k)
                         + QString::asprintf(" [%04X - ", pc) + remoteText + QStringLiteral("]"));
            std::memset(panel.mask + b.offset, 0xFF, static_cast<std::size_t>(b.size));
        }
    }
}

void PanelImageTransfer::maskForWrite(PANEL_BASE& panel)
{
    const ImageLayout& layout = panel.layout();
    std::memset(panel.mask, 0, static_cast<std::size_t>(panel.imageSize));
    for (int k = 0; k < layout.blockCount; ++k) {
        const BlockSpan& b = layout.blocks[k];
        if (b.size == 0 || PcBlockCrc[k] == panelBlockCrc(k))
            continue;
        for (int i = b.offset; i < b.offset + b.size; ++i)
            panel.mask[i] = (!state_.ImageExchanged || panel.panelImage[i] != panel.baseline[i]) ? 0xFF : 0;
    }
}

void PanelImageTransfer::startCursor(PANEL_BASE& panel, TransferCursor& c) const
{
    c.address = state_.Identity.imageStart;
    // Never past the image object, whatever size the panel reported.
    c.total = static_cast<std::uint16_t>(files::boundedTransferSize(state_.Identity.imageSize, panel.imageSize));
    c.done = 0;
    c.dataOffset = 0;
    c.maskOffset = 0;
    c.asked = 0;
}

bool PanelImageTransfer::prepare(char letter, TransferCursor& c)
{
    prepared_ = nullptr;
    PANEL_BASE* panel = CurrentPanel;
    if (!panel || (letter != 'E' && letter != 'e'))
        return false;
    if (letter == 'E') {
        maskForRead(*panel);
    } else {
        panel->Pack();
        maskForWrite(*panel);
    }
    startCursor(*panel, c);
    prepared_ = panel;
    return true;
}

bool PanelImageTransfer::stillPrepared() const
{
    return prepared_ != nullptr && prepared_ == CurrentPanel;
}

void PanelImageTransfer::skipMasked(const PANEL_BASE& panel, TransferCursor& c)
{
    while (c.done < c.total && panel.mask[c.maskOffset] == 0)
        advance(c, 1);
}

void PanelImageTransfer::advance(TransferCursor& c, std::uint8_t n)
{
    c.address = static_cast<std::uint16_t>(c.address + n);
    c.done = static_cast<std::uint16_t>(c.done + n);
    c.dataOffset += n;
    c.maskOffset += n;
}

void PanelImageTransfer::progress(const TransferCursor& c)
{
    if (c.total != 0)
        host_.setProgress(c.done * 100 / c.total);
}

ImageTransfer::Step PanelImageTransfer::transmit(char letter, TransferCursor& c, TransmitFrame& frame)
{
    // The image object went away under the transfer (a file was loaded):
    // abandon it, nothing is copied anywhere.
    if (!stillPrepared())
        return Step::CompletedPoll;
    PANEL_BASE& panel = *prepared_;
    skipMasked(panel, c);
    if (c.done >= c.total) {
        if (letter == 'E') {
            host_.setProgress(100);
            completeRead(false);
            return Step::CompletedPoll;
        }
        completeWrite();
        return Step::CompletedForceCrc;
    }
    const int left = c.total - c.done;
    if (letter == 'E') {
        c.asked = static_cast<std::uint8_t>(std::min<int>(left, MaxReadChunk));
        frame.set('E', c.address, c.asked);
    } else {
        c.asked = static_cast<std::uint8_t>(std::min<int>(left, MaxWriteChunk));
        frame.set('e', c.address, c.asked, panel.panelImage + c.dataOffset, c.asked);
    }
    return Step::Chunk;
}

bool PanelImageTransfer::reply(char letter, const ReplyFrame& r, TransferCursor& c)
{
    if (!stillPrepared())
        return false;
    PANEL_BASE& panel = *prepared_;
    // The session matched the reply to the chunk in flight; the bounds are
    // checked here again against the object the bytes land in.
    if (r.n == 0 || c.dataOffset + r.n > static_cast<std::size_t>(panel.imageSize) || c.done + r.n > c.total)
        return false;
    if (letter == 'E') {
        if (r.n > r.carried)
            return false;
        std::memcpy(panel.panelImage + c.dataOffset, r.data, r.n);
        advance(c, r.n);
        if (c.done != 0)
            progress(c);
        if (c.done >= c.total) {
            completeRead(true);
            return true;
        }
        return false;
    }
    advance(c, r.n);
    progress(c);
    // The write completes at the next transmit, which sends the closing 's'.
    c.asked = 0;
    return false;
}

void PanelImageTransfer::completeRead(bool byReply)
{
    PANEL_BASE& panel = *prepared_;
    host_.setEditingEnabled(true);
    panel.Unpack();
    host_.showAllPages();
    host_.setConfigDataVersion(state_.Identity.dataVersion);
    host_.enableCommsControlsByRights();
    state_.ImageExchanged = true;
    host_.setConfigPresent();
    std::memcpy(panel.baseline, panel.panelImage, static_cast<std::size_t>(panel.imageSize));
    if (byReply) {
        trace_.write(QStringLiteral("Transfer VQ > PC Complete"));
        host_.pageChangeAfterRead();
    }
    prepared_ = nullptr;
}

void PanelImageTransfer::completeWrite()
{
    PANEL_BASE& panel = *prepared_;
    host_.setProgress(100);
    host_.setEditingEnabled(true);
    state_.ImageExchanged = true;
    std::memcpy(panel.baseline, panel.panelImage, static_cast<std::size_t>(panel.imageSize));
    host_.setNoticePending(true);
    // The cursor stays: without the 's' reply the next transmit lands here
    // again and repeats the 's'.
}

} // namespace panellink
