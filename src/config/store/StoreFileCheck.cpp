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
    knows_ = Knows::Nothing;
    stamp_.reset();
    crc_.reset();
}

void StoreFileCheck::lose()
{
    forget();
    knows_ = Knows::Lost;
}

void StoreFileCheck::take(const std::optional<platform::FileStamp>& stamp)
{
    forget();
    stamp_ = stamp;
    knows_ = stamp_ ? Knows::File : Knows::Lost;
}

void StoreFileCheck::take(const platform::FileStamp& stamp, const TAbFATTable& fat, const Blocks& blocks)
{
    forget();
    knows_ = Knows::File;
    stamp_ = stamp;
    crc_ = structureCrc(fat, blocks);
}

void StoreFileCheck::refuse(const QString& path)
{
    throw EStoreChangedOutside(platform::messageText(platform::own_text::StoreChangedOutside, {path}));
}

void StoreFileCheck::verifyStamp(const QString& path) const
{
    if (knows_ == Knows::Nothing)
        return;
    if (knows_ == Knows::Lost || platform::FileStamp::ofPath(path) != stamp_)
        refuse(path);
}

void StoreFileCheck::verify(const QString& path, const platform::FileLock& file, const TAbFATTable& fat) const
{
    verifyStamp(path);
    if (crc_ && structureCrc(fat, fileBlocks(file)) != crc_)
        refuse(path);
}

void StoreFileCheck::verifyTakenOut(const QString& path, const QString& file, const platform::FileLock& held,
                                    const Content& asChecked) const
{
    if (knows_ == Knows::Nothing)
        return;
    const std::optional<platform::FileStamp> out = platform::FileStamp::ofPath(file);
    if (knows_ == Knows::Lost || !out || !out->sameContentStampAs(*stamp_) || held.stamp() != out)
        refuse(path);
    if (!held.readInChunks(out->size, asChecked))
        refuse(path);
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
