// The Exit sequence: save what must be saved, end a running session and wait
// for it, log the logout, close the port, a one-second closing wait, close.
#include "main/MainForm.h"

#include "app/SaveFailures.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/Utility.h"
#include "main/StatusPanels.h"
#include "operators/Rights.h"
#include "platform/Paths.h"
#include "platform/WaitUntil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>

namespace {
QString msg(int n)
{
    return TUtility::GetMessageText(n);
}
} // namespace

void TMainForm::btnExitClick()
{
    StoreActivePage();
    RunExit(false);
}

void TMainForm::Exit1Click()
{
    btnExitClick();
}

void TMainForm::WaitExitCountdown()
{
    platform::waitUntil([this] {
        if (ExitCountdown <= 0)
            return true;
        StatusBar->setPanelText(3, QString::number(ExitCountdown), Qt::AlignRight | Qt::AlignVCenter);
        return false;
    });
}

void TMainForm::RunExit(bool loginCancelled)
{
    // A language switch waits by dispatching too: Exit refuses outright.
    if (Hooks.SwitchInProgress()) {
        QApplication::beep();
        return;
    }
    // Entered again from one of its own waits (a second click, the window
    // manager's close): the running Exit carries on, this one does nothing.
    if (exitRunning_ || exitFinished_)
        return;
    exitRunning_ = true;
    // A previous Exit still in its closing wait shows its countdown until it ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WaitExitCountdown();
    // Files named relative to the current folder are those beside the program.
    QDir::setCurrent(ProgramDir);
    platform::paths().setCurrentDir(ProgramDir);
    // A changed configuration is offered for saving; Cancel keeps the program running.
    // Without a login nothing can have been edited, and the program must end.
    if (!loginCancelled && !Hooks.ConfirmSaveChanges()) {
        QApplication::restoreOverrideCursor();
        exitRunning_ = false;
        return;
    }
    exitCommitted_ = true;
    // Every save of the Exit that fails is told in one box, in the closing wait.
    app::SaveOperation saves;
    // Edited translations go into the current language's files.
    if (Hooks.TranslationPending()) {
        QWidget* notice = Hooks.CreateSavingNotice();
        if (notice)
            notice->show();
        platform::dispatchPending();
        if (DMod) {
            const QString names[3] = {LanguageTextFile, LanguageHintFile, LanguagePrintFile};
            SettingsStore* stores[3] = {&DMod->IniFile, &DMod->IniFile1, &DMod->IniFile2};
            for (int i = 0; i < 3; ++i) {
                stores[i]->close();
                stores[i]->setStoreName(names[i]);
                stores[i]->open();
            }
        }
        bool written = SaveOwnTextStates();
        written = Hooks.SaveOtherTextStates() && written;
        if (DMod)
            for (SettingsStore* s : {&DMod->IniFile, &DMod->IniFile1, &DMod->IniFile2})
                if (!s->flush()) {
                    app::reportFailedStoreSave(*s);
                    written = false;
                }
        delete notice;
        // The log says so only when the files hold it; a refusal has been told.
        if (written)
            Hooks.AddLogEntry(msg(100));
    }
    // Nothing more is saved to the language files; the settings and the window
    // position are.
    Hooks.SetCaptionStatesActive(false);
    Comps->setActive(false);
    Hints->setActive(false);
    edtINIFile->setText(LanguageTextFile);
    edtHINTFile->setText(LanguageHintFile);
    edtPRINTFile->setText(LanguagePrintFile);
    RegComps->save();
    FormStat->save();
    platform::dispatchPending();
    // A running session is stopped; the link's own session state says whether one runs.
    if (Hooks.InSession())
        Hooks.PressStop();
    // The operator's session ends: the link is let finish, a modem hangs up, the
    // logout is logged and the modem table stored.
    if (Hooks.IsLoggedIn()) {
        if (Hooks.HasRight(operators::ChangeCommsConfiguration))
            platform::waitUntil([this] { return !Hooks.InSession(); });
        if (Hooks.ConnectionType() == 1) {
            SetStatusText(2, msg(138));
            platform::waitUntil([this] { return !StopRequested; });
        }
        if (!Hooks.LoginName().isEmpty())
            LogLogin(121, false);
        Hooks.SaveModemTable();
    }
    saves.end();
    // A running printout finishes its pages before the program ends.
    platform::waitUntil([this] { return !Hooks.PrintJobRunning(); });
    // The port is closed before the program ends.
    Hooks.ClosePort();
    // A one-second closing wait, counted down on the status bar.
    ExitCountdown = 10;
    WaitExitCountdown();
    // The usual cursor again, and the trace marks the session's end.
    QApplication::restoreOverrideCursor();
    if (TracingOn())
        Hooks.WriteTraceLog("<----------- Session End   ----------->");
    // Closing the main window ends the program.
    exitFinished_ = true;
    exitRunning_ = false;
    close();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    if (!exitFinished_) {
        // The window manager's close runs the same Exit, from the message loop.
        e->ignore();
        QMetaObject::invokeMethod(this, "btnExitClick", Qt::QueuedConnection);
        return;
    }
    FormClose();
    e->accept();
}

void TMainForm::FormClose()
{
    platform::dispatchPending();
    // The program ends with its main window, whatever else is open: a wait
    // that Exit was entered from (a modem's initialisation, the first-run
    // language wait, a dial) ends too, so the handlers under it unwind to the
    // message loop, which ends.
    platform::endAllWaits();
    QCoreApplication::quit();
}
