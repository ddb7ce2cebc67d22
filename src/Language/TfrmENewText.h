#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "New Text": the table-text editor, for a table's hint and column headings
// and the four event-text lists of the main window.
class TfrmENewText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmENewText(QWidget* parent = nullptr);

    QListWidget *List, *List1, *List2, *List3; // copies of EList .. EList3 (List hidden)
    QListWidget* CList;                        // the table's column headings
    QLineEdit* edtDescription;
    QPushButton* btnUpdate;
    QLineEdit* edtNewHint;
    QPushButton* btnClose;
    QLabel* lblModified;
    QLabel* StatusPanel0; // the selected index

    QListWidget* CurrentList() const { return current_; }

public slots:
    void FormShow();
    void ListClick(QListWidget* list);
    void btnUpdateClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveSelection(int step);
    QListWidget* current_ = nullptr;
};

inline TfrmENewText* frmENewText = nullptr;
