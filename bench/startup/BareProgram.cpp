// The bare program of the start-up bench: from a census of the real program
// at its login window it builds as many widgets of each kind, in as many
// top-level windows, each window a plain grid (with the pages off show that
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
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>

using namespace startupbench;

namespace {

// The widgets of one pool, each kind up to its count; what a widget makes
// inside itself counts towards its kind, unless it hides it (a scroll bar
// not needed): the census counts those with the widgets off show.
class PoolBuilder {
public:
    PoolBuilder(QWidget* container, QGridLayout* grid) : container_(container), grid_(grid) {}

    void take(QWidget* existing)
    {
        ++made_[kindOf(existing)];
        for (QWidget* inner : existing->findChildren<QWidget*>())
            if (!hiddenWithin(inner, existing))
                ++made_[kindOf(inner)];
    }

    void build(const Pool& wanted)
    {
        const int columns = std::max(1, int(std::ceil(std::sqrt(2.0 * wanted.total()))));
        for (const Kind& k : kinds()) {
            const auto want = wanted.widgets.find(QString::fromLatin1(k.name));
            if (want == wanted.widgets.end())
                continue;
            while (made_[want->first] < want->second) {
                QWidget* w = k.make(container_);
                label(w, n_);
                if (grid_)
                    grid_->addWidget(w, n_ / columns, n_ % columns);
                ++n_;
                take(w);
            }
        }
    }

private:
    static bool hiddenWithin(const QWidget* inner, const QWidget* outer)
    {
        for (const QWidget* w = inner; w && w != outer; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden))
                return true;
        return false;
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

    QWidget* container_;
    QGridLayout* grid_;
    std::map<QString, int> made_;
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
    // sit on the page behind the shown one of a stacked widget in it, and the
    // rest of those off show in a hidden part. A menu holds its actions only.
    QWidget* shownPart = window;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        main->setCentralWidget(shownPart = new QWidget);
    QGridLayout* grid = c.kind == "QMenu" ? nullptr : new QGridLayout(shownPart);
    PoolBuilder shown(shownPart, grid);
    shown.take(window);
    if (shownPart != window)
        shown.take(shownPart);
    QStackedWidget* pages = nullptr;
    QWidget* pagedPart = nullptr;
    if (grid && c.pagedPool.total() > 0) {
        pages = new QStackedWidget(shownPart);
        pages->addWidget(new QWidget);
        pages->addWidget(pagedPart = new QWidget);
        shown.take(pages);
    }
    shown.build(c.shownPool);
    if (pages) {
        grid->addWidget(pages, grid->rowCount(), 0, 1, -1);
        PoolBuilder paged(pagedPart, new QGridLayout(pagedPart));
        paged.build(c.pagedPool);
    }
    auto* hiddenPart = new QWidget(window);
    hiddenPart->hide();
    PoolBuilder hidden(hiddenPart, new QGridLayout(hiddenPart));
    hidden.take(hiddenPart);
    hidden.build(c.hiddenPool);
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
