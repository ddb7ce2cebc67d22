#pragma once
// File work of the placement: names matched ignoring case (the setup package
// comes from Windows), copies that never leave a half-written target.
#include <optional>
#include <string>
#include <vector>

namespace deploy {

// folder + separator + name; no second separator after a root such as "/".
std::string joinPath(const std::string& folder, const std::string& name);
bool isPlainFile(const std::string& path);
bool isFolder(const std::string& path);
// The entry of folder whose name equals name ignoring case (the exact name first).
std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name);
// That entry when there is one, else folder + name: where a file of that name
// lands, as Windows would keep the letter case of a file it overwrites.
std::string pathIgnoringCase(const std::string& folder, const std::string& name);
// Names of plain files in folder whose extension is ext (".INI"), ignoring
// case, in the order the file system lists them.
std::vector<std::string> filesWithExtension(const std::string& folder, const std::string& ext);
// Copies source over target through a temporary file beside the target, and
// leaves the copy writable (not read-only). False when anything failed; the
// old target then stays as it was.
bool copyFileOver(const std::string& source, const std::string& target);
// Keeps a copy of an existing file under backupPath; false when that failed.
bool keepAsBackup(const std::string& path, const std::string& backupPath);

}  // namespace deploy
