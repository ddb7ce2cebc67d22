// Program entry: one running copy, the windows in their order, the message loop.
#include "app/SecondStartTexts.h"
#include "app/SingleInstance.h"
#include "app/VersionInfo.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "platform/ProcessSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace {
const char* const AppTitle = "64 Zone Corvane";
// A copy that is ending waits for its session to end and its modem to hang
// up; one that takes longer than this is told about rather than waited for.
constexpr int EndingWaitMs = 60000;
}

int main(int argc, char** argv)
{
    platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    SingleInstance instance(AppTitle);
    if (!instance.tryBecomePrimary() && !instance.becomePrimaryOnceEnded(EndingWaitMs)) {
        app::UseLastLanguageMessages();
        if (instance.handOver() == SingleInstance::HandOver::Ending) {
            QMessageBox::information(nullptr, AppTitle, instance.endingNotice());
            return -1;
        }
        if (instance.handOver() != SingleInstance::HandOver::Shown) {
            // Nothing came to the front: the user is told why, not left with nothing.
            QMessageBox::warning(nullptr, AppTitle, instance.noWindowNotice());
            return -1;
        }
        // The running copy was brought to the front; say so to whoever started this one.
        std::fprintf(stderr, "%s\n", qPrintable(instance.handOverNotice()));
        return -1;
    }
    QApplication::setApplicationName(AppTitle);
    QApplication::setOrganizationName(app::programVersionInfo().companyName);
    QApplication::setApplicationVersion(app::programVersionInfo().fileVersion);
    try {
        CreateProgramWindows();
        ServeLaterStarts(instance);
        MainForm->show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, AppTitle, QString::fromLocal8Bit(e.what()));
    }
    DestroyProgramWindows();
    return 0;
}
