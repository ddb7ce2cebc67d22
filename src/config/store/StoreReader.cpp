/*
 * Reads an opened store's structures through its StoreImage and refuses damage at each step.
 * BuildRootDir walks its chains in the table that BuildFat returns. claim marks every block a
 * chain takes in owners_. On one reader, the table's blocks, the directory's blocks and each file
 * entry's blocks must therefore all differ, and a block taken twice raises damage naming its
 * owner. fileData later reads one entry's content with a reader of its own, which claims nothing.
 */
#include "config/store/StoreReader.h"

#include "config/store/CompoundFileError.h"
#include "platform/MessageTexts.h"

using store::kBlockSize;
using store::kEntriesPerBlock;

namespace {

// Rounds up to whole blocks: 0 bytes need 0 blocks, 512 need 1 and 513 need 2.
qint64 blocksFor(qint64 bytes)
{
    return (bytes + kBlockSize - 1) / kBlockSize;
}

} // namespace

// Only whole blocks count. A 1300-byte image gives 2, so its partial third block lies beyond the
// file for checkInFile.
StoreReader::StoreReader(StoreImage& image) : image_(image), blocksInFile_(image.size() / kBlockSize) {}

void StoreReader::checkInFile(qint32 block) const
{
    // A negative number can only come from a damaged link. One past the end may instead mean the
    // file was cut short, so the two raise different errors.
    if (block < 0)
        store::raiseDamaged(platform::messageText(platform::own_text::StoreCutShort));
    if (block >= blocksInFile_)
        throw EStoreCutShort();
}

const char* StoreReader::block(qint32 block)
{
    return image_.block(block);
}

QByteArray StoreReader::readChain(const std::vector<qint32>& chain)
{
    // Every block is bounded before any is read, so a bad link raises before the image reads from
    // the file.
    for (qint32 block : chain)
        checkInFile(block);
    QByteArray out;
    out.reserve(qsizetype(chain.size()) * kBlockSize);
    for (qint32 block : chain)
        out.append(image_.block(block), kBlockSize);
    return out;
}

template <class Reason>
void StoreReader::claim(const TAbFATTable& fat, const std::vector<qint32>& chain, Reason sharedBlock)
{
    // The map starts at the table's entry count and grows only for a block beyond it, which
    // checkInFile has already bounded to the file.
    if (owners_.empty())
        owners_.assign(size_t(fat.count()), false);
    for (qint32 block : chain) {
        checkInFile(block);
        if (size_t(block) >= owners_.size())
            owners_.resize(size_t(block) + 1, false);
        if (owners_[size_t(block)])
            store::raiseDamaged(sharedBlock());
        owners_[size_t(block)] = true;
    }
}

void StoreReader::checkSignature()
{
    if (image_.size() < 40 || store::readTextField(block(0), 40) != QLatin1String(store::kSignature))
        throw ECompoundFileError(store::Failure::NotAStore, QStringLiteral("Invalid compound file"));
}

TAbSystemBlock StoreReader::BuildSysBlock()
{
    // Fewer than three whole blocks is reported as a cut-short file before block 0 is parsed.
    if (blocksInFile_ < 3)
        throw EStoreCutShort();
    TAbSystemBlock sys = TAbSystemBlock::ReadFromBlock(block(0));
    if (sys.blockSize != kBlockSize)
        store::raiseDamaged(platform::messageText(platform::own_text::StoreBlockSize, {QString::number(sys.blockSize)}));
    return sys;
}

TAbFATTable StoreReader::BuildFat()
{
    std::vector<qint32> entries;
    // One entry for each block of the file, as this system writes its table.
    entries.reserve(size_t((blocksInFile_ + kEntriesPerBlock - 1) / kEntriesPerBlock * kEntriesPerBlock));
    std::vector<qint32> fatBlocks;
    // Marks the table blocks already visited, so a link that loops back raises instead of reading
    // for ever.
    std::vector<bool> inChain(size_t(blocksInFile_), false);
    qint32 block = TAbFATTable::FatBlock;
    for (;;) {
        checkInFile(block);
        if (inChain[size_t(block)])
            store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainLoops));
        inChain[size_t(block)] = true;
        fatBlocks.push_back(block);
        const char* p = this->block(block);
        for (int i = 0; i < kEntriesPerBlock; ++i)
            entries.push_back(store::readInt32(p + 4 * i));
        // Each table block's own link must lie in the part of the table read so far.
        if (block >= qint32(entries.size()))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainBroken));
        // For example, a link to block 200 can be followed from the second table block onwards,
        // once 256 entries have been read.
        const qint32 next = entries[size_t(block)];
        if (next == TAbFATTable::EndOfChain)
            break;
        // EndOfChain ends the walk. Any other value under 1 cannot name a table block, since block
        // 0 holds the system block.
        if (next < 1)
            store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainBroken));
        block = next;
    }
    TAbFATTable fat(std::move(entries));
    // The table's own blocks are claimed first, so a directory or entry chain that reuses one is
    // reported as shared.
    claim(fat, fatBlocks, [] { return platform::messageText(platform::own_text::StoreFatBlockShared); });
    return fat;
}

std::unique_ptr<TAbRootDir> StoreReader::BuildRootDir(const TAbFATTable& fat, bool* asWritten)
{
    const std::vector<qint32> chain = fat.GetExistingChain(TAbFATTable::RootDirBlock);
    if (chain.empty())
        store::raiseDamaged(platform::messageText(platform::own_text::StoreNoDirectoryBlocks));
    claim(fat, chain, [] { return platform::messageText(platform::own_text::StoreDirectoryBlockShared); });
    for (qint32 block : chain)
        checkInFile(block);
    auto dir = TAbRootDir::BuildRootDir(qsizetype(chain.size()),
                                        [&](qsizetype i) { return image_.block(chain[size_t(i)]); }, asWritten);
    // And allocated afresh, the directory's and the table's chains come where they lie.
    if (asWritten)
        *asWritten = *asWritten && fat.structureIsWhereAllocationPutsIt();
    std::vector<qint32> data;
    for (const TMultiNode* node : dir->allNodes()) {
        if (node->isFolder())
            continue;
        const TAbDirectoryEntry& e = node->dirEntry;
        // An entry of size 0 is looked up from -2, and its chain must come out empty to match
        // blocksFor(0) = 0.
        fat.existingChainInto(e.compressedSize > 0 ? e.startBlock : -2, data);
        // For example, 1000 bytes need 2 blocks, so a chain of 1 or 3 blocks is damage.
        if (qint64(data.size()) != blocksFor(e.compressedSize))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreBlocksNotSize, {e.name}));
        claim(fat, data, [&] { return platform::messageText(platform::own_text::StoreEntryBlockShared, {e.name}); });
    }
    return dir;
}

QByteArray StoreReader::fileData(StoreImage& image, const TAbFATTable& fat, const TAbDirectoryEntry& e)
{
    // Applies the same size check as at opening, because the entry may be read long after the
    // directory was built.
    const std::vector<qint32> chain = fat.GetExistingChain(e.compressedSize > 0 ? e.startBlock : -2);
    if (qint64(chain.size()) != blocksFor(e.compressedSize))
        store::raiseDamaged(platform::messageText(platform::own_text::StoreBlocksNotSize, {e.name}));
    // A fresh reader claims nothing that opening claimed, but readChain still bounds each block to
    // the file.
    StoreReader reader(image);
    // Drops the unused tail of the last block: 1000 bytes are read as 1024 and cut back to 1000.
    return reader.readChain(chain).left(e.compressedSize);
}
