/*
 * Adapts the main window to app::FormServices, so the log window and the small dialogs can ask
 * about the login, rights, status bar, window colour and program paths, and can pass their
 * caption, hint and font work on to language_services. InstallMainFormServices creates the
 * adapter, registers it with app::setFormServices, and fills the main window's hooks for the
 * system log, the saving notice and the notice dialog.
 */
#include "main/MainFormServices.h"

#include "app/FormServices.h"
#include "app/TfrmLog.h"
#include "app/TfrmSaving.h"
#include "app/TfrmXNotice.h"
#include "main/MainForm.h"
#include "Language/LanguageServices.h"
#include "platform/Paths.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

class MainFormServices : public app::FormServices {
public:
    explicit MainFormServices(TMainForm& form)
        : form_(&form)
    {
    }

    // Each query first checks form_, so a destroyed main window answers as "not logged in" rather
    // than reaching its hooks.
    bool loggedIn() const override { return form_ && form_->Hooks.IsLoggedIn(); }
    // A right counts only while someone is logged in, whatever HasRight alone would answer.
    bool hasRight(int right) const override { return loggedIn() && form_->Hooks.HasRight(right); }
    QString loginName() const override { return form_ ? form_->Hooks.LoginName() : QString(); }
    bool isServiceLogin() const override
    {
        // The login name is upper-cased before the comparison, so any spelling of the service
        // login matches.
        return loginName().toUpper() == QLatin1String(TMainForm::ServiceLoginName);
    }
    void setStatusText(int panel, const QString& text) override
    {
        if (form_)
            form_->SetStatusText(panel, text);
    }
    QColor mainWindowColor() const override
    {
        return form_ ? form_->palette().color(QPalette::Window) : QColor();
    }
    // Without the main window, the folder and name come from the platform paths instead.
    QString programDir() const override { return form_ ? form_->ProgramDir : platform::paths().programDir(); }
    QString programName() const override { return form_ ? form_->ProgramName : platform::paths().programName(); }
    bool translationPending() const override { return form_ && form_->Hooks.TranslationPending(); }
    // --- languages
    void restoreTextState(QWidget* f, const QString& c, const QString& h) override
    {
        language_services::restoreTextState(f, c, h);
    }
    void saveTextState(QWidget* f, const QString& c, const QString& h) override
    {
        language_services::saveTextState(f, c, h);
    }
    void saveActiveTextStates(QWidget* f) override { language_services::saveActiveTextStates(f); }
    void applyFormFont(QWidget* f) override { language_services::applyFormFont(f); }
    void applyLanguageFont(QWidget* c, int kind) override { language_services::applyLanguageFont(c, kind); }
    void translateWindow(QWidget* f) override { language_services::translateWindow(f); }
    // --- end languages

private:
    // QPointer clears itself when the form is destroyed, which is what the null checks above rely
    // on.
    QPointer<TMainForm> form_;
};

} // namespace

void InstallMainFormServices(TMainForm& mainForm)
{
    // Each call deletes the previous adapter and makes a new one, so only the latest main window
    // is served.
    static MainFormServices* services = nullptr;
    delete services;
    services = new MainFormServices(mainForm);
    app::setFormServices(services);

    MainFormHooks& hooks = mainForm.Hooks;
    hooks.AddLogEntry = [](const QString& text) { TfrmLog::AddLogEntry(text); };
    // The log window may not exist yet; the load is then skipped.
    hooks.LoadSystemLog = [] {
        if (frmLog)
            frmLog->LoadLog(frmLog->Memo);
    };
    TMainForm* owner = &mainForm;
    // The main window is captured by pointer and passed to each new TfrmSaving.
    hooks.CreateSavingNotice = [owner] { return static_cast<QWidget*>(new TfrmSaving(owner)); };
    // The notice runs modally, and only when its dialog exists.
    hooks.ShowNotice = [] {
        if (frmXNotice)
            frmXNotice->exec();
    };
}
