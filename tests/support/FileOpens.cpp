#include "support/FileOpens.h"

#include <QFile>

#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

FileOpens::FileOpens(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Closes are watched too: the system merges an event with the one queued
    // before it when they are alike, so opens with nothing between are one.
    if (fd_ < 0 || ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE) < 0)
        throw std::runtime_error("cannot watch the opens of " + folder.toStdString());
}

FileOpens::~FileOpens()
{
    ::close(fd_);
}

int FileOpens::of(const QString& name)
{
    collect();
    return counts_.value(name);
}

void FileOpens::collect()
{
    // The events of an open are queued before the open returns.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && (e->mask & IN_OPEN))
                ++counts_[QFile::decodeName(e->name)];
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}
