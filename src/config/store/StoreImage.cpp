#include "config/store/StoreImage.h"

#include "config/store/CompoundFileError.h"
#include "config/store/StoreRecords.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cstring>

using store::kBlockSize;
static_assert(kBlockSize == 512);

StoreImage::StoreImage(const platform::FileLock& file, const QString& fileName, qint64 size)
    : file_(&file)
    , fileName_(fileName)
    , fileSize_(size)
    , size_(size)
{
}

StoreImage::Block& StoreImage::held(qint32 block)
{
    Block*& slot = slots_[block];
    if (!slot)
        slot = &blocks_.emplace_back();
    return *slot;
}

const char* StoreImage::block(qint32 block)
{
    if (isWhole())
        return whole_.constData() + qsizetype(block) * kBlockSize;
    if (!isHeld(block))
        readRun(block, block + 1);
    return slots_.at(block)->data();
}

void StoreImage::read(const std::vector<qint32>& blocks)
{
    if (isWhole())
        return;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (isHeld(blocks[i]))
            continue;
        size_t last = i;
        while (last + 1 < blocks.size() && blocks[last + 1] == blocks[last] + 1 && !isHeld(blocks[last + 1]))
            ++last;
        readRun(blocks[i], blocks[last] + 1);
        i = last;
    }
}

void StoreImage::readRun(qint32 first, qint32 end)
{
    const qint64 from = qint64(first) * kBlockSize;
    const qint64 bytes = std::clamp<qint64>(qint64(end) * kBlockSize, from, fileSize_) - from;
    QByteArray run(qsizetype(end - first) * kBlockSize, '\0');
    QString why;
    const qint64 got = bytes > 0 ? file_->readAt(from, run.data(), bytes, &why) : 0;
    if (got < 0)
        throw ECompoundFileError(platform::messageText(platform::own_text::StoreNotOpened, {fileName_, why}));
    // The file was shortened behind the store's back since it was opened.
    if (got < bytes)
        store::raiseDamaged(QStringLiteral("the file is cut short"));
    for (qint32 block = first; block < end; ++block)
        std::memcpy(held(block).data(), run.constData() + qsizetype(block - first) * kBlockSize, size_t(kBlockSize));
}

void StoreImage::writeBlock(qint32 block, const char* data, qsizetype n)
{
    const qsizetype at = qsizetype(block) * kBlockSize;
    const qsizetype end = at + kBlockSize;
    char* p;
    if (isWhole()) {
        if (whole_.size() < end) {
            // Grown a block at a time, the image would be copied whole for each block.
            if (whole_.capacity() < end)
                whole_.reserve(end + end / 2);
            whole_.resize(end, '\0');
        }
        p = whole_.data() + at;
    } else {
        p = held(block).data();
        size_ = std::max<qint64>(size_, end);
    }
    const size_t used = size_t(std::clamp<qsizetype>(n, 0, kBlockSize));
    std::memcpy(p, data, used);
    std::memset(p + used, 0, size_t(kBlockSize) - used);
}

void StoreImage::truncate(qsizetype size)
{
    whole_.truncate(size);
}

void StoreImage::makeWhole()
{
    if (isWhole())
        return;
    QByteArray whole(qsizetype(size_), Qt::Uninitialized);
    QString why;
    const qint64 got = file_->readAt(0, whole.data(), fileSize_, &why);
    if (got < 0)
        throw ECompoundFileError(platform::messageText(platform::own_text::StoreNotOpened, {fileName_, why}));
    if (got < fileSize_)
        store::raiseDamaged(QStringLiteral("the file is cut short"));
    std::memset(whole.data() + fileSize_, 0, size_t(size_ - fileSize_));
    // What is held replaces what the file has: blocks written since it was read.
    for (const auto& [block, bytes] : slots_) {
        const qsizetype at = qsizetype(block) * kBlockSize;
        std::memcpy(whole.data() + at, bytes->data(), size_t(std::min<qsizetype>(kBlockSize, size_ - at)));
    }
    whole_ = std::move(whole);
    file_ = nullptr;
    slots_.clear();
    blocks_.clear();
}
