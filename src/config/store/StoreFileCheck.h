#pragma once
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TAbFATTable;
namespace platform { class FileLock; }

// What a store knows of its file as it last read or wrote it, so that it can
// tell that no other program has written the file or put another in its place
// since: the file's stamp (identity, size, modification and status-change
// times) and a CRC of its system block, directory and allocation table. The
// status-change time shows a rewrite in place whose time was set back; the
// CRC catches a rewrite of the structure where the file system's times are
// too coarse to show it. The CRC costs a read of those blocks, never of the
// entries' data, and is taken at writes only: a read needs one look at the
// stamp, and an open hands over the blocks it read, whose CRC is taken only
// when the first write needs it.
class StoreFileCheck {
public:
    // The 512 bytes of a block, or null where there is none.
    using Blocks = std::function<const char*(qint32 block)>;

    // Nothing known: every verify passes (a store that has not yet put its
    // file on disk, or whose writer of the tests keeps it elsewhere).
    void forget();
    // The file at the path may no longer be the one the store wrote: every
    // verify refuses, until the store opens the file again.
    void lose();
    bool knowsFile() const { return knows_ != Knows::Nothing; }
    // A stamp of the file (none: the file is not known to be ours).
    void take(const std::optional<platform::FileStamp>& stamp);
    // A stamp of the file and the CRC of its structure blocks as `blocks` gives them.
    // Not `confirmed`: the file is the one written by its stamp, but what it
    // holds could not be read back (confirmContent tells it later).
    void take(const platform::FileStamp& stamp, const TAbFATTable& fat, const Blocks& blocks, bool confirmed = true);
    // A stamp of the file and the blocks read from it since (null for a block
    // not read): the CRC of its structure is taken from them at the first verify.
    void takeRead(const platform::FileStamp& stamp, Blocks read);

    // Each verify raises EStoreChangedOutside (naming `path`) when the file
    // is not the one known (or no file has its name), and EStoreCheckUnread
    // when it cannot be read or looked at to tell.
    // For a read: the stamp of `path` must be the one kept; where only its
    // times moved, and its modification time with them, the structure blocks
    // of the held file must give the CRC kept (see verify).
    void verifyStamp(const QString& path, const platform::FileLock& file, const TAbFATTable& fat) const;
    // Whether the n bytes of a file from `at` are what the store checked (or wrote) there.
    using Content = std::function<bool(qint64 at, const char* bytes, qint64 n)>;
    // For a write: the same, and the structure blocks of the held file must
    // give the CRC kept; a file made read-only since (and by its stamp not
    // written) raises EStoreReadOnly. A FUSE or network folder moves a
    // file's times by itself (rclone sets them anew as a file is opened for
    // writing, renamed or closed): where only the times moved, the held file
    // read whole must be `whole`, when given, and its stamp is taken anew.
    // Without it, the structure tells, unless the modification time stayed
    // (a write whose time was set back shows only by its status-change time).
    void verify(const QString& path, const platform::FileLock& file, const TAbFATTable& fat,
                const Content& whole = nullptr) const;
    // After a rename, the file that came out of `path`'s place, now called
    // `file`, must be the held one, with the size kept (the rename moved its
    // status-change time, and on some folders its modification time)...
    void verifyTakenOut(const QString& path, const QString& file, const platform::FileLock& held) const;
    // ... and, read whole, `asChecked` its content.
    void verifyTakenOutContent(const QString& path, const platform::FileLock& held, const Content& asChecked) const;
    // After a write that took the file out of `path`'s place put it back
    // there (refused, or failed at the final rename), by a rename that moved
    // its times and, where names are given by links, on some file systems
    // its number: where `path` leads to the held file, with the size kept,
    // that file is taken by one look at its name, to be confirmed by a read whole.
    void takePutBack(const QString& path, const platform::FileLock& held) const;
    // Whether what the file holds is still to be confirmed by a read.
    bool contentUnconfirmed() const { return unconfirmed_; }
    // Reads the held file whole: it must be `size` bytes of `asWritten`; once
    // it is, it is confirmed.
    void confirmContent(const QString& path, const platform::FileLock& held, qint64 size,
                        const Content& asWritten) const;

private:
    enum class Knows { Nothing, File, Lost };

    // The look at `path` where only its times moved from the stamp kept;
    // none where it is the stamp kept. Any other change is refused.
    std::optional<platform::FileStamp> checkStamp(const QString& path, bool forWrite) const;
    // The structure blocks of the held file must give the CRC kept (taken
    // first, from the blocks opening read, where it is not yet).
    void checkStructure(const QString& path, const platform::FileLock& file, const TAbFATTable& fat,
                        bool forWrite) const;
    // Takes `now`, the same file with only its times moved, once the held
    // file is seen to be the one kept (its structure already checked): read
    // whole against `whole` where the store holds it all (a write).
    void takeMovedTimes(const QString& path, const platform::FileLock& file, const platform::FileStamp& now,
                        const Content& whole) const;
    [[noreturn]] static void refuse(const QString& path);
    // EStoreCheckUnread naming `path`, worded for a write or for a read.
    [[noreturn]] static void unread(const QString& path, const QString& reason, bool forWrite = true);
    // The stamp of `file` (none: no file has that name), or EStoreCheckUnread naming `path`.
    static std::optional<platform::FileStamp> stampOf(const QString& path, const QString& file, bool forWrite = true);
    static platform::FileStamp heldStamp(const QString& path, const platform::FileLock& held);
    // The held file's first `size` bytes are `content`, or the refusal or
    // EStoreCheckUnread naming `path`.
    static void compare(const QString& path, const platform::FileLock& held, qint64 size, const Content& content);
    // The blocks the CRC covers, in its order: the system block, the directory's chain, the table's chain.
    static std::vector<qint32> structureBlocks(const TAbFATTable& fat);
    static std::optional<quint32> structureCrc(const TAbFATTable& fat, const Blocks& blocks);
    // The structure blocks of the held file, read before the CRC is taken of them.
    static Blocks fileBlocks(const platform::FileLock& file, const QString& path, const TAbFATTable& fat,
                             bool forWrite = true);

    Knows knows_ = Knows::Nothing;
    // Taken anew by a put-back of our own, which a write's check sees as it goes.
    mutable std::optional<platform::FileStamp> stamp_;
    // The CRC, or until the first verify the blocks to take it from.
    mutable std::optional<quint32> crc_;
    mutable Blocks read_;
    mutable bool unconfirmed_ = false;
};
