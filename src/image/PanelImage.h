#pragma once
#include "image/ImageLayout.h"

#include <array>
#include <cstdint>
#include <vector>

// The panel's configuration memory in one data version, held three times:
// the image exchanged with the panel, the baseline (as last exchanged in this
// session) and the transfer mask (0 = skip the byte).
class PANEL_BASE {
public:
    virtual ~PANEL_BASE();
    PANEL_BASE(const PANEL_BASE&) = delete;
    PANEL_BASE& operator=(const PANEL_BASE&) = delete;

    // Image to the sections' current records.
    virtual void Unpack() = 0;
    // Sections' current records to the image, then PcBlockCrc.
    virtual void Pack() = 0;

    std::uint8_t* panelImage;
    std::uint8_t* baseline;
    std::uint8_t* mask;
    int imageSize;

    const ImageLayout& layout() const { return layout_; }
    std::uint8_t dataVersion() const { return layout_.dataVersion; }

protected:
    explicit PANEL_BASE(const ImageLayout& layout);
    void packImage();
    void unpackImage();

private:
    const ImageLayout& layout_;
    std::vector<std::uint8_t> copies_; // copy 1, copy 2, copy 3, back to back
};

class Panel1A : public PANEL_BASE {
public:
    Panel1A();
    void Unpack() override { unpackImage(); }
    void Pack() override { packImage(); }
};

class Panel1B : public PANEL_BASE {
public:
    Panel1B();
    void Unpack() override { unpackImage(); }
    void Pack() override { packImage(); }
};

class Panel1C : public PANEL_BASE {
public:
    Panel1C();
    void Unpack() override { unpackImage(); }
    void Pack() override { packImage(); }
};

// One block of the current image in each of the three copies.
struct BlockEntry {
    std::uint8_t* panelImage = nullptr;
    std::uint8_t* baseline = nullptr;
    std::uint8_t* mask = nullptr;
    int size = 0;
};

constexpr int MaxBlocks = 6;

// Filled by the image constructors; entries past BlockCount are never used.
extern std::array<BlockEntry, MaxBlocks> BlockTable;
// Set by whoever creates the image object (5, 5 or 6).
extern int BlockCount;
// CRC of each block of the current image, written by Pack.
extern std::array<std::uint16_t, MaxBlocks> PcBlockCrc;
// The one image object of the session, null when there is none.
extern PANEL_BASE* CurrentPanel;

// Frees any image object and creates the one for the data version, setting
// BlockCount; for a version without an image class CurrentPanel stays null.
// Used by the identify reply and the configuration file loader.
PANEL_BASE* ReplaceCurrentPanel(std::uint8_t dataVersion);

// Frees the image object outside a session: CurrentPanel null and every
// block checksum 0 (the rights refresh).
void ReleaseCurrentPanel();
