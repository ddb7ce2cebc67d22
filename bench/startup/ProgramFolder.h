#pragma once
// A program folder of its own for the start-up benches: the program copied
// in (its folder is where it looks for its files), its own user settings
// with no link, its own temporary folder for the single-instance socket.
// A run starts a program of the folder and times exec to its login window,
// where the window probe ends it.
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace startupbench {

class ProgramFolder {
public:
    // The program is "qmx64" in the folder.
    ProgramFolder();
    QString path(const QString& name) const { return dir_.filePath(name); }
    bool copyIn(const QString& file, const QString& name) const;

    // Keeps what the folder and its user settings hold now (not its folder
    // "bench", for the bench's own files), so that a run
    // that must find them so (a real first start) finds them so, whatever
    // the runs before it wrote: putBack removes what came since and writes
    // back what changed.
    void keepAsItIs();
    bool putBack() const;

    // Runs a program of the folder to its login window; its time in ms, or
    // -1. With a census file named, the probe counts the windows into it.
    double run(const QString& program, const QStringList& args = {}, const QString& census = QString()) const;
    // The same run under callgrind: the instructions it executed (the
    // kernel's part left out), or -1. Unlike a time, the count stays the
    // same from run to run whatever else the machine does.
    double countInstructions(const QString& valgrind, const QString& program, const QStringList& args = {}) const;

private:
    // Starts the run (and the timer, when given, right before) and waits
    // for its end; false unless it ended with 0.
    bool runToEnd(const QString& executable, const QStringList& args, const QString& census,
                  QElapsedTimer* started) const;

    // The files that keepAsItIs found, by path in the folder.
    struct Kept {
        QByteArray bytes;
        QDateTime modified;
    };
    QStringList keptFolders() const;
    mutable std::map<QString, Kept> kept_;
    QTemporaryDir dir_;
};

// The times of one kind of run, in ms.
class Timings {
public:
    void add(double ms) { ms_.push_back(ms); }
    double least() const;
    double median() const;

private:
    std::vector<double> ms_;
};

// A start's time moves a lot from run to run, and a busy machine has fast
// and slow spells: the two kinds of run take turns, so that both see the same.
constexpr int Runs = 15;

// Runs a and b in turn, Runs times each, into their timings; false when a
// run did not reach its login window.
template <class RunA, class RunB> bool takeTurns(RunA a, RunB b, Timings& ta, Timings& tb)
{
    for (int i = 0; i < Runs; ++i) {
        const double x = a();
        const double y = b();
        if (x < 0 || y < 0)
            return false;
        ta.add(x);
        tb.add(y);
    }
    return true;
}

// The same for several kinds of run, each a function and its timings.
template <class Run> bool takeTurns(const std::vector<Run>& runs, std::vector<Timings>& timings)
{
    timings.assign(runs.size(), Timings());
    for (int i = 0; i < Runs; ++i)
        for (size_t k = 0; k < runs.size(); ++k) {
            const double ms = runs[k]();
            if (ms < 0)
                return false;
            timings[k].add(ms);
        }
    return true;
}

} // namespace startupbench
