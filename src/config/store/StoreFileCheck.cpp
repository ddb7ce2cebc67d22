#include "config/store/StoreFileCheck.h"

#include "config/store/CompoundFileError.h"
#include "config/store/FatTable.h"
#include "config/store/StoreRecords.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"

#include <zlib.h>

#include <array>
#include <memory>

using store::kBlockSize;

void StoreFileCheck::forget()
{
    stamp_.reset();
    crc_.reset();
}

void StoreFileCheck::takeStamp(const platform::FileLock& file)
{
    forget();
    stamp_ = file.stamp();
}

void StoreFileCheck::take(const platform::FileLock& file, const TAbFATTable& fat, const Blocks& blocks)
{
    takeStamp(file);
    if (stamp_)
        crc_ = structureCrc(fat, blocks);
}

void StoreFileCheck::takeFromFile(const platform::FileLock& file, const TAbFATTable& fat)
{
    take(file, fat, fileBlocks(file));
}

void StoreFileCheck::verify(const QString& path, const platform::FileLock& file, const TAbFATTable& fat) const
{
    if (!stamp_)
        return;
    bool same = platform::FileStamp::ofPath(path) == stamp_;
    if (same && crc_)
        same = structureCrc(fat, fileBlocks(file)) == crc_;
    if (!same)
        throw EStoreChangedOutside(platform::messageText(platform::own_text::StoreChangedOutside, {path}));
}

std::optional<quint32> StoreFileCheck::structureCrc(const TAbFATTable& fat, const Blocks& blocks)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    auto add = [&](qint32 block) {
        const char* p = blocks(block);
        if (!p)
            return false;
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(p), uInt(kBlockSize));
        return true;
    };
    if (!add(0))
        return std::nullopt;
    for (qint32 first : {TAbFATTable::RootDirBlock, TAbFATTable::FatBlock})
        for (qint32 block : fat.GetExistingChain(first))
            if (!add(block))
                return std::nullopt;
    return quint32(crc);
}

StoreFileCheck::Blocks StoreFileCheck::fileBlocks(const platform::FileLock& file)
{
    auto buffer = std::make_shared<std::array<char, kBlockSize>>();
    return [&file, buffer](qint32 block) -> const char* {
        const qint64 got = file.readAt(qint64(block) * kBlockSize, buffer->data(), kBlockSize);
        return got == kBlockSize ? buffer->data() : nullptr;
    };
}
