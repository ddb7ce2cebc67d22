#include "ScratchProgram.h"

#include "app/TfrmLog.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "link/CommSettings.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "operators/OperatorState.h"
#include "operators/Rights.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTimer>

ScratchProgram::ScratchProgram(const QString& parent)
    : dir_(parent.isEmpty() ? QTemporaryDir() : QTemporaryDir(parent + QStringLiteral("/program-XXXXXX")))
    , savedCwd_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    platform::setPaths(platform::Paths(dir_.path(), dir_.path()));
    platform::UserRegistry::setFileName(file("Registry.ini"));
    // No link unless a test asks for one: the program's default, a modem on
    // COM1, would open this machine's own serial port and wait out the
    // modem's command time-outs at every start.
    writeRegistry(QStringLiteral("[Software\\Security\\Port]\r\nPortDev=0\r\n"));
    TfrmLog::SetLogFileName(file("QMXSYSTEM.LOG"));
    // A fresh run's configuration is unchanged, whatever a run before left.
    ConfigModified = false;
    login.name.setText("BOB");
    login.rights.fill(1);
    login.rights[operators::AllowTranslationMenu] = 0;
    TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
        boxCaptions << box.windowTitle();
        boxTexts << box.Lines().join('\n');
        const QStringList shown = box.VisibleButtons();
        return shown.isEmpty() ? QString() : shown.first();
    });
}

ScratchProgram::~ScratchProgram()
{
    if (started_)
        DestroyProgramWindows();
    operators::Operators() = operators::OperatorState{};
    panellink::CommSettings() = panellink::CommSettingsValues{};
    TUtility::setMessageBoxAnswerer({});
    QDir::setCurrent(savedCwd_);
}

bool ScratchProgram::writeRegistry(const QString& text)
{
    QFile f(file("Registry.ini"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return true;
}

QString ScratchProgram::directLinkOnCom1(const QString& device)
{
    return QStringLiteral("[Ports]\r\nCOM1=%1\r\n[Software\\Security\\Port]\r\nPortDev=2\r\nPortID=1\r\nComPort=COM1\r\n")
        .arg(device);
}

bool ScratchProgram::start(int timeoutMs)
{
    CreateProgramWindows();
    started_ = true;
    MainForm->Hooks.ExecuteLogin = [this] {
        if (atLogin)
            atLogin();
        operators::Operators().currentLogin = &login;
        return true;
    };
    const QString name = QString::fromLatin1(login.name.text());
    MainForm->Hooks.LoginName = [name] { return name; };
    MainForm->Hooks.LoginCaption = [name] { return name; };
    if (beforeShow)
        beforeShow();
    MainForm->show();
    // Only the time-out wakes the wait: the start-up's own waits (the
    // first-run language wait, a modem's initialisation) must end by themselves.
    QTimer timeOut;
    timeOut.setSingleShot(true);
    timeOut.start(timeoutMs);
    platform::waitUntil([&] { return MainForm->Hooks.IsLoggedIn() || !timeOut.isActive(); });
    platform::dispatchPending();
    return MainForm->Hooks.IsLoggedIn();
}

bool ScratchProgram::loggedIn() const
{
    return started_ && MainForm && MainForm->Hooks.IsLoggedIn();
}

TMainForm& ScratchProgram::form() const
{
    return *MainForm;
}
