/*
 * Records what the store knows of its file (a stamp, a CRC of the structure blocks, or the blocks
 * read at open) and checks before each read or write that no other program has changed or replaced
 * the file since. The take methods and takeRead set that knowledge after an open or a write, each
 * starting from forget. verifyStamp (reads) and verify (writes) go through checkStamp, then
 * checkStructure, and, where only the times moved, takeMovedTimes. The rename-related checks and
 * confirmContent handle a file taken out of its place and put back. The state is mutable so that
 * these const checks can adopt a moved stamp and a CRC taken late.
 */
#include "config/store/StoreFileCheck.h"

#include "config/store/CompoundFileError.h"
#include "config/store/FatTable.h"
#include "config/store/FetchedBlocks.h"
#include "config/store/StoreRecords.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"
#include "platform/SystemErrorText.h"

#include <zlib.h>

#include <cerrno>
#include <memory>

using store::kBlockSize;

// Each take and lose calls this first, so nothing from an earlier file survives.
void StoreFileCheck::forget()
{
    knows_ = Knows::Nothing;
    stamp_.reset();
    crc_.reset();
    read_ = nullptr;
    unconfirmed_ = false;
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
    // With no stamp, the file is not known to be ours, and every verify refuses, as after lose.
    knows_ = stamp_ ? Knows::File : Knows::Lost;
}

void StoreFileCheck::take(const platform::FileStamp& stamp, const TAbFATTable& fat, const Blocks& blocks,
                          bool confirmed)
{
    forget();
    knows_ = Knows::File;
    stamp_ = stamp;
    // A null structure block leaves crc_ empty, and checkStructure then compares no CRC.
    crc_ = structureCrc(fat, blocks);
    unconfirmed_ = !confirmed;
}

void StoreFileCheck::takeRead(const platform::FileStamp& stamp, Blocks read)
{
    forget();
    knows_ = Knows::File;
    stamp_ = stamp;
    // crc_ stays empty here; checkStructure takes it from these blocks at the first verify.
    read_ = std::move(read);
}

void StoreFileCheck::refuse(const QString& path)
{
    throw EStoreChangedOutside(platform::messageText(platform::own_text::StoreChangedOutside, {path}));
}

void StoreFileCheck::unread(const QString& path, const QString& reason, bool forWrite)
{
    // A read says what a failed read of a block says.
    const int text = forWrite ? platform::own_text::StoreNotWritten : platform::own_text::StoreNotOpened;
    throw EStoreCheckUnread(platform::messageText(text, {path, reason}), reason);
}

std::optional<platform::FileStamp> StoreFileCheck::stampOf(const QString& path, const QString& file, bool forWrite)
{
    int err = 0;
    const std::optional<platform::FileStamp> stamp = platform::FileStamp::ofPath(file, &err);
    // No file by that name is a change; a name that cannot be looked at (a
    // failing disk, a dropped share) tells nothing of one.
    if (!stamp && err != ENOENT && err != ENOTDIR)
        unread(path, platform::systemErrorText(err), forWrite);
    // No stamp here means no file by that name; every caller treats that as a change.
    return stamp;
}

platform::FileStamp StoreFileCheck::heldStamp(const QString& path, const platform::FileLock& held)
{
    int err = 0;
    const std::optional<platform::FileStamp> stamp = held.stamp(&err);
    if (!stamp)
        unread(path, platform::systemErrorText(err));
    // unread never returns, so this dereference is reached only with a stamp.
    return *stamp;
}

void StoreFileCheck::compare(const QString& path, const platform::FileLock& held, qint64 size,
                             const Content& content)
{
    QString why;
    switch (held.compareInChunks(size, content, &why)) {
    case platform::FileLock::Comparison::Same:
        return;
    case platform::FileLock::Comparison::Differs:
        // refuse never returns, so Differs does not fall through into the Unread case.
        refuse(path);
    case platform::FileLock::Comparison::Unread:
        unread(path, why);
    }
}

std::optional<platform::FileStamp> StoreFileCheck::checkStamp(const QString& path, bool forWrite) const
{
    if (knows_ == Knows::Nothing)
        return std::nullopt;
    if (knows_ == Knows::Lost)
        refuse(path);
    const std::optional<platform::FileStamp> now = stampOf(path, path, forWrite);
    // Made read-only since, and by its stamp not written: said so, not taken for a change.
    if (forWrite && now && now->readOnly() && now->sameContentStampAs(*stamp_))
        throw EStoreReadOnly(path);
    // Identity, size and mode must match; only the times may have moved.
    if (!now || !now->sameFileAs(*stamp_) || now->size != stamp_->size || now->mode != stamp_->mode)
        refuse(path);
    // Nothing moved: the caller skips the work that moved times call for.
    if (*now == *stamp_)
        return std::nullopt;
    return now;
}

void StoreFileCheck::takeMovedTimes(const QString& path, const platform::FileLock& file,
                                    const platform::FileStamp& now, const Content& whole) const
{
    if (whole)
        compare(path, file, stamp_->size, whole);
    else if (now.modifiedSeconds == stamp_->modifiedSeconds && now.modifiedNanoseconds == stamp_->modifiedNanoseconds)
        refuse(path);
    // Ours as it was: taken with its times as they are now.
    if (!file.holds(path))
        refuse(path);
    // Adopted only after every check above has passed, so later verifies compare against these
    // times.
    stamp_ = now;
}

void StoreFileCheck::checkStructure(const QString& path, const platform::FileLock& file, const TAbFATTable& fat,
                                    bool forWrite) const
{
    // The blocks from the open are used once, and read_ is then cleared, so each later verify
    // compares against crc_.
    if (read_) {
        crc_ = structureCrc(fat, read_);
        read_ = nullptr;
    }
    // The held file's structure blocks are read again on each call.
    if (crc_ && structureCrc(fat, fileBlocks(file, path, fat, forWrite)) != crc_)
        refuse(path);
}

void StoreFileCheck::verifyStamp(const QString& path, const platform::FileLock& file, const TAbFATTable& fat) const
{
    const std::optional<platform::FileStamp> moved = checkStamp(path, false);
    // For a read, an unchanged stamp is enough; the structure is read only when the times moved.
    if (!moved)
        return;
    checkStructure(path, file, fat, false);
    takeMovedTimes(path, file, *moved, nullptr);
}

void StoreFileCheck::verify(const QString& path, const platform::FileLock& file, const TAbFATTable& fat,
                            const Content& whole) const
{
    const std::optional<platform::FileStamp> moved = checkStamp(path, true);
    // A write checks the structure even when the stamp is unchanged, since coarse times can hide a
    // rewrite.
    checkStructure(path, file, fat, true);
    if (moved)
        takeMovedTimes(path, file, *moved, whole);
}

void StoreFileCheck::verifyTakenOut(const QString& path, const QString& file, const platform::FileLock& held) const
{
    if (knows_ == Knows::Nothing)
        return;
    if (knows_ == Knows::Lost)
        refuse(path);
    const std::optional<platform::FileStamp> out = stampOf(path, file);
    // The times are not compared, because the rename moved them; the lock's own stamp must also
    // match the file now named `file`.
    if (!out || !out->sameFileAs(*stamp_) || out->size != stamp_->size || !heldStamp(path, held).sameFileAs(*out))
        refuse(path);
}

void StoreFileCheck::verifyTakenOutContent(const QString& path, const platform::FileLock& held,
                                           const Content& asChecked) const
{
    if (knows_ == Knows::Nothing)
        return;
    if (knows_ == Knows::Lost)
        refuse(path);
    compare(path, held, stamp_->size, asChecked);
}

void StoreFileCheck::takePutBack(const QString& path, const platform::FileLock& held) const
{
    // A path that cannot be looked at now does not matter: should it lead to
    // another file, the next verify says so.
    const std::optional<platform::FileStamp> now = held.stampAtName(path);
    // Returns without change unless the file is known, `path` can be looked at, its stamp differs
    // from the one kept, and its size is unchanged.
    if (knows_ != Knows::File || !stamp_ || !now || *now == *stamp_ || now->size != stamp_->size)
        return;
    stamp_ = now;
    // The content is still to be confirmed by confirmContent reading it whole.
    unconfirmed_ = true;
}

void StoreFileCheck::confirmContent(const QString& path, const platform::FileLock& held, qint64 size,
                                    const Content& asWritten) const
{
    // A size mismatch is refused before any bytes are read.
    if (held.size() != size)
        refuse(path);
    compare(path, held, size, asWritten);
    unconfirmed_ = false;
}

std::vector<qint32> StoreFileCheck::structureBlocks(const TAbFATTable& fat)
{
    // Block 0 comes first, then the chains: a directory chain of 3, 7 and a table chain of 2 give
    // 0, 3, 7, 2.
    std::vector<qint32> blocks{0};
    for (qint32 first : {TAbFATTable::RootDirBlock, TAbFATTable::FatBlock}) {
        const std::vector<qint32> chain = fat.GetExistingChain(first);
        blocks.insert(blocks.end(), chain.begin(), chain.end());
    }
    return blocks;
}

std::optional<quint32> StoreFileCheck::structureCrc(const TAbFATTable& fat, const Blocks& blocks)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    for (qint32 block : structureBlocks(fat)) {
        const char* p = blocks(block);
        // A single missing block gives no CRC at all, rather than a CRC of part of the structure.
        if (!p)
            return std::nullopt;
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(p), uInt(kBlockSize));
    }
    return quint32(crc);
}

StoreFileCheck::Blocks StoreFileCheck::fileBlocks(const platform::FileLock& file, const QString& path,
                                                  const TAbFATTable& fat, bool forWrite)
{
    // Cut short, a block reads as none: the file is not the one whose structure was kept.
    auto fetched = std::make_shared<FetchedBlocks>(file, structureBlocks(fat), [&](const QString& why) {
        unread(path, why, forWrite);
    });
    // The shared pointer keeps the fetched blocks alive for as long as the returned function is
    // held.
    return [fetched](qint32 block) { return fetched->block(block); };
}
