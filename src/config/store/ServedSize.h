#pragma once
#include <QString>

namespace store {

// Whether the file system that holds `path` may give a file's size out of
// date: a network or FUSE folder (sshfs serves the size it cached for a
// while after another copy saved through another mount), or one not known.
// A local disk gives it as it is, so there a store whose blocks lie beyond
// its end is cut short.
bool sizesMayBeStale(const QString& path);

} // namespace store
