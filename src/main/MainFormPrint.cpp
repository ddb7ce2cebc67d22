// The configuration report's command on the main window.
#include "main/MainForm.h"

#include "app/FormServices.h"
#include "app/TfrmLog.h"
#include "printing/ElPrint.h"
#include "printing/PrintCommand.h"
#include "printing/TAPrint.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void TMainForm::btnPrintClick()
{
    // With View Report checked the system log is shown first; only its OK prints.
    RunPrintCommand(
        this, [this] { return PrintWindowValues{edtPhone->text(), ConfigTitle, ZoneGroupCount}; },
        [this] { return !ViewReport->isChecked() || !frmLog || frmLog->exec() == app::ResultOk; });
}

void TMainForm::InstallPrintCommand()
{
    connect(btnPrint, &QPushButton::clicked, this, &TMainForm::btnPrintClick);
    connect(CFGPrint, &QAction::triggered, this, &TMainForm::btnPrintClick);
    Hooks.PrintJobRunning = [] { return ElPrint::JobRunning(); };
    Hooks.SavePrintLabels = [] {
        if (APrint)
            APrint->SaveLabels();
    };
}
