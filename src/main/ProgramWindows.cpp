#include "main/ProgramWindows.h"

#include "app/DialogPlacement.h"
#include "app/SaveFailures.h"
#include "app/TDMod.h"
#include "app/TfrmMessageBox.h"
#include "app/TfrmLog.h"
#include "app/StateObjects.h"
#include "app/Utility.h"
#include "main/MainForm.h"
#include "main/StoreChangedBox.h"
#include "config/store/CompoundStore.h"
#include "config/ui/TFileDlg.h"
#include "main/live/LiveViews.h"

#include "main/TfrmComPrtOpt.h"
#include "main/TfrmDialerParameters.h"
#include "main/TfrmDialLog.h"
#include "main/TfrmHelp.h"
#include "main/TfrmModem.h"
#include "main/TfrmModemName.h"
#include "operators/TfrmLogin.h"
#include "platform/MessageCodes.h"
#include "printing/TAPrint.h"
#include "printing/TfrmPSel.h"
// --- system log and notice dialogs
#include "app/TfrmAbout.h"
#include "app/TfrmLog.h"
#include "app/TfrmSaving.h"
#include "app/TfrmValue.h"
#include "app/TfrmVersion.h"
#include "app/TfrmXNotice.h"
#include "main/MainFormServices.h"
#include "Language/TfrmENewText.h"
#include "Language/TfrmIList.h"
#include "Language/TfrmMenuText.h"
#include "Language/TfrmNewText.h"
#include "Language/TfrmRadioGroup.h"
#include "editor/TfrmTimeZones.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "operators/TfrmSecCode.h"
// --- end system log and notice dialogs


#include "app/SingleInstance.h"
#include "platform/WaitUntil.h"

#include <QCoreApplication>

void CreateProgramWindows()
{
    DialogPlacement::install();
    new TDMod(QCoreApplication::instance());
    new TMainForm;
    new TUtility(MainForm);
    // The store opens next, and its failure is told at once: in the language
    // the program last ran in, whose files the main window's creation has
    // just pointed the language stores at.
    Utility->Comps->restore();
    // Each window below is owned by the main window and lives until it goes.
    QWidget* o = MainForm;
    MainForm->CreateLanguageManager();
    FileDlg = new TFileDlg(o);
    // A store that cannot be opened is reported as the window's creation
    // error, and start-up goes on without it.
    if (!FileDlg->storeOpened().isDone())
        TUtility::ShowMessageBox(FileDlg->storeOpened().reason(), TUtility::GetMessageText(msgbox::Caption::Error),
                                 msgbox::Buttons::Ok | msgbox::Icon::Error);
    else if (!FileDlg->storeNotice().isEmpty())
        TUtility::ShowMessageBox(FileDlg->storeNotice(), TUtility::GetMessageText(msgbox::Caption::Warning),
                                 msgbox::Buttons::Ok | msgbox::Icon::Warning);
    installStoreChangedBox([] {
        if (MainForm)
            MainForm->StoreOpenedAgain();
    });
    // An entry the store's file would not give up is told in the box of the
    // operation that read it, with what that operation could not save.
    store::setUnreadHandler([](const QString& message) { app::reportFailedSave(message); });
    RealTmps = new TRealTmps(o);
    RealForm = new TRealForm(o);
    RealInp = new TRealInp(o);
    frmModem = new TfrmModem(o);
    frmComPrtOpt = new TfrmComPrtOpt(o);
    frmMenuText = new TfrmMenuText(o);
    frmNewText = new TfrmNewText(o);
    frmENewText = new TfrmENewText(o);
    frmIList = new TfrmIList(o);
    frmLogin = new TfrmLogin(o);
    frmPSel = new TfrmPSel(o);
    APrint = new TAPrint(o, Qt::Window);
    frmLog = new TfrmLog(o);
    frmDialLog = new TfrmDialLog(o);
    frmRadioGroup = new TfrmRadioGroup(o);
    frmTimeZones = new TfrmTimeZones(o);
    frmModemName = new TfrmModemName(o);
    frmSecCode = new TfrmSecCode(o);
    new TfrmMessageBox(o);
    frmSaving = new TfrmSaving(o);
    frmAbout = new TfrmAbout(o);
    frmHelp = new TfrmHelp(o);
    frmValue = new TfrmValue(o);
    frmVersion = new TfrmVersion(o);
    frmXNotice = new TfrmXNotice(o);
    frmPassword = new TfrmPassword(o);
    frmDialerParameters = new TfrmDialerParameters(o);
    frmHdng = new TfrmHdng(o);
    // --- system log and notice dialogs
    InstallMainFormServices(*MainForm);
    // --- end system log and notice dialogs
    MainForm->InstallLanguageManager();

    MainForm->InstallRightsAndCommands();
    MainForm->InstallSession();
    MainForm->InstallModem();
    MainForm->InstallPrintCommand();
}

void DestroyProgramWindows()
{
    delete MainForm; // takes every window it owns with it
    delete DMod;
}

void ServeLaterStarts(SingleInstance& instance)
{
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { bringToFront(MainForm); });
    instance.setEnding([] { return (MainForm && MainForm->Ending()) || platform::waitsEnded(); });
    instance.setWindowShown([] { return MainForm && MainForm->isVisible(); });
}
