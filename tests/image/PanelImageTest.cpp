/*
 * Checks that replacing the current panel with a version byte sizes its image, places the three
 * copies (image, baseline, mask) one after another, and fills the global block table with gap-free
 * spans over each copy. It also checks that Pack writes one checksum per block into PcBlockCrc.
 * The fixture releases the current panel after every test, so each parameter starts without a
 * panel. The lifecycle tests add an unknown version, release clearing the checksums, and a block
 * count left larger than the object's own.
 */
#include "image/Crc16.h"
#include "image/PanelImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One panel version with its expected image size, block count and block spans; span entries past
// the block count stay {0, 0}.
struct Variant {
    std::uint8_t version;
    int size;
    int blocks;
    std::array<BlockSpan, 6> spans;
};

// Spans add up to the size, e.g. for 0x1A: 508 + 743 + 946 + 360 + 47 = 2604; 0x1C is 0x1B plus a
// sixth block of 7 bytes at 2806, giving 2813.
const Variant Variants[] = {
    {0x1A, 2604, 5, {{{0, 508}, {508, 743}, {1251, 946}, {2197, 360}, {2557, 47}, {0, 0}}}},
    {0x1B, 2806, 5, {{{0, 681}, {681, 756}, {1437, 946}, {2383, 384}, {2767, 39}, {0, 0}}}},
    {0x1C, 2813, 6, {{{0, 681}, {681, 756}, {1437, 946}, {2383, 384}, {2767, 39}, {2806, 7}}}},
};

class PanelImageTest : public ::testing::TestWithParam<Variant> {
protected:
    // Releasing here keeps the panel built for one parameter from reaching the next test.
    void TearDown() override { ReleaseCurrentPanel(); }
};

} // namespace

TEST_P(PanelImageTest, ConstructorFillsTheBlockTableOverThreeCopies)
{
    const Variant& v = GetParam();
    PANEL_BASE* panel = ReplaceCurrentPanel(v.version);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CurrentPanel, panel);
    EXPECT_EQ(panel->imageSize, v.size);
    EXPECT_EQ(BlockCount, v.blocks);
    // The baseline starts where the image ends and the mask where the baseline ends, so the copies
    // lie back to back.
    EXPECT_EQ(panel->baseline, panel->panelImage + v.size);
    EXPECT_EQ(panel->mask, panel->baseline + v.size);

    int end = 0;
    for (int i = 0; i < v.blocks; ++i) {
        EXPECT_EQ(BlockTable[i].panelImage, panel->panelImage + v.spans[i].offset) << i;
        EXPECT_EQ(BlockTable[i].baseline, panel->baseline + v.spans[i].offset) << i;
        EXPECT_EQ(BlockTable[i].mask, panel->mask + v.spans[i].offset) << i;
        EXPECT_EQ(BlockTable[i].size, v.spans[i].size) << i;
        // Each offset must equal the running end of the blocks before it; with the check after the
        // loop this proves the spans tile the image exactly.
        EXPECT_EQ(v.spans[i].offset, end) << "blocks follow without gaps";
        end += v.spans[i].size;
    }
    EXPECT_EQ(end, v.size);
}

TEST_P(PanelImageTest, PackWritesTheChecksumOfEveryBlockAndNoMore)
{
    const Variant& v = GetParam();
    // 0x5555 serves as a sentinel, so entries Pack leaves alone can be told apart from written
    // ones.
    PcBlockCrc.fill(0x5555);
    ReplaceCurrentPanel(v.version)->Pack();
    for (int i = 0; i < v.blocks; ++i)
        EXPECT_EQ(PcBlockCrc[i], CalcCrc16(BlockTable[i].panelImage, BlockTable[i].size)) << i;
    // Entries from the block count up to MaxBlocks must keep the sentinel.
    for (int i = v.blocks; i < MaxBlocks; ++i)
        EXPECT_EQ(PcBlockCrc[i], 0x5555) << "entry " << i << " belongs to no block";
}

INSTANTIATE_TEST_SUITE_P(Versions, PanelImageTest, ::testing::ValuesIn(Variants),
                         [](const auto& info) { return "V" + std::to_string(info.param.version - 0x1A + 1); });

TEST(CurrentPanelLifecycle, UnknownVersionLeavesNoImageAndReleaseClearsChecksums)
{
    ReplaceCurrentPanel(0x1B)->Pack();
    // 0x1D is in no variant: the previous 1B panel is dropped and nothing takes its place.
    EXPECT_EQ(ReplaceCurrentPanel(0x1D), nullptr);
    EXPECT_EQ(CurrentPanel, nullptr);

    ReplaceCurrentPanel(0x1C)->Pack();
    ReleaseCurrentPanel();
    EXPECT_EQ(CurrentPanel, nullptr);
    // Release must zero every checksum entry, including those of the panel that was packed.
    for (std::uint16_t crc : PcBlockCrc)
        EXPECT_EQ(crc, 0);
}

TEST(CurrentPanelLifecycle, ChecksumsStayInsideTheObjectWhateverBlockCountSays)
{
    // A 1A object left with the block count of a 1C one must not checksum
    // the stale sixth table entry.
    ReplaceCurrentPanel(0x1A);
    // Leaves the 1A object with five blocks but a count of six, so Pack must be bounded by the
    // object rather than by BlockCount.
    BlockCount = 6;
    PcBlockCrc.fill(0x5555);
    CurrentPanel->Pack();
    EXPECT_EQ(PcBlockCrc[5], 0x5555);
    ReleaseCurrentPanel();
}
