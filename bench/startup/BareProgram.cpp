// The bare program of the start-up bench: from a census of the real program
// at its login window it builds as many widgets of each kind, in as many
// top-level windows (the widgets that composite widgets make inside
// themselves counted among them, not built again), each window a plain grid (with the pages off show that
// its layouts measure behind the shown one), shows what was on show, and
// opens the login window the way the program does: modal, queued after the
// main window's show and first paint. The window probe ends it there.
#include "WidgetCensus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>

using namespace startupbench;

namespace {

enum PoolKind { ShownPool, PagedPool, HiddenPool };

// What the bare program has built of one window, pool by pool, counted as
// the census counts the program's: every widget of the window, the hidden
// ones that composite widgets make inside themselves included (the scroll
// bars of a view, the scroll buttons of a tab bar), so that none of those
// is built again on its own.
class WindowTally {
public:
    WindowTally(QWidget* window, bool shown) : window_(window), shown_(shown) {}

    // Counts a widget just made and everything inside it.
    void add(QWidget* made)
    {
        QList<QWidget*> all = made->findChildren<QWidget*>();
        all.prepend(made);
        for (QWidget* w : all)
            if (!inOtherWindow(w))
                ++made_[poolOf(w)][kindOf(w)];
    }
    int made(PoolKind pool, const QString& kind) const
    {
        const auto found = made_[pool].find(kind);
        return found == made_[pool].end() ? 0 : found->second;
    }
    int madeInAll(const QString& kind) const { return made(ShownPool, kind) + made(PagedPool, kind) + made(HiddenPool, kind); }

private:
    // A popup a widget makes for itself (a combo box's list) is a window of its own.
    bool inOtherWindow(const QWidget* w) const
    {
        for (const QWidget* x = w; x && x != window_; x = x->parentWidget())
            if (x->isWindow())
                return true;
        return false;
    }
    // The pool the census will find it in once the window is shown: off show
    // when it or a widget between is hidden, on a measured page when all
    // that is hidden between are pages of stacked widgets.
    PoolKind poolOf(const QWidget* w) const
    {
        if (!shown_)
            return HiddenPool;
        PoolKind pool = ShownPool;
        for (const QWidget* x = w; x && x != window_; x = x->parentWidget()) {
            if (!(x->testAttribute(Qt::WA_WState_ExplicitShowHide) && x->testAttribute(Qt::WA_WState_Hidden)))
                continue;
            const auto* stack = qobject_cast<const QStackedWidget*>(x->parentWidget());
            if (!stack || stack->indexOf(const_cast<QWidget*>(x)) < 0)
                return HiddenPool;
            pool = PagedPool;
        }
        return pool;
    }

    QWidget* window_;
    bool shown_;
    std::map<QString, int> made_[3];
};

// Builds the widgets of one pool into a container, kind by kind up to the
// program's count in that pool, and no further than the program's count of
// the kind in the whole window: the widgets that the composite kinds made
// inside themselves, in whichever pool, take the place of as many built on
// their own. Widgets off show in a window on show are hidden one by one.
class PoolBuilder {
public:
    PoolBuilder(WindowTally& tally, const WindowCensus& wanted, PoolKind pool, QWidget* container, QGridLayout* grid)
        : tally_(tally), wanted_(wanted), pool_(pool), container_(container), grid_(grid),
          columns_(std::max(1, int(std::ceil(std::sqrt(2.0 * poolOf(pool).total())))))
    {
    }

    void build(const Kind& k)
    {
        const QString kind = QString::fromLatin1(k.name);
        const int want = countIn(poolOf(pool_), kind);
        const int inWindow = countIn(wanted_.shownPool, kind) + countIn(wanted_.pagedPool, kind)
            + countIn(wanted_.hiddenPool, kind);
        while (tally_.made(pool_, kind) < want && tally_.madeInAll(kind) < inWindow) {
            QWidget* w = k.make(container_);
            label(w, n_);
            if (pool_ == HiddenPool && wanted_.shown)
                w->hide();
            else if (grid_)
                grid_->addWidget(w, n_ / columns_, n_ % columns_);
            ++n_;
            tally_.add(w);
        }
    }

private:
    const Pool& poolOf(PoolKind pool) const
    {
        return pool == ShownPool ? wanted_.shownPool : pool == PagedPool ? wanted_.pagedPool : wanted_.hiddenPool;
    }
    static int countIn(const Pool& pool, const QString& kind)
    {
        const auto found = pool.widgets.find(kind);
        return found == pool.widgets.end() ? 0 : found->second;
    }

    static void label(QWidget* w, int n)
    {
        const QString text = QStringLiteral("Text %1").arg(n);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(text);
    }

    WindowTally& tally_;
    const WindowCensus& wanted_;
    PoolKind pool_;
    QWidget* container_;
    QGridLayout* grid_;
    int columns_;
    int n_ = 0;
};

// Items and table cells, shared out over the window's lists and tables.
void fillItems(QWidget* window, const WindowCensus& c)
{
    QList<QWidget*> lists;
    QList<QTableWidget*> tables;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w) || qobject_cast<QTreeWidget*>(w))
            lists << w;
        if (auto* t = qobject_cast<QTableWidget*>(w))
            tables << t;
    }
    for (int i = 0; !lists.isEmpty() && i < c.listItems; ++i) {
        QWidget* w = lists[i % lists.size()];
        const QString text = QStringLiteral("Item %1").arg(i);
        if (auto* box = qobject_cast<QComboBox*>(w))
            box->addItem(text);
        else if (auto* list = qobject_cast<QListWidget*>(w))
            list->addItem(text);
        else
            static_cast<QTreeWidget*>(w)->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
    }
    for (int i = 0; i < tables.size(); ++i) {
        const int cells = c.tableCells / int(tables.size()) + (i < c.tableCells % tables.size() ? 1 : 0);
        tables[i]->setColumnCount(cells ? 4 : 0);
        tables[i]->setRowCount((cells + 3) / 4);
    }
    if (auto* menu = qobject_cast<QMenu*>(window))
        for (int i = 0; i < c.actions; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
}

QWidget* makeWindow(const WindowCensus& c, QWidget* owner)
{
    QWidget* window;
    if (c.kind == "QMainWindow")
        window = new QMainWindow(owner, owner ? Qt::Window : Qt::WindowFlags());
    else if (c.kind == "QDialog")
        window = new QDialog(owner);
    else if (c.kind == "QMenu")
        window = new QMenu(owner);
    else
        window = new QWidget(owner, Qt::Window);
    window->setObjectName(c.name);

    // The window shows its grid; widgets the program had on pages off show
    // sit on the page behind the shown one of a tab widget (or, in a window
    // with none on show, a stacked widget) in it, and the rest of those off
    // show are hidden in the grid's part. A menu holds its actions only.
    // What frames these parts counts towards the window's widgets too.
    WindowTally tally(window, c.shown);
    QWidget* shownPart = window;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        main->setCentralWidget(shownPart = new QWidget);
        tally.add(shownPart);
    }
    QGridLayout* grid = c.kind == "QMenu" ? nullptr : new QGridLayout(shownPart);
    QWidget* pages = nullptr;
    QWidget* pagedPart = nullptr;
    if (grid && c.pagedPool.total() > 0) {
        pagedPart = new QWidget;
        if (c.shownPool.widgets.count(QStringLiteral("QTabWidget"))) {
            auto* tabs = new QTabWidget(shownPart);
            tabs->addTab(new QWidget, QStringLiteral("Shown"));
            tabs->addTab(pagedPart, QStringLiteral("Off show"));
            pages = tabs;
        } else {
            auto* stack = new QStackedWidget(shownPart);
            stack->addWidget(new QWidget);
            stack->addWidget(pagedPart);
            pages = stack;
        }
        grid->addWidget(pages, 0, 0, 1, -1);
        tally.add(pages);
    }
    // Below the pages, if any, on the grid's rows from the second on.
    auto* shownGrid = new QGridLayout;
    if (grid)
        grid->addLayout(shownGrid, 1, 0, 1, -1);
    PoolBuilder shown(tally, c, ShownPool, shownPart, grid ? shownGrid : nullptr);
    PoolBuilder paged(tally, c, PagedPool, pagedPart, pagedPart ? new QGridLayout(pagedPart) : nullptr);
    PoolBuilder hidden(tally, c, HiddenPool, shownPart, grid ? shownGrid : nullptr);
    // Kind by kind, so that every composite kind, which comes first, has
    // made its inner widgets before a plain kind is counted.
    for (const Kind& k : kinds()) {
        shown.build(k);
        if (pagedPart)
            paged.build(k);
        hidden.build(k);
    }
    fillItems(window, c);
    // As large as the program's, no larger, so that its first paint fills as
    // much: the grid may not widen the window to its widgets' least sizes.
    if (c.shown && grid) {
        grid->setSizeConstraint(QLayout::SetNoConstraint);
        shownPart->setMinimumSize(1, 1);
        window->resize(c.width, c.height);
    }
    return window;
}

// Notes a window's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }
    bool seen() const { return seen_; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen_ = true;
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CENSUS\n", argv[0]);
        return 2;
    }
    const Census census = readCensus(QString::fromLocal8Bit(argv[1]));
    const auto main = std::find_if(census.begin(), census.end(), [](const auto& w) { return w.name == "MainForm"; });
    if (main == census.end()) {
        std::fprintf(stderr, "no main window in %s\n", argv[1]);
        return 2;
    }
    QWidget* mainWindow = makeWindow(*main, nullptr);
    QDialog* login = nullptr;
    QList<QWidget*> shown;
    for (auto w = census.begin(); w != census.end(); ++w) {
        if (w == main)
            continue;
        QWidget* window = makeWindow(*w, mainWindow);
        if (w->name == "frmLogin")
            login = qobject_cast<QDialog*>(window);
        else if (w->shown && w->kind != "QMenu")
            shown << window;
    }
    mainWindow->show();
    for (QWidget* w : shown)
        w->show();
    // The program's start-up runs on for longer than a window's first update
    // is held back, so its main window is painted before the login opens;
    // the bare one is painted too before its login, or it would end lighter.
    FirstPaint painted(mainWindow);
    QElapsedTimer waited;
    waited.start();
    while (!painted.seen() && waited.elapsed() < 5000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    QTimer::singleShot(0, mainWindow, [login] {
        if (login)
            login->exec();
    });
    const int result = app.exec();
    delete mainWindow;
    return result;
}
