#pragma once
#include "platform/FileLock.h"
#include "platform/FileStamp.h"
#include "platform/FolderSupport.h"
#include "platform/WriteLeftovers.h"
#include "platform/Outcome.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// The questions a checked write asks of the file it is to replace.
enum class ReplaceCheck {
    InPlace,  // the file at the path, right before the replace
    TakenOut, // the file the replace took out of the path's place, under a name of
              // ours (its status-change time moved by the rename): the one checked?
    Content,  // and does it hold what was checked (a read of it whole)?
};

// The new file of a checked write in its place, as the write left it.
struct WrittenFile {
    FileStamp stamp;
    // Empty once what the file holds, read back, is what was written; else
    // why it could not be read back: it is the file written, by its stamp,
    // but what it holds is not yet confirmed.
    QString unread;
};

// Where the files are when a checked replace met a surprise that it could
// not undo whole: the file taken out of the target's place is kept under a
// name of its own, "<target>.kept" (numbered when taken), moved there or,
// where it cannot be moved, copied there; failing both, it is where it is.
struct ReplaceAside {
    enum class AtPath { Ours, Another, Nothing };
    AtPath atPath = AtPath::Another; // what the target's name leads to now
    QString kept;                    // the file taken out of the target's place; empty when another
                                     // program put it back in its place meanwhile
    QString reason;                  // why it could not go back; empty when another file took its place
    QString alsoKept;                // a file another program put in our file's place meanwhile,
                                     // which could not go back there; empty when none
};

struct WriteOptions {
    // The new file gets no write permission (the system log between writes);
    // our own next rewrite replaces it all the same.
    bool readOnly = false;
    // The file is made only where there is none: one that another program
    // made meanwhile is left alone and the write fails ("the file exists").
    bool mustBeNew = false;
    // When given, the new file is locked before it takes the old one's place
    // and the lock moves here, so no other holder can slip in between.
    FileLock* lock = nullptr;
    // When given, the old file is replaced only while this accepts it. It is
    // asked once the new file is flushed, right before the replace, of the
    // path (InPlace), and then of the file that the replace took out of the
    // path's place (TakenOut, then Content). Where the file system swaps two
    // names in one step, the new file is swapped in, and a refusal swaps them
    // back. Elsewhere the old file is moved out and asked TakenOut (a refusal
    // puts it back), the new one is put in by a call that never replaces,
    // and then Content is asked (a refusal moves ours out again and puts the
    // old one back): no file has the path's name only for a moment. A
    // refused write comes back refused: the check that refused knows why.
    std::function<bool(const QString& file, ReplaceCheck check)> replaces;
    // With `replaces`: set (and the write refused) when a refusal or a failure
    // could not be undone whole.
    std::optional<ReplaceAside>* aside = nullptr;
    // With `replaces`: set when the write took the old file out of its place
    // and put it back there, refused or failed: by a rename, which moved its
    // status-change time, and where names are given by links, on some file
    // systems its number. The lock, when given, holds it at its place again.
    bool* putBack = nullptr;
    // With `lock`: receives the new file's stamp in its place, one look by
    // its name that leads to the held file, once what the file holds, read
    // back, is what was written (or could not be read back, as said). It
    // stays empty when another program may have changed the file right after
    // the replace.
    std::optional<WrittenFile>* written = nullptr;

    // Seams for tests; the program leaves them as they are.
    struct ForTests {
        // The moments of a write at which a test can make another program's change land.
        enum class Moment {
            Flushed,  // the new file is whole and flushed; the old one is not yet checked
            Checked,  // the old file was accepted and is about to be replaced
            Replaced, // the new file has taken the old one's place and is not yet read back
        };
        // Runs at each moment of the write.
        std::function<void(Moment)> atMoment;
        // How long the temporary and moved-out files that killed writes of
        // this file left must have been unchanged before a write removes
        // them: 0 lets a test see them go at once.
        qint64 leftoverAgeSeconds = LeftoverAgeSeconds;
    };
    ForTests forTests;
};

// Writes a whole file through a temporary file beside it and a rename. Every
// write, the flush to disk and the close are checked before the rename, so a
// full disk, a size limit or any write error leaves the previous file exactly
// as it was and fails, with the reason. The new
// file keeps the old one's permissions; a read-only old file is replaced too
// (the rename needs write access to the folder only). A write that succeeds
// also removes the files that killed writes of the same file left beside it
// (temporary files, "<name>.tmp-" and six letters or digits, and old files
// moved out, "<name>.old-" and six, unchanged for LeftoverAgeSeconds),
// and nothing else.
Outcome writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options = {});

// Reads a whole regular file of at most maxSize bytes; false for anything
// else (devices and pipes are refused without reading them).
bool readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = 64 * 1024 * 1024,
                   QString* error = nullptr);

} // namespace platform
