#include "config/store/StoreImage.h"

#include "config/store/CompoundFileError.h"
#include "config/store/StoreRecords.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

using store::kBlockSize;
static_assert(kBlockSize == 512);

namespace {

// The file's bytes [from, from + n) into `into`, or the error to raise.
void readFile(const platform::FileLock& file, const QString& fileName, qint64 from, char* into, qint64 n)
{
    QString why;
    const qint64 got = n > 0 ? file.readAt(from, into, n, &why) : 0;
    if (got < 0)
        throw ECompoundFileError(store::Failure::IoError, platform::messageText(platform::own_text::StoreNotOpened, {fileName, why}));
    // Fewer bytes than the file had when it was opened: those were not read
    // (the file changed since, or its folder serves it out of date).
    if (got < n)
        throw EStoreReadEndedEarly(fileName);
}

} // namespace

StoreImage::StoreImage(const platform::FileLock& file, const QString& fileName, qint64 size)
    : file_(&file)
    , fileName_(fileName)
    , fileSize_(size)
    , size_(size)
{
}

const char* StoreImage::block(qint32 block)
{
    const qsizetype at = qsizetype(block) * kBlockSize;
    if (isWhole())
        return whole_.constData() + at;
    if (auto it = written_.find(block); it != written_.end())
        return it->second.data();
    if (auto it = kept_.find(block); it != kept_.end())
        return it->second.data();
    read_.fill(0);
    readFile(*file_, fileName_, at, read_.data(), std::clamp<qint64>(fileSize_ - at, 0, kBlockSize));
    if (keepReads_)
        return kept_.emplace(block, read_).first->second.data();
    return read_.data();
}

void StoreImage::keepReads(bool on)
{
    keepReads_ = on;
    if (!on)
        kept_.clear();
}

std::function<const char*(qint32)> StoreImage::takeKeptReads()
{
    auto kept = std::make_shared<std::unordered_map<qint32, Block>>(std::move(kept_));
    keepReads(false);
    return [kept](qint32 block) -> const char* {
        const auto it = kept->find(block);
        return it == kept->end() ? nullptr : it->second.data();
    };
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
        p = written_[block].data();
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
    readFile(*file_, fileName_, 0, whole.data(), fileSize_);
    std::memset(whole.data() + fileSize_, 0, size_t(size_ - fileSize_));
    // Blocks written since the file was read replace what it has.
    for (const auto& [block, bytes] : written_) {
        const qsizetype at = qsizetype(block) * kBlockSize;
        std::memcpy(whole.data() + at, bytes.data(), size_t(std::min<qsizetype>(kBlockSize, size_ - at)));
    }
    whole_ = std::move(whole);
    file_ = nullptr;
    written_.clear();
    keepReads(false);
}
