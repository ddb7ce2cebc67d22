/*
 * Starts a program with posix_spawn, not QProcess. Its stdin is a pipe whose write end this object
 * keeps, and its stdout goes to a temporary file that is read back by reopening it by name. reap()
 * wraps waitpid and sets pid_ to -1 once the child is collected, so running(), waitForExit() and
 * stop() all check pid_ first. stop() sends SIGTERM, waits three seconds, then sends SIGKILL and
 * reaps with a blocking wait. PanelSim takes the simulator's first output line as its device path.
 */
#include "ChildProcess.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

ChildProcess::~ChildProcess()
{
    stop();
    if (input_ >= 0)
        ::close(input_);
}

bool ChildProcess::start(const QString& program, const QStringList& args)
{
    if (!output_.open())
        return false;
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of the child; only the read end is duplicated onto stdin, and
    // dup2 leaves the copy open across exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, int(output_.handle()), STDOUT_FILENO);
    const QByteArray path = program.toLocal8Bit();
    // The byte arrays are held here because argv points into their data until posix_spawn returns.
    std::vector<QByteArray> held{path};
    for (const QString& a : args)
        held.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : held)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int e = posix_spawn(&pid_, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    // Closing this write end later, in closeInput() or the destructor, is what makes the child
    // read end of input.
    input_ = pipeFds[1];
    if (e != 0) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::reap(int options)
{
    if (pid_ < 0)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, options);
    } while (r < 0 && errno == EINTR);
    // Only a WNOHANG call returns 0, when the child is still running.
    if (r == 0)
        return false;
    // A waitpid failure other than EINTR leaves status_ at -1, so waitForExit() reports failure.
    status_ = r == pid_ ? status : -1;
    pid_ = -1;
    return true;
}

bool ChildProcess::running() { return pid_ >= 0 && !reap(WNOHANG); }

QByteArray ChildProcess::output()
{
    QFile f(output_.fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ChildProcess::waitForFirstLine(int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const QByteArray out = output();
        // The whole file is read again on each pass, so a line is returned only once its newline
        // has been written.
        if (const qsizetype end = out.indexOf('\n'); end >= 0)
            return out.left(end);
        if (t.elapsed() > ms || !running())
            return {};
        QThread::msleep(5);
    }
}

void ChildProcess::closeInput()
{
    if (input_ >= 0)
        ::close(input_);
    input_ = -1;
}

bool ChildProcess::waitForExit(int ms)
{
    QElapsedTimer t;
    t.start();
    while (pid_ >= 0 && !reap(WNOHANG)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return status_ >= 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

void ChildProcess::stop()
{
    if (pid_ < 0)
        return;
    ::kill(pid_, SIGTERM);
    if (!waitForExit(3000)) {
        ::kill(pid_, SIGKILL);
        reap(0);
    }
}

bool PanelSim::start(const QStringList& args)
{
    // Generous: a busy machine may take seconds to start it; one that fails says so at once.
    if (!process_.start(QStringLiteral(PANEL_SIM_PATH), args))
        return false;
    // Thirty seconds allows for a slow start. A child that dies early ends the wait sooner,
    // through running().
    device_ = QString::fromLocal8Bit(process_.waitForFirstLine(30000)).trimmed();
    return device_.startsWith(QStringLiteral("/dev/"));
}
