#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Whether a checked write of `path` (WriteOptions::replaces) leaves no moment
// at which a file another program puts in its place is written over: the
// file system swaps two names in one step, or moves a file to a name without
// replacing one there, or gives a file a second name. Learnt once for each
// file system by trying those calls on two files of our own beside `path`;
// true when they cannot be tried there (a folder we may not write).
bool replacesOnlyWhatWasChecked(const QString& path);

// What the safe writes ask of a folder's file system as they go.
namespace folder_support {

// Where a file system has no such call, renameat2 with flags gives one of these.
bool flagsRefused(int err);

// Whether link(2) failed for the folder's want of second names rather than
// for the names given: every error but EEXIST (the name is taken) and ENOENT
// (the file is gone). FUSE and network folders refuse it in their own words
// (rclone: EIO), and a refusal is never the answer that no name is free.
bool linkRefused(int err);

// Gives the file `from` the name `to` where no file has it: 0, EEXIST when one
// has, or another error number. Where the file system has neither a rename
// that never replaces nor a second name, a plain rename follows a look at
// the name: free a moment before, it is taken over. Where it gives a second
// name, `holdAtNew` (when given) moves what holds `from` open to `to` before
// the name `from` goes (see holdAtName); where it cannot (another file came to
// `to` at once), what holds it stays as it is.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to,
                         const std::function<void()>& holdAtNew = {});

// Whether the file system that holds `path` may give a file's size out of
// date: a network or FUSE folder (sshfs serves the size it cached for a
// while after another copy saved through another mount), or one not known.
// A local disk gives it as it is, so there a store whose blocks lie beyond
// its end is cut short.
bool sizesMayBeStale(const QString& path);

} // namespace folder_support

} // namespace platform
