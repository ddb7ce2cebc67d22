/*
 * A dialog that opens or creates the compound store when it is constructed and shows the store's
 * directory as a tree. The first dialog made becomes FileDlg. showEvent rebuilds the tree only
 * when the store's revision differs from the one the tree was built from, so showing an unchanged
 * store again does no work.
 */
#include "config/ui/TFileDlg.h"

#include "app/WindowPosition.h"
#include "config/store/CompoundStore.h"

#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

TFileDlg* FileDlg = nullptr;

namespace {
quint64 storeRevision()
{
    // No store reads as revision 0. That still differs from the empty listedRevision_, so the
    // first show builds the tree.
    return CompoundStore ? CompoundStore->revision() : 0;
}
} // namespace

TFileDlg::TFileDlg(QWidget* owner, const QString& storeFolder)
    : QDialog(owner)
    , storeFolder_(storeFolder.isEmpty() ? QDir::currentPath() : storeFolder)
{
    setObjectName(QStringLiteral("FileDlg"));
    app::keepWindowPosition(this, QStringLiteral("File Dialog"));
    setWindowTitle(QStringLiteral("File Dialog"));
    auto* layout = new QVBoxLayout(this);

    tvStore = new QTreeWidget(this);
    tvStore->setObjectName(QStringLiteral("tvStore"));
    tvStore->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Compressed"),
                              QStringLiteral("Modified")});
    tvStore->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(tvStore);

    FileLst = new QListWidget(this);
    FileLst->setObjectName(QStringLiteral("FileLst"));
    FileLst->addItems(store::defaultStoreFolders());
    FileLst->hide();
    XFileLst = new QListWidget(this);
    XFileLst->setObjectName(QStringLiteral("XFileLst"));
    XFileLst->hide();
    resize(520, 360);

    // Only the first dialog becomes FileDlg; later ones leave it pointing at the first.
    if (!FileDlg)
        FileDlg = this;
    FormCreate();
}

void TFileDlg::FormCreate()
{
    QStringList folders;
    // At most the first three list items name a new store's folders.
    for (int i = 0; i < 3 && i < FileLst->count(); ++i)
        folders << FileLst->item(i)->text();
    storeOpened_ = store::openCompoundStore(storeFolder_, folders, {}, &storeNotice_);
    // A shown browser follows at once; a hidden one fills its tree when first shown.
    if (isVisible())
        refreshTree();
}

void TFileDlg::refreshTreeIfStale()
{
    if (listedRevision_ != storeRevision())
        refreshTree();
}

void TFileDlg::refreshTree()
{
    tvStore->clear();
    // The revision is recorded before the early return, so a missing store is not retried at every
    // show.
    listedRevision_ = storeRevision();
    if (!CompoundStore || !CompoundStore->rootDir().root)
        return;
    const QLocale locale;
    auto fill = [&](auto&& self, const TMultiNode* node, QTreeWidgetItem* item) -> void {
        const TAbDirectoryEntry& e = node->dirEntry;
        item->setText(0, e.name);
        // Folders get no size columns, only a name and a date.
        if (e.isFile()) {
            item->setText(1, locale.toString(e.size));
            item->setText(2, locale.toString(e.compressedSize));
        }
        item->setText(3, locale.toString(store::fromDayCount(e.modified), QLocale::ShortFormat));
        // Fills children depth first, each under its parent's item, so the tree mirrors the
        // directory.
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i), new QTreeWidgetItem(item));
    };
    fill(fill, CompoundStore->rootDir().root.get(), new QTreeWidgetItem(tvStore));
    tvStore->expandAll();
}

void TFileDlg::showEvent(QShowEvent* event)
{
    refreshTreeIfStale();
    QDialog::showEvent(event);
}
