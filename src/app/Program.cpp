// Program entry: one running copy, the windows in their order, the message loop.
#include "app/SingleInstance.h"
#include "app/VersionInfo.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace {
const char* const AppTitle = "64 Zone Corvane";
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SingleInstance instance(AppTitle);
    if (!instance.tryBecomePrimary())
        return -1; // the running copy was brought to the front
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
