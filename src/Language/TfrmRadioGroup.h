#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Radio Group": the caption, hint and items of one radio group, shown for
// each group of a window in turn by the radio-group walk.
class TfrmRadioGroup : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultNext = 200; // "Next"; "Close" is OK (1)

    explicit TfrmRadioGroup(QWidget* parent = nullptr);

    QLabel* pnlName;
    QLineEdit *edtCaption, *edtHint;
    QListWidget* ListBox;
    QLineEdit* edtDescription;
    QPushButton *btnUpdate, *btnClose, *btnNext;
    QLabel* pnlCurrentLevel;
    QLabel* lblModified;
    QLabel* StatusPanel0; // the selected index

public slots:
    void FormShow();
    void ListBoxClick();
    void btnUpdateClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteEdit();
};

inline TfrmRadioGroup* frmRadioGroup = nullptr;
