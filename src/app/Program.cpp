// Program entry: one running copy, the windows in their order, the message loop.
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
}

int main(int argc, char** argv)
{
    platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    SingleInstance instance(AppTitle);
    if (!instance.tryBecomePrimary()) {
        // The running copy was brought to the front; say so to whoever started this one.
        std::fprintf(stderr, "%s\n", qPrintable(instance.handOverNotice()));
        return -1;
    }
    QApplication::setApplicationName(AppTitle);
    QApplication::setOrganizationName(app::programVersionInfo().companyName);
    QApplication::setApplicationVersion(app::programVersionInfo().fileVersion);
    try {
        CreateProgramWindows();
        QObject::connect(&instance, &SingleInstance::activationRequested, [] { bringToFront(MainForm); });
        MainForm->show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, AppTitle, QString::fromLocal8Bit(e.what()));
    }
    DestroyProgramWindows();
    return 0;
}
