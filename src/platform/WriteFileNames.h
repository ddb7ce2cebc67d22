#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// The names of the files a write leaves beside its target for a while: the
// target's name, a tag and the six letters or digits that mkostemp puts in
// place of the X's. Its new content is written to a temporary file; where
// names cannot be swapped, the old file waits under a name of its own until
// the new one is in its place, so a killed write's old file is never taken
// for a half-written one.
namespace platform::write_names {

constexpr char TempTag[] = ".tmp-";
constexpr char MovedOutTag[] = ".old-";
constexpr char TempLetters[] = "XXXXXX";

// The file a rename must replace: a symbolic link is followed, so the link stays.
QString finalTarget(const QString& path);

QByteArray folderOf(const QByteArray& target);

// The names beside `target` that writes of it give their files with `tag`.
std::vector<QByteArray> namesFor(const QByteArray& target, const char* tag);

// A name of a write's files beside `target` (by `tag`) that no other file
// has, for a rename onto it (it holds an empty file of ours until then);
// empty, with errno, when none can be made.
QByteArray freshName(const QByteArray& target, const char* tag = TempTag);

} // namespace platform::write_names
