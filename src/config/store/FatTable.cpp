/*
 * Keeps the store's block allocation table in memory: each entry names the next block of its
 * chain, or holds Free or EndOfChain. A table read from disk is checked when it is built, and
 * every chain walk checks for loops and bad links. A new chain takes the lowest free blocks, each
 * above the one before it, and the table grows by 128 entries when it runs out. Blocks 1 and 2
 * begin the directory's chain and the table's own chain. Each time the table grows, one block is
 * held back for the table's chain until ClearFATChain frees it.
 */
#include "config/store/FatTable.h"

#include "config/store/CompoundFileError.h"
#include "platform/MessageTexts.h"
#include "config/store/StoreRecords.h"

#include <algorithm>

using store::kBlockSize;
using store::kEntriesPerBlock;

TAbFATTable::TAbFATTable()
    : entries_(kEntriesPerBlock, Free)
{
    // Block 0 never belongs to a chain; blocks 1 and 2 each start as a one-block chain.
    entries_[0] = entries_[1] = entries_[2] = EndOfChain;
}

TAbFATTable::TAbFATTable(std::vector<qint32> entries)
    : entries_(std::move(entries))
{
    // Fewer than 3 entries could not hold blocks 0 to 2, and a length must fill whole table
    // blocks.
    if (entries_.size() < 3 || entries_.size() % kEntriesPerBlock != 0)
        store::raiseDamaged(platform::messageText(platform::own_text::StoreFatWrongLength));
    // Links must lie between 1 and count() - 1, so no chain can reach block 0; entry 0 itself is
    // not checked.
    for (qint32 block = 1; block < count(); ++block) {
        const qint32 v = entries_[size_t(block)];
        if (v != Free && v != EndOfChain && (v < 1 || v >= count()))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreFatEntryOutside, {QString::number(block)}));
    }
}

qint32 TAbFATTable::entry(qint32 block) const
{
    if (block < 0 || block >= count())
        throw ECompoundFileError(store::Failure::BadRequest, QStringLiteral("Index out of bounds"));
    return entries_[size_t(block)];
}

std::vector<qint32> TAbFATTable::GetExistingChain(qint32 first) const
{
    std::vector<qint32> chain;
    existingChainInto(first, chain);
    return chain;
}

void TAbFATTable::existingChainInto(qint32 first, std::vector<qint32>& chain) const
{
    chain.clear();
    if (first < 1)
        return;
    if (first >= count())
        store::raiseDamaged(platform::messageText(platform::own_text::StoreChainStartsOutside));
    // A free first block means an empty chain, not damage.
    if (entries_[size_t(first)] == Free)
        return;
    // A chain visits each block at most once, so a longer walk has looped.
    qint32 block = first;
    for (;;) {
        // With 256 entries, a 257th step must have visited some block twice.
        if (chain.size() >= entries_.size())
            store::raiseDamaged(platform::messageText(platform::own_text::StoreChainLoops));
        chain.push_back(block);
        const qint32 next = entries_[size_t(block)];
        if (next == EndOfChain)
            return;
        if (next < 1 || next >= count())
            store::raiseDamaged(platform::messageText(platform::own_text::StoreChainLeaves));
        // A link into a free block means the table is damaged, even when the number is in range.
        if (entries_[size_t(next)] == Free)
            store::raiseDamaged(platform::messageText(platform::own_text::StoreChainIntoFree));
        block = next;
    }
}

void TAbFATTable::ClearExistingChain(qint32 first)
{
    for (qint32 block : GetExistingChain(first))
        entries_[size_t(block)] = Free;
}

std::vector<qint32> TAbFATTable::GetNewChain(qint64 bytes)
{
    return allocate(-1, bytes);
}

std::vector<qint32> TAbFATTable::GetNewRootDirChain(qint64 bytes)
{
    return allocate(RootDirBlock, bytes);
}

void TAbFATTable::ClearFATChain()
{
    // Frees the table's current chain and the blocks held back for it, so that GetNewFATChain can
    // place the table afresh.
    ClearExistingChain(FatBlock);
    for (qint32 block : heldForTable_)
        entries_[size_t(block)] = Free;
    heldForTable_.clear();
}

std::vector<qint32> TAbFATTable::GetNewFATChain(qint64 bytes)
{
    // The lowest free blocks in ascending order meet each block's bound
    // whenever any placement can, and the blocks held back make sure one can.
    return allocate(FatBlock, bytes);
}

bool TAbFATTable::structureIsWhereAllocationPutsIt() const
{
    // Each chain ascends from its first block, with no free block below its
    // last from 3 up: for both, none below the later of the two.
    qint32 last = FatBlock;
    for (const qint32 first : {RootDirBlock, FatBlock}) {
        // A chain that is empty or does not begin at its fixed block is not where allocation puts
        // it.
        const std::vector<qint32> chain = GetExistingChain(first);
        if (chain.empty() || chain.front() != first)
            return false;
        for (size_t i = 1; i < chain.size(); ++i)
            if (chain[i] <= std::max(chain[i - 1], FatBlock))
                return false;
        last = std::max(last, chain.back());
    }
    // This checks that blocks 3 up to `last` are all in use; for example, with last = 5, blocks 3,
    // 4 and 5 must not be free.
    const auto from = entries_.begin() + 3;
    return std::find(from, from + (last - 2), Free) == from + (last - 2);
}

std::vector<qint32> TAbFATTable::allocate(qint32 fixedFirst, qint64 bytes)
{
    if (bytes < 0 || bytes > store::kMaxStoreBytes)
        throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
    // Bytes are rounded up to whole blocks: 1025 bytes gives (1025 + 511) / 512 = 3 blocks.
    qint64 blocks = (bytes + kBlockSize - 1) / kBlockSize;
    // The directory and the table always keep their first block.
    if (fixedFirst > 0 && blocks == 0)
        blocks = 1;
    std::vector<qint32> chain;
    chain.reserve(size_t(blocks));
    qint32 previous = 0;
    for (qint64 i = 0; i < blocks; ++i) {
        qint32 block;
        if (i == 0 && fixedFirst > 0)
            block = fixedFirst;
        else
            block = nextFreeFrom(std::max(previous + 1, 3));
        chain.push_back(block);
        previous = block;
    }
    // Links are set only after every block has been found, so a TooLarge thrown midway leaves no
    // chain half linked.
    for (size_t i = 0; i < chain.size(); ++i)
        entries_[size_t(chain[i])] = i + 1 < chain.size() ? chain[i + 1] : EndOfChain;
    return chain;
}

qint32 TAbFATTable::nextFreeFrom(qint32 block)
{
    for (;; ++block) {
        // Running past the end grows the table, so a free block is always found unless lengthen
        // throws. A held block is EndOfChain, so it is never taken here.
        while (block >= count())
            lengthen();
        if (entries_[size_t(block)] == Free)
            return block;
    }
}

void TAbFATTable::lengthen()
{
    // The entry count may not pass the most blocks that kMaxStoreBytes allows.
    if (qint64(count()) + kEntriesPerBlock > store::kMaxStoreBytes / kBlockSize)
        throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
    entries_.insert(entries_.end(), size_t(kEntriesPerBlock), Free);
    // For example, growing from 128 to 256 entries holds back block 255. That is below 256, where
    // a reader looks for the table's second block.
    const qint32 held = count() - 1;
    entries_[size_t(held)] = EndOfChain;
    heldForTable_.push_back(held);
}

void TAbFATTable::WriteToStream(qint32 index, char* block) const
{
    // Writes entries index * 128 to index * 128 + 127, each as 4 bytes.
    for (qint32 i = 0; i < kEntriesPerBlock; ++i)
        store::writeInt32(block + 4 * i, entries_[size_t(index * kEntriesPerBlock + i)]);
}
