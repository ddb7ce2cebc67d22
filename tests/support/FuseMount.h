#pragma once
// Real FUSE mounts of local folders for tests: bindfs (plain and with
// hard_remove), sshfs to an sftp-server served on 127.0.0.1 by socat (no ssh
// daemon), and rclone's VFS with its write cache. Each is a process of the
// test that lives as long as its object; the mount goes with it, and with the
// test process should that die first.
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// Why this machine cannot mount FUSE file systems at all (no /dev/fuse);
// empty when it can.
QString fuseUnavailable();

// A process of the test that is stopped (SIGTERM, then SIGKILL) when its
// object goes, and told SIGTERM by the system should the test process die first.
class ChildProcess {
public:
    // Output goes to `logFile`, which error() reads back: a pipe nobody
    // reads would stall a chatty daemon.
    ChildProcess(const QString& program, const QStringList& args, const QString& logFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running();
    // Waits up to ms for the process to end by itself.
    bool endsWithin(int ms);
    void stop();
    // What the process said, and how it ended when it did.
    QString error() const;
    QString command() const;

private:
    std::unique_ptr<QProcess> process_;
    QString logFile_;
};

// socat on 127.0.0.1 starting one sftp-server for each connection.
class SftpServer {
public:
    // Empty on success, else why it did not start.
    QString start(const QString& logFile);
    int port() const { return port_; }

private:
    std::unique_ptr<ChildProcess> socat_;
    int port_ = 0;
};

class FuseMount {
public:
    enum class Kind { Bindfs, BindfsHardRemove, Sshfs, Rclone };

    // Mounts the local folder `source` at `mountPoint` (an empty folder);
    // `sftp` serves sshfs, `workDir` keeps the logs and rclone's cache.
    // Empty on success, else why the mount could not be made.
    QString mount(Kind kind, const QString& source, const QString& mountPoint, const QString& workDir,
                  const SftpServer* sftp = nullptr);
    // Unmounts and stops the process; empty when it went cleanly, else what was left.
    QString unmount();
    ~FuseMount();

    QString path() const { return mountPoint_; }

private:
    std::unique_ptr<ChildProcess> daemon_;
    QString mountPoint_;
};
