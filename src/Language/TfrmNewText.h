#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Change Text": the translator's editor of one control's caption and hint,
// the language being edited and the translator's font, with the buttons to
// the message-table, print-label, main-menu and radio-group editors.
class TfrmNewText : public QDialog {
    Q_OBJECT
public:
    // btnSelect closes with this, so that nothing is applied to the control.
    static constexpr int ResultSelect = 6;

    explicit TfrmNewText(QWidget* parent = nullptr);

    QLabel* Panel1; // the component name of the control being edited
    QLabel *Label1, *Label3;
    QLineEdit *edtNewText, *edtNewHint;
    QComboBox *cmbLanguage, *cmbFont, *cmbCharSize;
    QPushButton *btnOK, *btnCancel, *btnInternalStrings, *btnPrintStrings, *btnMainMenu, *btnRadioGroups, *btnSelect;
    QTimer* Timer1;
    QLabel* lblModified;

    qint32 RadioGroupLevel = 0;
    // The window whose radio groups "Radio Groups" walks (none at first).
    QPointer<QWidget> OwnerForm;

    // Selects the line of cmbLanguage whose code is code (a menu switch).
    void SelectLanguageLine(const QString& code);
    // The code of a cmbLanguage line, such as "ENG" of "[2057] ENG - English".
    static QString LineCode(const QString& line);

public slots:
    void FormShow();
    void btnOKClick();
    void cmbCharSizeChange();
    void cmbLanguageChange();
    void Timer1Timer();
    void btnSelectClick();
    void btnInternalStringsClick();
    void btnPrintStringsClick();
    void btnMainMenuClick();
    void btnRadioGroupsClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runOkSteps(QWidget* trigger);
    void setEditorButtonsEnabled(bool on);
    // An edit in another editor waits to be saved at Exit.
    void noteEdits();
    // Runs the print-label or main-menu editor, which raise only
    // TranslationEdited: an edit there is noted like one here.
    void runFlaggingEditor(const std::function<void()>& run);
    void fillLanguageList();

    // btnSelect's caption as its language gives it, which its blinking puts back.
    QString selectCaption_;
};

inline TfrmNewText* frmNewText = nullptr;
