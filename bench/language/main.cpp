// bench/language: the program's start, exec to its login window as
// bench/startup times it, in a program folder as the first run leaves it
// (English, its three files as that run wrote them), against the same folder
// with nine languages more, each made from the English files as a new
// language is. Prints both medians of fifteen runs and their ratio, and the
// instructions of one run of each under callgrind; the goal (1.2 or less) is
// judged on the instructions, which do not move with the machine's load (on
// the medians where valgrind is missing): ten languages cost little more
// than one now, so two medians a percent apart fall either way by the load of
// the moment. Fails when the goal is missed, or when a ratio is under 1 (ten
// languages cannot cost less than one).
#include "FirstRun.h"
#include "ProgramFolder.h"

#include "Language/LanguageTable.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

using namespace startupbench;

namespace {

// The most the start may take with ten languages, in starts with one.
constexpr double Goal = 1.2;

// Nine languages more, each a copy of the English files whose header names it.
void addNineLanguages(const ProgramFolder& folder)
{
    const char* suffixes[3] = {".INI", "-H.INI", "-P.INI"};
    int added = 0;
    for (const language::LanguageRecord* r = language::LanguageTable; added < 9; ++r) {
        if (r->lcid == language::EnglishLcid)
            continue;
        for (const char* s : suffixes) {
            const QString name = QString::fromLatin1(r->shortName) + s;
            folder.copyIn(folder.path(QStringLiteral("ENG") + s), name);
            platform::IniFile ini(folder.path(name));
            ini.writeInteger("LANGUAGE", "LCID", r->lcid);
            ini.writeString("LANGUAGE", "Long", QString::fromLatin1(r->longName));
            ini.writeString("LANGUAGE", "Short", QString::fromLatin1(r->shortName));
        }
        ++added;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder one, ten;
    if (!firstRunInto({&one, &ten})) {
        std::printf("the first run did not end\n");
        return 1;
    }
    addNineLanguages(ten);
    Timings withOne, withTen;
    if (!takeTurns([&] { return one.run(QStringLiteral("qmx64")); }, [&] { return ten.run(QStringLiteral("qmx64")); },
                   withOne, withTen)) {
        std::printf("a start did not reach its login window\n");
        return 1;
    }
    std::printf("start to the login window with one language: %.1f ms (median)\n", withOne.median());
    std::printf("start to the login window with ten languages: %.1f ms (median)\n", withTen.median());
    const double timeRatio = withTen.median() / withOne.median();
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    double countRatio = 0;
    if (valgrind.isEmpty()) {
        std::printf("valgrind not found: the goal is judged on the median times\n");
    } else {
        const double oneCount = one.countInstructions(valgrind, QStringLiteral("qmx64"));
        const double tenCount = ten.countInstructions(valgrind, QStringLiteral("qmx64"));
        if (oneCount <= 0 || tenCount <= 0) {
            std::printf("the runs under callgrind failed\n");
            return 1;
        }
        std::printf("instructions with one language: %.1f M, with ten: %.1f M\n", oneCount / 1e6, tenCount / 1e6);
        countRatio = tenCount / oneCount;
    }
    std::printf("ratio ten/one: %.2f by the medians", timeRatio);
    if (countRatio > 0)
        std::printf(", %.3f by the instructions", countRatio);
    const double ratio = countRatio > 0 ? countRatio : timeRatio;
    const char* verdict = ratio < 1 ? "the bound is wrong" : ratio <= Goal ? "ok" : "OVER";
    std::printf(" (goal %.1f or less) %s\n", Goal, verdict);
    return ratio >= 1 && ratio <= Goal ? 0 : 1;
}
