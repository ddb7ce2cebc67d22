// Start-up of the program's windows and languages with ten language files in
// the program folder, against the same start-up with none: creating the
// windows, building the Language menu, selecting the saved language and
// restoring every window's texts. Prints both medians and their ratio (goal: 1.2 or less);
// fails when the goal is missed, or when the ratio is under 1 (ten files cannot cost less than none).
#include "Language/LanguageTable.h"
#include "Language/TfrmLanguage.h"
#include "app/StateObjects.h"
#include "app/TextStates.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void useFolder(const QString& dir)
{
    // The program runs in its own folder, where the store browser opens its store.
    QDir::setCurrent(dir);
    platform::setPaths(platform::Paths(dir, dir));
    platform::UserRegistry::setFileName(dir + "/Registry.ini");
    TfrmLog::SetLogFileName(dir + "/QMXSYSTEM.LOG");
}

void restoreAllTexts()
{
    MainForm->Comps->restore();
    MainForm->Hints->restore();
    TfrmLanguage::RestoreTranslationState();
}

// The start-up's language part, timed in microseconds.
qint64 startUp(const QString& dir)
{
    useFolder(dir);
    QElapsedTimer t;
    t.start();
    CreateProgramWindows();
    MainForm->Timer->stop();
    MainForm->Timer1->stop();
    // The first show runs from the message loop, once what the windows'
    // creation posted has been handled.
    platform::dispatchPending();
    const qint64 created = t.nsecsElapsed();
    MainForm->Hooks.BuildLanguageMenu(MainForm->ProgramName);
    const qint64 menu = t.nsecsElapsed();
    restoreAllTexts();
    const qint64 us = t.nsecsElapsed() / 1000;
    if (qEnvironmentVariableIsSet("QMX_BENCH_PHASES"))
        std::printf("  create %.1f ms, menu %.1f ms, restore %.1f ms\n", created / 1e6, (menu - created) / 1e6,
                    us / 1e3 - menu / 1e6);
    DestroyProgramWindows();
    return us;
}

// Back to a folder without language files (the store and the settings stay).
void removeLanguageFiles(const QString& dir)
{
    for (const QString& f : QDir(dir).entryList({"*.INI"}, QDir::Files))
        QFile::remove(dir + "/" + f);
}

// Ten languages, each with full text, hint and print-label files.
void writeTenLanguages(const QString& dir)
{
    useFolder(dir);
    CreateProgramWindows();
    MainForm->Timer->stop();
    MainForm->Timer1->stop();
    frmLanguage->TranslationPending = 1;
    TfrmLanguage::SaveTranslationState(); // the built-in texts into the working copies
    DestroyProgramWindows();
    // As a run leaves the settings: the stores are pointed at English.
    platform::IniFile settings(dir + "/QMX64.XXX");
    settings.writeString("TMainForm", "edtINIFile.Text", ".\\ENG.INI");
    settings.writeString("TMainForm", "edtHINTFile.Text", ".\\ENG-H.INI");
    settings.writeString("TMainForm", "edtPRINTFile.Text", ".\\ENG-P.INI");
    settings.writeString("TMainForm", "lblLocaleID.Caption", "2057");
    const char* suffixes[3] = {".INI", "-H.INI", "-P.INI"};
    for (int row = 0, made = 0; made < 10; ++row) {
        const language::LanguageRecord& r = language::LanguageTable[row];
        for (const char* s : suffixes) {
            const QString target = dir + "/" + r.shortName + s;
            QFile::copy(dir + "/QMX64" + s, target);
            platform::IniFile ini(target);
            ini.writeInteger("LANGUAGE", "LCID", r.lcid);
            ini.writeString("LANGUAGE", "Long", QString::fromLatin1(r.longName));
            ini.writeString("LANGUAGE", "Short", QString::fromLatin1(r.shortName));
        }
        ++made;
    }
}

// The most the start-up may take with ten language files, in start-ups with none.
constexpr double Goal = 1.2;

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir none, ten;
    writeTenLanguages(ten.path());
    constexpr int Runs = 15;
    std::vector<qint64> withNone, withTen;
    startUp(ten.path()); // warm up, and both folders get their store
    startUp(none.path());
    for (int i = 0; i < Runs; ++i) {
        removeLanguageFiles(none.path());
        withNone.push_back(startUp(none.path()));
        withTen.push_back(startUp(ten.path()));
    }
    const double a = double(median(withNone)), b = double(median(withTen));
    std::printf("start-up with no language file: %.1f ms\n", a / 1000.0);
    std::printf("start-up with ten language files: %.1f ms\n", b / 1000.0);
    const double ratio = b / a;
    const char* verdict = ratio < 1 ? "the bound is wrong" : ratio <= Goal ? "ok" : "OVER";
    std::printf("ratio ten/none: %.2f (goal %.1f or less) %s\n", ratio, Goal, verdict);
    return ratio >= 1 && ratio <= Goal ? 0 : 1;
}
