/*
 * A dialog for translating the main window's menu captions in place. It lays out up to four lists,
 * one per menu depth, filled from the main window's menu bar on show. Clicking a row in one of the
 * first three lists fills the next list with that item's submenu. The edit field holds the clicked
 * caption, and Update (or Enter) writes it back to the action. Each list's rows are kept index for
 * index with a matching list of actions, and MenuLevel remembers which depth the last click came
 * from, so Update knows which row to change.
 */
#include "Language/TfrmMenuText.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "app/FormServices.h"
#include "app/TextStateProperties.h"
#include "app/TextStates.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The items of a menu (or of the menu bar) that carry a caption.
QList<QAction*> captionedItems(const QList<QAction*>& actions)
{
    // Order is kept and separators are dropped, so list row i and stored action i name the same
    // menu item.
    QList<QAction*> out;
    for (QAction* a : actions)
        if (!a->isSeparator())
            out << a;
    return out;
}

} // namespace

TfrmMenuText::TfrmMenuText(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Main Menu Text"), QStringLiteral("TfrmMenuText"), QString(), QString(),
                              parent)
    , edtDescription(new QLineEdit(this))
    , btnUpdate(new QPushButton(QStringLiteral("Update"), this))
    , btnClose(new QPushButton(QStringLiteral("Close"), this))
    , lblModified(new QLabel(QStringLiteral("Modified"), this))
    , StatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("frmMenuText"));
    auto* lists = new QHBoxLayout;
    const char* names[LevelCount] = {"ListBox", "ListBox1", "ListBox2", "ListBox3"};
    // Only the first list starts visible; deeper lists appear once a click gives them rows.
    for (int level = 0; level < LevelCount; ++level) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(names[level]));
        list->setProperty("Tag", level);
        // Its lines are the menu's captions of the moment, kept with the main window.
        list->setProperty(text_state::NotTranslatedProperty, true);
        list->setVisible(level == 0);
        lists->addWidget(list, 1);
        lists_[static_cast<std::size_t>(level)] = list;
    }
    ListBox = lists_[0];
    ListBox1 = lists_[1];
    ListBox2 = lists_[2];
    ListBox3 = lists_[3];
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->installEventFilter(this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {btnUpdate, btnClose})
        b->setAutoDefault(false); // Enter belongs to the item field
    lblModified->setObjectName(QStringLiteral("lblModified"));
    lblModified->setVisible(false);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(edtDescription, 1);
    editRow->addWidget(btnUpdate);
    editRow->addWidget(lblModified);
    editRow->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(editRow);
    layout->addWidget(StatusBar);
    resize(720, 360);

    connect(ListBox, &QListWidget::itemClicked, this, &TfrmMenuText::ListBoxClick);
    connect(ListBox1, &QListWidget::itemClicked, this, &TfrmMenuText::ListBox1Click);
    connect(ListBox2, &QListWidget::itemClicked, this, &TfrmMenuText::ListBox2Click);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmMenuText::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Its own close saves its captions while translations are pending.
    app::joinTranslation(this, QStringLiteral("TfrmMenuText"), QString(),
                         app::RestoredWithAll | app::ActivatedWithAll);
}

void TfrmMenuText::FormShow()
{
    app::formServices().applyFormFont(this);
    edtDescription->clear();
    // Passing -1 empties every level, the top one included, before it is filled again from the
    // menu bar.
    clearBelow(-1);
    MenuLevel = 0;
    if (language::LanguageHost* host = language::currentHost())
        fillLevel(0, captionedItems(host->mainWindow()->menuBar()->actions()));
}

void TfrmMenuText::fillLevel(int level, const QList<QAction*>& items)
{
    // Rows are appended, not replaced, so callers empty the level first (FormShow and levelClick
    // both do) to keep rows and actions aligned.
    QListWidget* list = lists_[static_cast<std::size_t>(level)];
    for (QAction* a : items) {
        items_[static_cast<std::size_t>(level)] << a;
        list->addItem(a->text());
    }
    // The top level always stays shown; a deeper level shows only when it got at least one row.
    list->setVisible(level == 0 || list->count() > 0);
}

void TfrmMenuText::clearBelow(int level)
{
    // Each level below the given one is emptied and hidden, so stale submenus from an earlier
    // click never stay on screen.
    for (int l = level + 1; l < LevelCount; ++l) {
        lists_[static_cast<std::size_t>(l)]->clear();
        items_[static_cast<std::size_t>(l)].clear();
        lists_[static_cast<std::size_t>(l)]->setVisible(l == 0);
    }
}

void TfrmMenuText::levelClick(int level)
{
    QListWidget* list = lists_[static_cast<std::size_t>(level)];
    const int row = list->currentRow();
    // An unselected list or a row beyond the stored actions ends the click without changing
    // anything.
    if (row < 0 || row >= items_[static_cast<std::size_t>(level)].size())
        return;
    edtDescription->setText(list->item(row)->text());
    // The status bar shows the zero-based row, e.g. 2 for the third caption.
    StatusBar->showMessage(QString::number(row));
    MenuLevel = level;
    clearBelow(level);
    QAction* item = items_[static_cast<std::size_t>(level)][row];
    // Only a row with a submenu fills the next level, and only while one exists; a level-2 click
    // fills level 3, since 3 < 4.
    if (QMenu* sub = item ? item->menu() : nullptr; sub && level + 1 < LevelCount)
        fillLevel(level + 1, captionedItems(sub->actions()));
}

void TfrmMenuText::ListBoxClick()
{
    levelClick(0);
}

void TfrmMenuText::ListBox1Click()
{
    levelClick(1);
}

void TfrmMenuText::ListBox2Click()
{
    levelClick(2);
}

void TfrmMenuText::btnUpdateClick()
{
    if (MenuLevel < 0 || MenuLevel >= LevelCount)
        return;
    QListWidget* list = lists_[static_cast<std::size_t>(MenuLevel)];
    // The actions are held as guarded pointers, so one deleted since the lists were filled reads
    // as null and the update is skipped.
    const QList<QPointer<QAction>>& items = items_[static_cast<std::size_t>(MenuLevel)];
    const int row = list->currentRow();
    if (row < 0 || row >= items.size() || !items[row])
        return;
    const QString caption = edtDescription->text();
    // The list row is renamed too, so it matches the action without refilling the level.
    list->item(row)->setText(caption);
    list->setCurrentRow(row);
    QAction* item = items[row];
    item->setText(caption);
    // An item that opens a submenu also gets the new text as that menu's title.
    if (QMenu* menu = item->menu())
        menu->setTitle(caption);
    if (language::LanguageHost* host = language::currentHost()) {
        // Without a host, the caption still changes but no translation is marked pending.
        host->languageState().TranslationEdited = 1;
        // Exit (or a switch from the Language menu) saves the main window's
        // captions only while translations are pending.
        frmLanguage->TranslationPending = 1;
    }
    lblModified->setVisible(true);
    update();
}

bool TfrmMenuText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtDescription && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter in the field run Update and are consumed, so the key never reaches the
        // dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnUpdateClick();
            return true;
        }
    }
    return app::TranslatableDialog::eventFilter(watched, event);
}
