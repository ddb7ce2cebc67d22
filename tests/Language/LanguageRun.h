#pragma once
// One run of the program's real windows after another in a scratch program
// folder, by an operator with every right; time passes by tenth-second ticks.
#include "support/QStringPrinter.h"
#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "main/ProgramWindows.h"
#include "main/TfrmModem.h"
#include "main/TfrmModemName.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/UserRegistry.h"
#include "platform/WaitUntil.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

struct LanguageRun : ::testing::Test {
    TempDir dir;
    QString savedCwd = QDir::currentPath();
    QStringList log;
    // Runs at each turn of a wait, before the tick: a user's action during one.
    std::function<void()> duringWait;

    void SetUp() override
    {
        // The program runs in its own folder, where the store browser opens its store.
        QDir::setCurrent(dir.path());
        platform::setPaths(platform::Paths(dir.path(), dir.path()));
        platform::UserRegistry::setFileName(dir.file("Registry.ini"));
        TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
        TUtility::setMessageBoxAnswerer([](auto&) { return QStringLiteral("btnOK"); });
    }
    void TearDown() override
    {
        if (MainForm)
            DestroyProgramWindows();
        platform::setCurrentCodePage(1252);
        TUtility::setMessageBoxAnswerer({});
        QDir::setCurrent(savedCwd);
    }

    // One run of the program up to the end of its start-up, by an operator
    // with every right; time passes by tenth-second ticks.
    void start()
    {
        CreateProgramWindows();
        MainForm->Timer->stop();
        MainForm->Timer1->stop();
        MainFormHooks& h = MainForm->Hooks;
        h.ExecuteLogin = [] { return true; };
        h.HasRight = [](int) { return true; };
        h.IsLoggedIn = [] { return true; };
        h.LoginName = [] { return QString("TRANS"); };
        h.ConnectionType = [] { return 0; };
        h.OpenPort = [] {};
        h.ClosePort = [] {};
        h.InSession = [] { return false; };
        h.ConfirmSaveChanges = [] { return true; };
        h.SaveModemTable = [] {};
        h.AddLogEntry = [this](const QString& t) { log << t; };
        platform::for_tests::ScopedWaitStep tick([this] {
            if (duringWait)
                duringWait();
            if (MainForm)
                MainForm->Timer1Timer();
        });
        MainForm->FormShow();
        MainForm->show();
    }
    void exitProgram()
    {
        platform::for_tests::ScopedWaitStep tick([] { MainForm->Timer1Timer(); });
        MainForm->btnExitClick();
        DestroyProgramWindows();
    }
    void switchTo(const QString& code)
    {
        for (QAction* a : MainForm->Language1->actions())
            if (a->objectName().startsWith(code)) {
                a->trigger();
                return;
            }
        FAIL() << "no menu item for " << code.toStdString();
    }
    // The modem dialog's Add, the name given in its picker.
    static void addModem(const QString& name)
    {
        onNextModal([name](QWidget* w) {
            auto* picker = qobject_cast<TfrmModemName*>(w);
            ASSERT_NE(picker, nullptr);
            picker->edtName->setText(name);
            picker->btnOKClick();
        });
        frmModem->btnAddClick();
    }
    QStringList menu() const
    {
        QStringList out;
        for (QAction* a : MainForm->Language1->actions())
            out << a->objectName() + "=" + a->text();
        return out;
    }
    QString header(const QString& file, const char* key)
    {
        return platform::IniFile(dir.file(file)).readString("LANGUAGE", key);
    }
};
