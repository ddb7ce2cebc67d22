#pragma once
// A process of the bench's own, started without Qt's process machinery: it
// adds no notifier, pipe or process handle to the event loop of the program
// that the bench measures in its own process, which a real program does not
// have either (each would be polled at every wake-up). Its output goes to a
// file, its input is a pipe that it can be told to end on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <sys/types.h>

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends it when it still runs.
    ~ChildProcess();

    bool start(const QString& program, const QStringList& args);
    pid_t pid() const { return pid_; }
    bool running();
    // What it wrote so far.
    QByteArray output();
    // Its first line, once it wrote it whole; empty when it did not within ms.
    QByteArray waitForFirstLine(int ms);
    // Closes its input: a program that reads it sees the end.
    void closeInput();
    // True when it ended by itself within ms with exit code 0.
    bool waitForExit(int ms);
    // Ends it (SIGTERM, then SIGKILL) and reaps it.
    void stop();

private:
    bool reap(int options);
    pid_t pid_ = -1;
    int input_ = -1;
    int status_ = -1;
    QTemporaryFile output_;
};

// The simulated panel as a child process of that kind.
class PanelSim {
public:
    bool start(const QStringList& args);
    QString device() const { return device_; }

private:
    ChildProcess process_;
    QString device_;
};
