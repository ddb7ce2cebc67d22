#include "Language/LanguageServices.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "Language/TranslationClick.h"
#include "app/StateObjects.h"
#include "app/TextStates.h"
#include "app/Utility.h"
#include "config/model/SectionDefaults.h"
#include "platform/CodePage.h"

#include <QMainWindow>

namespace {

void joinIfNew(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    if (form && !app::text_states::joined(form))
        app::joinTranslation(form, captionSection, hintSection);
}

// The main window and the message table serve their own states first; they
// join for the switch's return to the built-in texts only. The host's program
// joins the windows of the folders above this one.
void joinProgramWindows(language::LanguageHost& host)
{
    using namespace app;
    joinTextStates(host.mainWindow(), host.captionState(), host.hintState(), 0);
    if (Utility)
        joinTextStates(Utility, Utility->Comps, nullptr, 0);
}

} // namespace

void InstallLanguageManager()
{
    language::LanguageHost* host = language::currentHost();
    if (!host)
        return;
    joinProgramWindows(*host);
    InstallTranslationClick(frmLanguage);

    // Default record names in the current language, as the language's bytes.
    config::SetDefaultsMessageSource([](int n) {
        return platform::textToBytes(TUtility::GetMessageText(n)).toStdString();
    });
}

namespace language_services {

void restoreTextState(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    joinIfNew(form, captionSection, hintSection);
    app::text_states::restore(form);
}

void saveTextState(QWidget* form, const QString& captionSection, const QString& hintSection)
{
    joinIfNew(form, captionSection, hintSection);
    app::text_states::save(form);
}

void saveActiveTextStates(QWidget* form)
{
    app::text_states::saveActive(form);
}

void applyFormFont(QWidget* form)
{
    if (language::LanguageHost* host = language::currentHost())
        host->applyFormFont(form, app::text_states::captions(form));
}

void applyLanguageFont(QWidget* control, int fontKind)
{
    if (frmLanguage && control)
        frmLanguage->SetControlFont(control->window(), control, fontKind);
}

void translateWindow(QWidget* form)
{
    if (frmLanguage)
        frmLanguage->TranslateControl(form);
}

} // namespace language_services
