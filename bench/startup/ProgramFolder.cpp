/*
 * Sets up a temporary folder with a copy of the program, a seeded settings file and folders of its
 * own, then starts the program there as a child process whose environment points settings and
 * temporary files into the folder and preloads a probe. keepAsItIs snapshots the files of the root
 * and config/qmx64, and putBack restores that snapshot. Timings holds repeated times.
 */
#include "ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace startupbench {

ProgramFolder::ProgramFolder()
{
    // For a closer look at a run (callgrind_annotate of its count): the folder stays.
    if (!qEnvironmentVariableIsEmpty("QMX_BENCH_KEEP")) {
        dir_.setAutoRemove(false);
        std::printf("folder kept: %s\n", qPrintable(dir_.path()));
    }
    QDir(dir_.path()).mkpath(QStringLiteral("config/qmx64"));
    QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
    QDir(dir_.path()).mkpath(QStringLiteral("bench")); // the bench's own files, apart from the program's
    // Owner-only access, because runToEnd points XDG_RUNTIME_DIR here and Qt expects a runtime
    // folder to be reachable by its owner alone.
    QFile(path(QStringLiteral("tmp"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner);
    QFile reg(path(QStringLiteral("config/qmx64/Registry.ini")));
    reg.open(QIODevice::WriteOnly);
    reg.write("[Software\\Security\\Port]\r\nPortDev=0\r\n");
    copyIn(QStringLiteral(QMX64_PATH), QStringLiteral("qmx64"));
}

bool ProgramFolder::copyIn(const QString& file, const QString& name) const
{
    // The existing file is removed first because QFile::copy does not overwrite one.
    QFile::remove(path(name));
    return QFile::copy(file, path(name));
}

QStringList ProgramFolder::keptFolders() const
{
    return {QString(), QStringLiteral("config/qmx64")};
}

void ProgramFolder::keepAsItIs()
{
    kept_.clear();
    for (const QString& folder : keptFolders())
        for (const QFileInfo& f : QDir(path(folder)).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile in(f.filePath());
            if (in.open(QIODevice::ReadOnly))
                kept_[f.filePath()] = {in.readAll(), f.lastModified()};
        }
}

bool ProgramFolder::putBack() const
{
    for (const QString& folder : keptFolders())
        for (const QFileInfo& f : QDir(path(folder)).entryInfoList(QDir::Files | QDir::Hidden))
            if (!kept_.count(f.filePath()) && !QFile::remove(f.filePath()))
                return false;
    for (auto& [file, kept] : kept_) {
        const QFileInfo now(file);
        // A file whose size and modification time both still match is taken as unchanged and is
        // not rewritten.
        if (now.exists() && now.size() == kept.bytes.size() && now.lastModified() == kept.modified)
            continue;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(kept.bytes) != kept.bytes.size())
            return false;
        out.close();
        // Recording the new time lets a later putBack skip this file while it stays untouched.
        // kept_ is mutable for this.
        kept.modified = QFileInfo(file).lastModified();
    }
    return true;
}

bool ProgramFolder::runToEnd(const QString& executable, const QStringList& args, const QString& census,
                             QElapsedTimer* started) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("tmp")));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROBE_PATH));
    env.insert(QStringLiteral("QMX_PROBE_WINDOW"), QStringLiteral("frmLogin"));
    if (!census.isEmpty())
        env.insert(QStringLiteral("QMX_PROBE_CENSUS"), census);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir_.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The timer starts before the process is created, so a time includes spawning it and loading
    // the preloaded probe.
    if (started)
        started->start();
    p.start(executable, args);
    // Under callgrind a start takes a minute or so.
    return p.waitForFinished(10 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double ProgramFolder::run(const QString& program, const QStringList& args, const QString& census) const
{
    QElapsedTimer t;
    if (!runToEnd(path(program), args, census, &t))
        return -1;
    // The timer is read after waitForFinished returns, so 123456789 ns elapsed gives 123.456789
    // ms.
    return double(t.nsecsElapsed()) / 1e6;
}

double ProgramFolder::countInstructions(const QString& valgrind, const QString& program, const QStringList& args) const
{
    // Beside the folder's own files, one a run: kept with the folder for a look.
    static int counted = 0;
    // The counter is shared by every folder in the process, so output names do not repeat:
    // tmp/callgrind.qmx64.1.out, then .2, and so on.
    const QString out = path(QStringLiteral("tmp/callgrind.%1.%2.out").arg(program).arg(++counted));
    QFile::remove(out);
    if (!runToEnd(valgrind,
                  QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
                              QStringLiteral("--callgrind-out-file=") + out, path(program)}
                      + args,
                  QString(), nullptr))
        return -1;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The run's whole count: "summary:" (or "totals:") and the instructions.
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        for (const QByteArrayView tag : {QByteArrayView("summary:"), QByteArrayView("totals:")})
            if (line.startsWith(tag)) {
                bool ok = false;
                // A line "summary: 123456 7" gives 123456, the first number after the tag. A value
                // that does not parse gives -1 without looking further.
                const double n = line.mid(tag.size()).trimmed().split(' ').value(0).toDouble(&ok);
                return ok ? n : -1;
            }
    }
    return -1;
}

double Timings::least() const
{
    return *std::min_element(ms_.begin(), ms_.end());
}

double Timings::median() const
{
    std::vector<double> v = ms_;
    // Works on a copy. For an even count it takes the upper middle, so the times 1, 2, 3, 4 give
    // 3.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace startupbench
