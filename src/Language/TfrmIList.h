#pragma once
#include "Language/ListFind.h"

#include <QDialog>
#include <functional>

class FindTextDialog;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;

// "Internal Strings": edits texts that belong to no single control — the
// message table, the store browser's two file lists and the items of the
// check list or button header chosen for editing. The text editor loads the
// lists before showing it and takes them back after Done (Accepted).
class TfrmIList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIList(QWidget* parent = nullptr);

    QListWidget* List;     // the message list (a copy of the message table)
    QTabWidget* Page;      // tabs "CheckList", "FileList", "XFileList"
    QListWidget* ChkList;  // items of the check list / button header edited
    QListWidget* FileList; // copy of the store browser's FileLst (shown only)
    QListWidget* XFileLst; // copy of the store browser's XFileLst

    QLineEdit* edtDescription;
    QPushButton *btnUpdate, *btnFind, *btnDone, *btnCancel;
    QStatusBar* StatusBar; // shows the selected index
    FindTextDialog* FindDialog;

    language::FindState Find;
    // The list being edited; none while the file list's tab is shown.
    QListWidget* CurrentList() const { return currentList_; }
    // Tests listen here; the program beeps.
    std::function<void()> Beep;

    void done(int result) override;

public slots:
    void FormShow();
    // sender: a list, or Page when its tab changed (the list on the new tab).
    void ListClick(QObject* sender);
    void btnUpdateClick();
    void btnFindClick();
    void FindDialogFind();
    void FindDialogClose();
    void btnDoneClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter and the cursor keys in edtDescription; true when consumed.
    bool edtDescriptionKeyDown(int key);
    void loadItem(int row);

    QListWidget* currentList_ = nullptr;
};

inline TfrmIList* frmIList = nullptr;
