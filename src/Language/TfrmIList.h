#pragma once
#include <QDialog>

class QListWidget;
class QTabWidget;

// "Internal Strings": edits texts that belong to no single control — the
// message table, the store browser's two file lists and the items of the
// check list or button header chosen for editing. The text editor loads the
// lists before showing it and takes them back after Done.
class TfrmIList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIList(QWidget* parent = nullptr);

    QListWidget* List;     // the message list (a copy of the message table)
    QTabWidget* Page;      // tabs "CheckList", "FileList", "XFileList"
    QListWidget* ChkList;  // items of the check list / button header edited
    QListWidget* FileList; // copy of the store browser's FileLst (shown only)
    QListWidget* XFileLst; // copy of the store browser's XFileLst
};

inline TfrmIList* frmIList = nullptr;
