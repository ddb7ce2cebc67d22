#pragma once
#include "config/store/StoreFailure.h"

#include <QDialog>
#include <QString>
#include <optional>

class QListWidget;
class QTreeWidget;

// The store browser. Creating it opens "QMX64.CF" in the store folder (the
// process's current folder), or creates it with the folders named by FileLst,
// and makes it CompoundStore for the rest of the run. Shown, it lists the store's
// tree: built at the first show, not at start-up, and again only when the store changed.
class TFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFileDlg(QWidget* owner = nullptr, const QString& storeFolder = QString());

    QListWidget* FileLst = nullptr;  // hidden: items 0-2 name the folders of a new store
    QListWidget* XFileLst = nullptr; // hidden: carried to and from the list editor
    QTreeWidget* tvStore = nullptr;

    // What became of opening the store; start-up reports a failure in a box and goes on.
    const store::StoreOutcome& storeOpened() const { return storeOpened_; }
    // Empty, or what start-up tells of the store's opening (see store::openCompoundStore).
    const QString& storeNotice() const { return storeNotice_; }

public slots:
    void FormCreate();
    void refreshTree();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshTreeIfStale();

    QString storeFolder_;
    store::StoreOutcome storeOpened_ = store::StoreOutcome::done();
    QString storeNotice_;
    std::optional<quint64> listedRevision_; // the store revision the tree shows; none before the first build
};

extern TFileDlg* FileDlg;
