#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class SettingsStore;

// The language manager: an invisible window created fourth at start-up that
// lives as long as the program. It builds the Language menu from the
// language files in the program folder, selects, applies and switches
// languages (file copies, the three language stores, the header of the
// files, the main window's caption) and gives controls the language's font.
class TfrmLanguage : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLanguage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TfrmLanguage() override;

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
    void ApplyLanguage(qint32 languageId);
    void SwitchLanguage(qint32 languageId);
    void SetControlFont(QWidget* form, QWidget* control, int kind);
    void ApplyLanguageFont(QWidget* form, QWidget* control, int kind);
    void TranslateControl(QWidget* control);

    // Saves the caption and hint states of all windows when translations are
    // pending (TMainForm::SaveTranslationState), and restores them.
    static void SaveTranslationState();
    static void RestoreTranslationState();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void repointStore(SettingsStore& store, const QString& name, qint32 lcid);
};

extern TfrmLanguage* frmLanguage;
