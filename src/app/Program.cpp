// Program entry: one running copy, the windows in their order, the message loop.
#include "app/SecondStartTexts.h"
#include "app/SingleInstance.h"
#include "app/VersionInfo.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "platform/ProcessSignals.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

namespace {
const char* const AppTitle = "64 Zone Corvane";
}

int main(int argc, char** argv)
{
    platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    SingleInstance instance(AppTitle);
    if (!instance.tryBecomePrimary()) {
        app::UseLastLanguageMessages();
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
        // A copy that is ending has no window to show any more.
        QObject::connect(&instance, &SingleInstance::activationRequested, [] {
            if (!platform::waitsEnded())
                bringToFront(MainForm);
        });
        instance.setWindowShown([] { return MainForm && MainForm->isVisible() && !platform::waitsEnded(); });
        MainForm->show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, AppTitle, QString::fromLocal8Bit(e.what()));
    }
    DestroyProgramWindows();
    return 0;
}
