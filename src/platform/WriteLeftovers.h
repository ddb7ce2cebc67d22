#pragma once
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// How long a temporary file of a write (or an old file it moved out) must
// have been left unchanged before another write takes it for one a killed
// write left: a write still running
// elsewhere (through another mount, whose locks this one may not see) keeps
// changing its files, or renames them, long before that.
constexpr qint64 LeftoverAgeSeconds = 24 * 3600;

// A checked write that cannot swap names moves the old file out of its
// place as "<name>.old-" and six letters or digits until its own file is in;
// one killed in between leaves no file at the path, and its old file there.
struct MovedOutFile {
    enum class Outcome {
        NoneThere, // no such file that `whole` accepts
        PutBack,   // `file` is at the path again
        Taken,     // another file came to the path meanwhile: it stays, and so does `file`
        InUse,     // `file` is held by a write still running
        Failed,    // `file` could not be put back, for `reason`
    };
    Outcome outcome = Outcome::NoneThere;
    QString file;
    QString reason;
};

// Where no file is at `path`: puts back the newest (last modified) such file
// that `whole` accepts by a call that never replaces, so a file another
// program made at the path meanwhile stays. The others stay as they are:
// once a write puts a file in its place, it removes those old enough.
MovedOutFile putBackMovedOut(const QString& path, const std::function<bool(const QString& file)>& whole);

namespace write_leftovers {

// Removes what writes of `target` that were killed left beside it: the
// temporary files, and the old files moved out of its place after the new
// one was in, whose status has not changed for `ageSeconds` before `now`
// (the status-change time of the file just written, so the file system's own
// clock judges). A write still running, here or through another mount whose
// locks this one cannot see, changes its files or renames them long before.
void removeWhatKilledWritesLeft(const QByteArray& target, const FileStamp& now, qint64 ageSeconds);

} // namespace write_leftovers

} // namespace platform
