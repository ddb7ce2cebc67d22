#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class SettingsStore;
namespace language {
class LanguageHost;
}

// The language manager: an invisible window created fourth at start-up that
// lives as long as the program. It builds the Language menu from the
// language files in the program folder, selects, applies and switches
// languages (file copies, the three language stores, the header of the
// files, the main window's caption) and gives controls the language's font.
// It works on the main window through its host; without one it does nothing.
class TfrmLanguage : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLanguage(language::LanguageHost* host, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TfrmLanguage() override;

    language::LanguageHost* Host() const { return host_; }
    // The main window leaves with null before it goes.
    void SetHost(language::LanguageHost* host) { host_ = host; }

    unsigned char NoLanguageFiles = 0;
    unsigned char SwitchInProgress = 0;
    unsigned char TranslationPending = 0;
    unsigned char MenuRebuildNeeded = 0;
    unsigned char LanguageSwitched = 0;
    // Set by the first SelectLanguage: the start-up's selection keeps the
    // stores on the files the main window opened; every later one applies.
    unsigned char LanguageApplyArmed = 0;
    qint32 FontSize = 8;
    qint32 LanguageItemCount = 0;

    QLabel* EsLabel;

    void FormCreate();
    void BuildLanguageMenu(const QString& baseName);
    void SelectLanguage(qint32 languageId, const QString& baseName);
    // The main window's font for a language: the translator's size, the
    // language's font name and character set.
    void SetMainWindowFont(qint32 lcid);
    // Before the main window first shows: the font the start's selection will
    // give it (its language has files that the Language menu will list), so
    // that its windows are laid out once, in that font, and not again.
    void TakeStartFont(const QString& baseName);
    void ApplyLanguage(qint32 languageId);
    void SwitchLanguage(qint32 languageId);
    void SetControlFont(QWidget* form, QWidget* control, int kind);
    void ApplyLanguageFont(QWidget* form, QWidget* control, int kind);
    void TranslateControl(QWidget* control);

    // ---- the translator's in-place editors (ControlTextEditing.cpp)
    // The whole edit of one control (or menu item); owner, when given, is the
    // window whose radio groups the text editor's "Radio Groups" walks.
    void EditControlText(QObject* control, QWidget* owner = nullptr);
    // Loads the control's texts into the editors.
    void SelectControlForEditing(QObject* control);
    // Writes caption and hint back by the control's translation kind.
    void ApplyControlText(QObject* control, const QString& caption, const QString& hint);
    // The internal-strings editor's check list into a check list or button header.
    void ApplyListEdits(QObject* control);
    // Walks a window and edits each of its radio groups.
    void EditRadioGroups(QWidget* container);
    // An edit waits to be saved at Exit: raises TranslationPending and
    // disables the Language menu, which nothing enables again in the run.
    void MarkTranslationPending();

    // Saves the caption and hint states of all windows when translations are
    // pending (TMainForm::SaveTranslationState), and restores them.
    static void SaveTranslationState();
    static void RestoreTranslationState();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Returns false when the walk of this container is to stop ("Close").
    bool walkRadioGroups(QWidget* container, int level);
    void editRadioGroup(QWidget* group, int level, int* result);
    bool editing_ = false;
    language::LanguageHost* host_ = nullptr;
    void repointStore(SettingsStore& store, const QString& name, qint32 lcid);
};

extern TfrmLanguage* frmLanguage;

namespace language {
// The host of the language manager in use; null without one.
LanguageHost* currentHost();
} // namespace language
