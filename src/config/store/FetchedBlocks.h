#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace platform { class FileLock; }

// Blocks of a store's file, fetched in few large reads rather than one read
// a block: blocks near each other in the file (a gap of at most GapBlocks
// between them) come in one read of at most ReadBytes, through one buffer.
// A read per block costs a system call, and on a network or FUSE folder a
// round trip, for each; reading the gaps through costs less than that.
class FetchedBlocks {
public:
    static constexpr qint64 ReadBytes = 1024 * 1024;
    static constexpr qint32 GapBlocks = 128;

    // Reads the blocks (any order, repeats allowed) of the held file. A read
    // that fails calls `failed` with the reason, which must not return. The
    // file ending sooner (a read cut short) leaves the blocks it did not give
    // whole without bytes, and reads nothing past them.
    FetchedBlocks(const platform::FileLock& file, std::vector<qint32> blocks,
                  const std::function<void(const QString& why)>& failed);

    // The 512 bytes of a block asked for; null for one the file did not give whole or that was not asked for.
    const char* block(qint32 block) const;

private:
    std::vector<qint32> blocks_; // sorted, unique
    std::vector<char> bytes_;    // block i of blocks_ at i * 512
    std::size_t given_ = 0;      // how many of blocks_, from the first, the file gave whole
};
