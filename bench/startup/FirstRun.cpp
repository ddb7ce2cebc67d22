/*
 * Makes one run of the program in a scratch folder on a copy of the given store and ends it
 * through its Exit button. Then it copies every file that run left beside Registry.ini, that file
 * excepted, into each given folder.
 */
#include "FirstRun.h"
#include "ScratchProgram.h"

#include "main/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace startupbench {

bool firstRunInto(const std::vector<const ProgramFolder*>& folders, const QString& store)
{
    ScratchProgram first;
    const QString storeFile = first.file(QStringLiteral("QMX64.CF"));
    // An empty store skips the copy, so the run starts without one.
    if (!store.isEmpty() && !QFile::copy(store, storeFile))
        return false;
    if (!first.start())
        return false;
    first.form().btnExitClick();
    if (!first.form().ExitFinished())
        return false;
    const QDir dir = QFileInfo(first.file(QStringLiteral("Registry.ini"))).absoluteDir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (name != QLatin1String("Registry.ini"))
            for (const ProgramFolder* f : folders)
                if (!f->copyIn(dir.filePath(name), name))
                    return false;
    return true;
}

} // namespace startupbench
