/*
 * Gathers the asked-for blocks of the held file in few reads. The block list is sorted, made
 * unique and cut to block numbers of 0 and up. Each run of nearby blocks is read through one
 * reused buffer, and every asked-for block is copied into one array, where block() finds it by
 * binary search. A short read stops the fetch, so only the first given_ blocks have bytes.
 */
#include "config/store/FetchedBlocks.h"

#include "config/store/StoreRecords.h"
#include "platform/SafeFile.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

using store::kBlockSize;

FetchedBlocks::FetchedBlocks(const platform::FileLock& file, std::vector<qint32> blocks,
                             const std::function<void(const QString& why)>& failed)
    : blocks_(std::move(blocks))
{
    std::sort(blocks_.begin(), blocks_.end());
    blocks_.erase(std::unique(blocks_.begin(), blocks_.end()), blocks_.end());
    blocks_.erase(blocks_.begin(), std::lower_bound(blocks_.begin(), blocks_.end(), 0));
    bytes_.resize(blocks_.size() * std::size_t(kBlockSize));
    // ReadBytes / 512, that is 2048 blocks.
    constexpr qint64 SpanBlocks = ReadBytes / kBlockSize;
    QByteArray buffer;
    for (std::size_t first = 0; first < blocks_.size();) {
        // The blocks of one read: each within GapBlocks of the one before, all within SpanBlocks of the first.
        std::size_t end = first + 1;
        while (end < blocks_.size() && blocks_[end] - blocks_[end - 1] <= GapBlocks
               && qint64(blocks_[end]) - blocks_[first] < SpanBlocks)
            ++end;
        const qint64 from = qint64(blocks_[first]) * kBlockSize;
        // For example, blocks 10 and 12 are read as one span of 3 blocks: 1536 bytes from offset
        // 5120.
        const qint64 n = (qint64(blocks_[end - 1]) - blocks_[first] + 1) * kBlockSize;
        if (buffer.size() < n)
            buffer.resize(qsizetype(std::min<qint64>(std::max<qint64>(n, 64 * 1024), ReadBytes)));
        QString why;
        const qint64 got = file.readAt(from, buffer.data(), n, &why);
        if (got < 0)
            failed(why);
        // A block counts only when all 512 of its bytes lie within what the read returned.
        for (; first < end && (qint64(blocks_[first]) + 1) * kBlockSize - from <= got; ++first, ++given_)
            std::memcpy(bytes_.data() + given_ * std::size_t(kBlockSize),
                        buffer.constData() + (qint64(blocks_[first]) * kBlockSize - from), std::size_t(kBlockSize));
        // Cut short: what lies past it is not read.
        if (first < end)
            break;
    }
}

const char* FetchedBlocks::block(qint32 block) const
{
    const auto it = std::lower_bound(blocks_.begin(), blocks_.begin() + std::ptrdiff_t(given_), block);
    if (it == blocks_.begin() + std::ptrdiff_t(given_) || *it != block)
        return nullptr;
    return bytes_.data() + std::size_t(it - blocks_.begin()) * std::size_t(kBlockSize);
}
