/*
 * Starts FUSE daemons and an sftp server as child processes of the test, then polls every 20 ms
 * until the mount shows in /proc/self/mountinfo or the server accepts a connection. ChildProcess
 * wraps a QProcess that logs to a file and is ended with SIGTERM, then SIGKILL. SftpServer runs
 * socat on a free loopback port and makes up to three attempts. FuseMount builds each kind's
 * command line and starts the daemon; unmount calls fusermount3, falls back to a lazy unmount, and
 * then waits for the daemon to end.
 */
#include "support/FuseMount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A mount or a server that takes longer than this to come up on a busy
// machine is not coming.
constexpr int ComesUpMs = 20000;
// How long to wait for a process to end after SIGTERM, again after SIGKILL, and for fusermount3 to
// finish.
constexpr int EndsMs = 10000;

// The mount points of this process's namespace, as /proc gives them (a
// space or a backslash in a path is escaped as octal there).
bool isMountPoint(const QString& path)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    // An unreadable file reads as not mounted, so a wait for the mount runs to its time limit.
    if (!info.open(QIODevice::ReadOnly))
        return false;
    QByteArray escaped = QFile::encodeName(path);
    // The backslash goes first: "/tmp/a b" becomes "/tmp/a\040b", whereas escaping the space first
    // would turn its new backslash into "\134".
    escaped.replace("\\", "\\134").replace(" ", "\\040");
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The fifth field of each mountinfo line is the mount point.
        if (fields.size() > 4 && fields[4] == escaped)
            return true;
    }
    return false;
}

// A port on 127.0.0.1 that nothing listens on at this moment.
int freeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0, left there by the zeroed address, lets the system pick a port, which getsockname
    // then reads; the socket closes at once, so the port may be taken again before use.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool listens(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

QString missingProgram(const QString& program)
{
    // A name found on PATH, or a path to an executable file such as the sftp-server one, counts as
    // installed.
    if (!QStandardPaths::findExecutable(program).isEmpty() || QFileInfo(program).isExecutable())
        return {};
    return QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(program);
}

} // namespace

QString fuseUnavailable()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("this machine has no /dev/fuse: no FUSE file system can be mounted here");
    return {};
}

ChildProcess::ChildProcess(const QString& program, const QStringList& args, const QString& logFile)
    : process_(std::make_unique<QProcess>()), logFile_(logFile)
{
    process_->setProgram(program);
    process_->setArguments(args);
    // With input from the null device, a daemon never waits on the test's input; output truncates
    // the log and errors append to it.
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(logFile);
    process_->setStandardErrorFile(logFile, QIODevice::Append);
    // A FUSE daemon told SIGTERM unmounts its folder: a test that crashes leaves no mount behind.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->start();
    process_->waitForStarted(ComesUpMs);
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::running()
{
    // waitForFinished(0) checks, without waiting, for an exit that no event loop has noticed yet.
    return process_->state() != QProcess::NotRunning && !process_->waitForFinished(0);
}

bool ChildProcess::endsWithin(int ms)
{
    return process_->state() == QProcess::NotRunning || process_->waitForFinished(ms);
}

void ChildProcess::stop()
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    if (!process_->waitForFinished(EndsMs)) {
        process_->kill();
        process_->waitForFinished(EndsMs);
    }
}

QString ChildProcess::command() const
{
    return (QStringList{process_->program()} + process_->arguments()).join(' ');
}

QString ChildProcess::error() const
{
    QFile log(logFile_);
    QString said = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed() : QString();
    // A failed start replaces the log text, and an ended process adds its exit code; only the last
    // 600 characters are kept.
    if (process_->error() == QProcess::FailedToStart)
        said = QStringLiteral("it did not start: %1").arg(process_->errorString());
    else if (process_->state() == QProcess::NotRunning)
        said += QStringLiteral(" (it ended with %1)").arg(process_->exitCode());
    return QStringLiteral("%1: %2").arg(command(), said.right(600));
}

QString SftpServer::start(const QString& logFile)
{
    const QString sftpServer = QStringLiteral("/usr/lib/openssh/sftp-server");
    for (const QString& program : {QStringLiteral("socat"), sftpServer})
        if (const QString missing = missingProgram(program); !missing.isEmpty())
            return missing;
    // Another program may take the port between our look and socat's bind: then try another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt takes a new port; the previous socat is stopped when its object is
        // replaced.
        port_ = freeLocalPort();
        socat_ = std::make_unique<ChildProcess>(
            QStringLiteral("socat"),
            QStringList{QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork").arg(port_),
                        QStringLiteral("EXEC:%1").arg(sftpServer)},
            logFile);
        QElapsedTimer waited;
        waited.start();
        while (socat_->running() && !listens(port_) && waited.elapsed() < ComesUpMs)
            QThread::msleep(20);
        if (socat_->running() && listens(port_))
            return {};
    }
    // After three attempts, this names the last port and what the last socat said.
    return QStringLiteral("the sftp server did not listen on 127.0.0.1:%1: %2").arg(port_).arg(socat_->error());
}

QString FuseMount::mount(Kind kind, const QString& source, const QString& mountPoint, const QString& workDir,
                         const SftpServer* sftp)
{
    if (const QString no = fuseUnavailable(); !no.isEmpty())
        return no;
    QDir().mkpath(mountPoint);
    // canonicalFilePath needs the folder to exist, hence the mkpath first; the resolved path is
    // what isMountPoint compares.
    mountPoint_ = QFileInfo(mountPoint).canonicalFilePath();
    // The folder's name also names the log, configuration and cache in workDir, so mounts at
    // differently named folders keep separate files.
    const QString name = QFileInfo(mountPoint_).fileName();
    QString program;
    QStringList args;
    switch (kind) {
    case Kind::Bindfs:
        program = QStringLiteral("bindfs");
        // -f keeps the daemon in the foreground, so the started process is the mount's own and
        // ends with its object.
        args = QStringList{"-f", source, mountPoint_};
        break;
    case Kind::BindfsHardRemove:
        program = QStringLiteral("bindfs");
        args = QStringList{"-f", "-o", "hard_remove", source, mountPoint_};
        break;
    case Kind::Sshfs:
        if (!sftp)
            return QStringLiteral("sshfs needs an sftp server");
        program = QStringLiteral("sshfs");
        // directport connects straight to the socat port, without ssh.
        args = QStringList{"-f", "-o", QStringLiteral("directport=%1").arg(sftp->port()),
                           QStringLiteral("127.0.0.1:%1").arg(source), mountPoint_};
        break;
    case Kind::Rclone: {
        program = QStringLiteral("rclone");
        // An empty configuration of its own: a local path needs no remote,
        // and the user's configuration is never read.
        const QString config = QDir(workDir).filePath(name + ".rclone.conf");
        QFile(config).open(QIODevice::WriteOnly);
        args = QStringList{"mount", "--config", config, "--cache-dir", QDir(workDir).filePath(name + ".rclone-cache"),
                           "--vfs-cache-mode", "writes", source, mountPoint_};
        break;
    }
    }
    if (const QString missing = missingProgram(program); !missing.isEmpty())
        return missing;
    daemon_ = std::make_unique<ChildProcess>(program, args, QDir(workDir).filePath(name + ".log"));
    QElapsedTimer waited;
    waited.start();
    while (daemon_->running() && !isMountPoint(mountPoint_) && waited.elapsed() < ComesUpMs)
        QThread::msleep(20);
    // This is checked once more so that a mount appearing just as time ran out still counts; the
    // timeout text is added only for a daemon still running, since one that ended is explained by
    // its output and exit code.
    if (isMountPoint(mountPoint_))
        return {};
    const QString why = daemon_->running() ? QStringLiteral("not mounted after %1 s: ").arg(ComesUpMs / 1000)
                                           : QString();
    const QString error = why + daemon_->error();
    daemon_.reset();
    return error;
}

QString FuseMount::unmount()
{
    if (!daemon_)
        return {};
    QString left;
    if (isMountPoint(mountPoint_)) {
        QProcess fusermount;
        fusermount.setProcessChannelMode(QProcess::MergedChannels);
        fusermount.start(QStringLiteral("fusermount3"), {"-u", mountPoint_});
        fusermount.waitForFinished(EndsMs);
        if (fusermount.exitCode() != 0 || fusermount.exitStatus() != QProcess::NormalExit) {
            left = QStringLiteral("%1 was busy (%2); unmounted lazily")
                       .arg(mountPoint_, QString::fromLocal8Bit(fusermount.readAll()).trimmed());
            // -z detaches the mount now; the system drops it once nothing uses it.
            QProcess::execute(QStringLiteral("fusermount3"), {"-uz", mountPoint_});
        }
    }
    // Unmounted, the daemon ends by itself; one that does not is stopped.
    if (!daemon_->endsWithin(EndsMs))
        left += (left.isEmpty() ? QString() : QStringLiteral("; "))
            + QStringLiteral("%1 did not end once unmounted").arg(daemon_->command());
    daemon_.reset();
    return left;
}

FuseMount::~FuseMount()
{
    // The text is dropped here; a caller who wants it calls unmount first, which leaves nothing
    // for this call to do.
    unmount();
}
