#pragma once
#include <QHash>
#include <QString>

// Counts the opens of the files in one folder while it lives, as the system
// sees them (inotify), so a test can tell a file read once from one read
// again at every lookup.
class FileOpens {
public:
    explicit FileOpens(const QString& folder);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // Opens of the file of this name in the folder so far.
    int of(const QString& name);

private:
    void collect();
    int fd_ = -1;
    QHash<QString, int> counts_;
};
