#pragma once
#include "Language/LanguageHost.h"

class TMainForm;

// The language manager's host: the main window's language state, its hidden
// settings fields, menus, caption states, status bar and fonts. Leaves the
// language manager when it goes, so that nothing reaches a window that is
// being taken down.
class MainFormLanguageHost : public language::LanguageHost {
public:
    explicit MainFormLanguageHost(TMainForm& form) : form_(form) {}
    ~MainFormLanguageHost() override;

    language::LanguageState& languageState() override;
    QString savedLanguageId() const override;
    void setSavedLanguageId(const QString& text) override;
    QString storeFileName(language::FileKind kind) const override;
    void setStoreFileName(language::FileKind kind, const QString& name) override;

    QMainWindow* mainWindow() override;
    QString programName() const override;
    QMenu* languageMenu() override;
    void connectLanguageItem(QAction* item) override;
    ComponentState* captionState() override;
    ComponentState* hintState() override;
    std::array<QListWidget*, 4> eventTextLists() override;
    std::array<QListWidget*, 2> storeBrowserLists() override;
    QWidget* printLabelEditor() override;

    void setStatusText(int panel, const QString& text) override;
    void addLogEntry(const QString& text) override;
    QWidget* createSavingNotice() override;
    bool translatorLoggedIn() override;

    void applyFormFont(QWidget* form, ComponentState* captionState) override;
    void translateButtons() override;
    void refreshMainWindowTexts() override;

private:
    TMainForm& form_;
};
