#pragma once
#include "platform/FileStamp.h"

#include <QString>
#include <functional>
#include <optional>

class TAbFATTable;
namespace platform { class FileLock; }

// What a store knows of its file as it last read or wrote it, so that it can
// tell that no other program has written the file or put another in its place
// since: the file's identity, size and modification time, and a CRC of its
// system block, directory and allocation table. The CRC catches what the
// stamp cannot: a rewrite in place of the same size within the clock's
// granularity, or one whose time was set back. It costs a read of those
// blocks, never of the entries' data.
class StoreFileCheck {
public:
    // The 512 bytes of a block, or null where there is none.
    using Blocks = std::function<const char*(qint32 block)>;

    // Nothing known: every verify passes (a file the store does not hold).
    void forget();
    // The held file's stamp now; with `fat`, the CRC of its structure blocks as `blocks` gives them.
    void takeStamp(const platform::FileLock& file);
    void take(const platform::FileLock& file, const TAbFATTable& fat, const Blocks& blocks);
    // The same, reading the blocks from the held file.
    void takeFromFile(const platform::FileLock& file, const TAbFATTable& fat);

    // Raises EStoreChangedOutside (naming `path`) when `path` no longer names
    // that file as it was: another file, another size or time, or other structure blocks.
    void verify(const QString& path, const platform::FileLock& file, const TAbFATTable& fat) const;

private:
    static std::optional<quint32> structureCrc(const TAbFATTable& fat, const Blocks& blocks);
    static Blocks fileBlocks(const platform::FileLock& file);

    std::optional<platform::FileStamp> stamp_;
    std::optional<quint32> crc_;
};
