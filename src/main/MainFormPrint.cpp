// The configuration report's command on the main window.
#include "main/MainForm.h"

#include "printing/ElPrint.h"
#include "printing/PrintCommand.h"
#include "printing/TAPrint.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void TMainForm::btnPrintClick()
{
    RunPrintCommand(this, [this] { return PrintWindowValues{edtPhone->text(), ConfigTitle, ZoneGroupCount}; });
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
