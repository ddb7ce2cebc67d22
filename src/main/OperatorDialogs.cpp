// The main window's side of the password manager, the headings editor and
// the access-code dialog.
#include "main/OperatorDialogs.h"

#include "app/FormServices.h"
#include "app/SaveFailures.h"
#include "app/TfrmLog.h"
#include "config/files/ConfigState.h"
#include "config/store/CompoundStore.h"
#include "main/MainForm.h"
#include "main/SessionLink.h"
#include "operators/OperatorSetup.h"
#include "operators/OperatorStore.h"
#include "operators/TfrmHdng.h"
#include "operators/TfrmPassword.h"
#include "operators/TfrmSecCode.h"
#include "platform/CodePage.h"

#include <QLineEdit>
#include <memory>

namespace {

// The logins' save is told in the menu command's one box, with the dialog's
// own states and the log line it could not write; a refused one has been
// told by the store.
void reportSaveFailure(const platform::Outcome& saved)
{
    if (saved.isFailed())
        app::reportFailedSave(
            store::entryNotWrittenText(QString::fromLatin1(operators::OperatorStore::EntryName), saved.reason()));
}

} // namespace

void connectAccessCodeDialog(TMainForm& form, TfrmSecCode& dialog)
{
    TMainForm* f = &form;
    SecCodeHooks& h = dialog.Hooks;
    h.ReadAccess = [f] { return f->Rights.ReadAccess(); };
    h.WriteAccess = [f](const operators::AccessState& s) { f->Rights.WriteAccess(s); };
    h.SiteCodeText = [f] { return f->edtSiteCode ? platform::textToBytes(f->edtSiteCode->text()) : QByteArray(); };
    h.SetSiteCodeText = [f](const QByteArray& text) {
        if (f->edtSiteCode)
            f->edtSiteCode->setText(platform::bytesToText(text));
    };
    h.SetConfigModified = [] { ConfigModified = true; };
    h.ApplyUserRights = [f] { f->ApplyUserRights(); };
    h.QueueRequest = [f](char letter) {
        if (f->Session)
            f->Session->state().PendingCommand = letter;
    };
}

void TMainForm::PWChangeOwnClick()
{
    const QObject* item = sender();
    const int mode = item ? item->property("Tag").toInt() : 0;
    app::SaveOperation saves; // the list, its log line and the dialog's states: one box
    // The window made at start-up, whose texts Exit saves: a translator's
    // edits in it are the ones kept. Each showing starts afresh.
    std::unique_ptr<TfrmPassword> own;
    TfrmPassword* w = frmPassword ? frmPassword : (own.reset(new TfrmPassword(this)), own.get());
    reportSaveFailure(w->ShowPasswordManager(
        mode, [this] { return operators::SaveUserListToStore(ProgramName); }, [](const QString& line) { TfrmLog::AddLogEntry(line); }));
}

void TMainForm::ChngNamesClick()
{
    app::SaveOperation saves; // the list and the dialog's states: one box
    std::unique_ptr<TfrmHdng> own;
    TfrmHdng* w = frmHdng ? frmHdng : (own.reset(new TfrmHdng(this)), own.get());
    w->setHooks(
        [this](const QString& company, const QString& product) {
            SetCompanyNameCaption(company);
            SetProductNameCaption(product);
        },
        [this] { return operators::SaveUserListToStore(ProgramName); });
    if (w->exec() == app::ResultOk)
        reportSaveFailure(w->saved());
}
