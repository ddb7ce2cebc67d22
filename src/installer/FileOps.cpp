/*
 * Path and file helpers for placing files. Lookups try the exact name first, then fall back to a
 * case-insensitive scan of the directory. Copies go to a "<target>.part" file, which is synced,
 * given its mode, closed and then renamed over the target. Fd closes descriptors on every early
 * return. writeAll and copyContents retry calls interrupted by signals and keep looping over short
 * writes.
 */
#include "FileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace deploy {
namespace {

// Closes the descriptor it holds unless it was handed back.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Hands the descriptor over so the caller can close it and check close's result; the destructor
  // then does nothing.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    // A write of zero bytes also counts as failure, so the loop cannot spin without progress.
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool copyContents(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t r = ::read(from, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    if (!writeAll(to, buffer, static_cast<std::size_t>(r))) return false;
  }
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  // A folder already ending in either separator gets none added: "/" and "a.txt" give "/a.txt". An
  // empty folder also gives "/a.txt".
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + "/" + name;
}

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> findIgnoringCase(const std::string& folder, const std::string& name) {
  const std::string exact = joinPath(folder, name);
  if (isPlainFile(exact)) return exact;
  // The scan runs only when the exact name is not a plain file; a matching entry that is a folder
  // is skipped and the scan goes on.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return std::nullopt;
  while (const dirent* e = readdir(dir.get())) {
    if (strcasecmp(e->d_name, name.c_str()) == 0 && isPlainFile(joinPath(folder, e->d_name)))
      return joinPath(folder, e->d_name);
  }
  return std::nullopt;
}

std::string pathIgnoringCase(const std::string& folder, const std::string& name) {
  return findIgnoringCase(folder, name).value_or(joinPath(folder, name));
}

std::vector<std::string> filesWithExtension(const std::string& folder, const std::string& ext) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return names;
  while (const dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    // The name must be longer than ext, so a file named just ".INI" is not listed.
    if (name.size() <= ext.size() || strcasecmp(name.c_str() + name.size() - ext.size(), ext.c_str()) != 0) continue;
    if (isPlainFile(joinPath(folder, name))) names.push_back(name);
  }
  return names;
}

bool copyFileOver(const std::string& source, const std::string& target) {
  Fd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!from.ok()) return false;
  struct stat st {};
  if (fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string temp = target + ".part";
  // Normal attributes: the copy is writable by its owner whatever the source was.
  const mode_t mode = (st.st_mode & 0777) | S_IWUSR;
  Fd to(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!to.ok()) return false;
  // fchmod sets the mode again because open applies the umask to it and ignores it when the .part
  // file already exists.
  const bool written = copyContents(from.get(), to.get()) && ::fsync(to.get()) == 0 && ::fchmod(to.get(), mode) == 0;
  const bool closed = ::close(to.release()) == 0;
  // The rename comes only after a successful close, so the target is either the old file or the
  // whole copy; on any failure the .part file is removed.
  if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool keepAsBackup(const std::string& path, const std::string& backupPath) {
  return copyFileOver(path, backupPath);
}

}  // namespace deploy
