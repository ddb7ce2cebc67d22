#pragma once
#include <QByteArray>
#include <vector>

// The allocation table: one int32 per block, chaining the blocks of each chain.
class TAbFATTable {
public:
    static constexpr qint32 Free = -2;
    static constexpr qint32 EndOfChain = -1;
    static constexpr qint32 RootDirBlock = 1;
    static constexpr qint32 FatBlock = 2;

    // A new store's table: 128 entries, blocks 0 to 2 in use.
    TAbFATTable();
    // A table read from disk; each entry must be free, end of chain or a block of the table.
    explicit TAbFATTable(std::vector<qint32> entries);

    qint32 count() const { return qint32(entries_.size()); }
    qint32 entry(qint32 block) const; // "Index out of bounds" outside the table
    const std::vector<qint32>& entries() const { return entries_; }

    // The chain from `first`, in order; empty when `first` is below 1 or free.
    // A loop, a link out of the table or into a free block raises a damage error.
    std::vector<qint32> GetExistingChain(qint32 first) const;
    // The same into `chain`, whose room is kept: a walk over many chains allocates once.
    void existingChainInto(qint32 first, std::vector<qint32>& chain) const;
    void ClearExistingChain(qint32 first);

    std::vector<qint32> GetNewChain(qint64 bytes);
    std::vector<qint32> GetNewRootDirChain(qint64 bytes);
    // The table's own chain: block 2, then the lowest free blocks from 3 up.
    // A reader learns where table block k lies from the k blocks it has read,
    // so block k must lie below 128 * (k + 1); the blocks held back at each
    // lengthening keep one free there.
    std::vector<qint32> GetNewFATChain(qint64 bytes);
    // Whether the directory's and the table's chains lie where allocating
    // either afresh would put it, the other chains kept: its first block, then
    // each further block the lowest free one above the block before, from 3 up.
    bool structureIsWhereAllocationPutsIt() const;
    void ClearRootDirChain() { ClearExistingChain(RootDirBlock); }
    // Also frees the blocks held back for the table since its last allocation.
    void ClearFATChain();

    // The entries of the table's block `index` (128 from 128 * index), as stored.
    void WriteToStream(qint32 index, char* block) const;

private:
    std::vector<qint32> allocate(qint32 fixedFirst, qint64 bytes);
    qint32 nextFreeFrom(qint32 block);
    void lengthen();

    std::vector<qint32> entries_;
    // Each lengthening adds one block to the table's own chain, and a reader
    // finds that block only below the table's new end: the last block of each
    // new stretch is held back from other chains until the table is allocated.
    std::vector<qint32> heldForTable_;
};
