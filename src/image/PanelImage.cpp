/*
 * Defines the session globals and the panel image objects. Each constructor allocates one buffer
 * three images long, points panelImage, baseline and mask at its thirds, and fills BlockTable with
 * the matching per-block pointers. ReplaceCurrentPanel deletes any current object, creates the
 * object for the data version and sets BlockCount from its layout. ReleaseCurrentPanel frees the
 * object and zeroes the PC checksums.
 */
#include "image/PanelImage.h"

#include "image/Crc16.h"
#include "image/ImageConversion.h"

#include <memory>

std::array<BlockEntry, MaxBlocks> BlockTable{};
int BlockCount = 0;
std::array<std::uint16_t, MaxBlocks> PcBlockCrc{};
PANEL_BASE* CurrentPanel = nullptr;

const ImageLayout* LayoutForDataVersion(std::uint8_t dataVersion)
{
    switch (dataVersion) {
    case DataVersion1A: return &Layout1A;
    case DataVersion1B: return &Layout1B;
    case DataVersion1C: return &Layout1C;
    default: return nullptr;
    }
}

PANEL_BASE::PANEL_BASE(const ImageLayout& layout)
    : imageSize(layout.imageSize), layout_(layout), copies_(3 * static_cast<std::size_t>(layout.imageSize), 0)
{
    // Example for 1A (2604 bytes): baseline starts at byte 2604 of the buffer and mask at byte
    // 5208.
    panelImage = copies_.data();
    baseline = panelImage + imageSize;
    mask = baseline + imageSize;
    // Only the first blockCount entries are rewritten; any entry past them keeps what an earlier
    // object stored.
    for (int i = 0; i < layout.blockCount; ++i) {
        const BlockSpan& span = layout.blocks[i];
        BlockTable[i] = BlockEntry{panelImage + span.offset, baseline + span.offset, mask + span.offset, span.size};
    }
}

PANEL_BASE::~PANEL_BASE() = default;

void PANEL_BASE::packImage()
{
    ImageConversion::pack(*this);
}

void PANEL_BASE::unpackImage()
{
    ImageConversion::unpack(*this);
}

Panel1A::Panel1A() : PANEL_BASE(Layout1A) {}
Panel1B::Panel1B() : PANEL_BASE(Layout1B) {}
Panel1C::Panel1C() : PANEL_BASE(Layout1C) {}

PANEL_BASE* ReplaceCurrentPanel(std::uint8_t dataVersion)
{
    // The old object is freed first, so an unknown version leaves CurrentPanel null while
    // BlockCount keeps its previous value.
    delete CurrentPanel;
    CurrentPanel = nullptr;
    std::unique_ptr<PANEL_BASE> made;
    switch (dataVersion) {
    case DataVersion1A: made = std::make_unique<Panel1A>(); break;
    case DataVersion1B: made = std::make_unique<Panel1B>(); break;
    case DataVersion1C: made = std::make_unique<Panel1C>(); break;
    default: return nullptr;
    }
    BlockCount = made->layout().blockCount;
    CurrentPanel = made.release();
    return CurrentPanel;
}

void ReleaseCurrentPanel()
{
    delete CurrentPanel;
    CurrentPanel = nullptr;
    // BlockCount and BlockTable are left unchanged here.
    PcBlockCrc.fill(0);
}
