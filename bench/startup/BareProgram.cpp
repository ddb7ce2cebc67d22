// The bare program of the start-up bench: from a census of the real program
// at its login window it builds as many widgets of each kind, in as many
// top-level windows (the widgets that composite widgets make inside
// themselves counted among them, not built again), each window a plain grid (with the pages off show that
// its layouts measure behind the shown one), shows what was on show, and
// opens the login window the way the program does: modal, queued after the
// main window's show and first paint. The window probe ends it there.
//
// "bare --plan CENSUS PLAN" works out once, from the census, what to build
// in each window, kind by kind, and writes it down; "bare PLAN" builds that.
// So a timed run reads no census, tallies nothing and looks nothing up: the
// bookkeeping that makes it the program's match stays outside its time.
//
// Its widgets are named and have hints, as the program's have, and every
// text is looked up as a plain Qt program's sources look theirs up
// (QCoreApplication::translate, the window its context). "bare --release
// PLAN COUNT QM" makes its translation, as lrelease would from those
// sources: the texts a build from the plan looks up, and more up to COUNT.
//
// "bare --exit PLAN STATE-OPTIONS" is its first run: built and shown as a
// timed run, it saves the state of every window into its settings file and
// ends, as the program's Exit saves its windows' texts and positions;
// "bare PLAN STATE-OPTIONS" is a start after it, which restores that state
// once its windows are built, before they are shown. "--plain STATE QM" is
// what a plain Qt program does: it loads its translation QM before it
// builds and keeps only its windows' geometry in STATE; "--texts STATE"
// keeps every widget's text, hint and list items in STATE too and puts them
// back, as the program's language files do.
#include "BareState.h"
#include "Translation.h"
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
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace startupbench;

namespace {

enum PoolKind { ShownPool, PagedPool, HiddenPool };
constexpr int Pools = 3;
// Where a window holds the widgets the program had on pages off show.
enum PagesKind { NoPages, TabPages, StackedPages };

// So many widgets of one kind (an index into kinds()) built on their own into a pool.
struct Step {
    int pool, kind, count;
};

// What to build of one window: the window as the census has it (its pools
// left empty in a plan read back), where its pages go, and its steps.
struct WindowPlan {
    WindowCensus window;
    int pages = NoPages;
    int columns[Pools] = {1, 1, 1}; // of each pool's grid
    std::vector<Step> steps;
};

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
        count(made);
        for (QWidget* w : made->findChildren<QWidget*>())
            count(w);
    }
    // Counts what the window holds so far.
    void addHeld()
    {
        for (QWidget* w : window_->findChildren<QWidget*>())
            count(w);
    }
    int made(PoolKind pool, const QString& kind) const
    {
        const auto found = made_[pool].find(kind);
        return found == made_[pool].end() ? 0 : found->second;
    }
    int madeInAll(const QString& kind) const { return made(ShownPool, kind) + made(PagedPool, kind) + made(HiddenPool, kind); }

private:
    void count(const QWidget* w)
    {
        if (!inOtherWindow(w))
            ++made_[poolOf(w)][kindOf(w)];
    }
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

// A window's frame: the part and the grid each pool is built into, and how
// many each pool holds so far. What frames the parts counts towards the
// window's widgets.
struct Frame {
    QByteArray context; // of the window's texts in the translation
    QWidget* window = nullptr;
    QGridLayout* grid = nullptr; // the window's own
    QWidget* part[Pools] = {};
    QGridLayout* partGrid[Pools] = {};
    int placed[Pools] = {};
};

// The window shows its grid; widgets the program had on pages off show
// sit on the page behind the shown one of a tab widget (or, in a window
// with none on show, a stacked widget) in it, and the rest of those off
// show are hidden in the grid's part. A menu holds its actions only.
Frame makeFrame(const WindowPlan& c, QWidget* owner)
{
    Frame f;
    f.context = c.window.name.toLatin1();
    if (c.window.kind == "QMainWindow")
        f.window = new QMainWindow(owner, owner ? Qt::Window : Qt::WindowFlags());
    else if (c.window.kind == "QDialog")
        f.window = new QDialog(owner);
    else if (c.window.kind == "QMenu")
        f.window = new QMenu(owner);
    else
        f.window = new QWidget(owner, Qt::Window);
    f.window->setObjectName(c.window.name);
    QWidget* shownPart = f.window;
    if (auto* main = qobject_cast<QMainWindow*>(f.window))
        main->setCentralWidget(shownPart = new QWidget);
    f.part[ShownPool] = f.part[HiddenPool] = shownPart;
    if (c.window.kind == "QMenu")
        return f;
    f.grid = new QGridLayout(shownPart);
    if (c.pages != NoPages) {
        QWidget* pagedPart = new QWidget;
        QWidget* pages;
        if (c.pages == TabPages) {
            auto* tabs = new QTabWidget(shownPart);
            tabs->addTab(new QWidget, QCoreApplication::translate(f.context, "Shown"));
            tabs->addTab(pagedPart, QCoreApplication::translate(f.context, "Off show"));
            pages = tabs;
        } else {
            auto* stack = new QStackedWidget(shownPart);
            stack->addWidget(new QWidget);
            stack->addWidget(pagedPart);
            pages = stack;
        }
        f.grid->addWidget(pages, 0, 0, 1, -1);
        f.part[PagedPool] = pagedPart;
        f.partGrid[PagedPool] = new QGridLayout(pagedPart);
    }
    // Below the pages, if any, on the grid's rows from the second on.
    auto* shownGrid = new QGridLayout;
    f.grid->addLayout(shownGrid, 1, 0, 1, -1);
    f.partGrid[ShownPool] = f.partGrid[HiddenPool] = shownGrid;
    return f;
}

// Every widget is named, as the program's controls are; those that show a
// text have a hint too, about as many as the program's hints.
void label(const Frame& f, QWidget* w, int pool, int n)
{
    w->setObjectName(QStringLiteral("w%1_%2").arg(pool).arg(n));
    if (!showsText(w))
        return;
    const QByteArray tag = QByteArray::number(pool) + '.' + QByteArray::number(n);
    setWidgetText(w, QCoreApplication::translate(f.context, "Text " + tag));
    w->setToolTip(QCoreApplication::translate(f.context, "Hint " + tag));
}

// Builds one widget of a kind into a pool. Widgets off show in a window on
// show are hidden one by one.
QWidget* place(Frame& f, const WindowPlan& c, PoolKind pool, const Kind& k)
{
    QWidget* w = k.make(f.part[pool]);
    const int n = f.placed[pool]++;
    label(f, w, pool, n);
    if (pool == HiddenPool && c.window.shown)
        w->hide();
    else if (f.partGrid[pool])
        f.partGrid[pool]->addWidget(w, n / c.columns[pool], n % c.columns[pool]);
    return w;
}

int countIn(const Pool& pool, const QString& kind)
{
    const auto found = pool.widgets.find(kind);
    return found == pool.widgets.end() ? 0 : found->second;
}

// Plans a window by building it once: kind by kind (every composite kind,
// which comes first, has made its inner widgets before a plain kind is
// counted), each pool up to the program's count in that pool, and no further
// than the program's count of the kind in the whole window: the widgets that
// the composite kinds made inside themselves, in whichever pool, take the
// place of as many built on their own.
WindowPlan planWindow(const WindowCensus& c)
{
    WindowPlan plan;
    plan.window = c;
    const Pool* pools[Pools] = {&c.shownPool, &c.pagedPool, &c.hiddenPool};
    if (c.kind != "QMenu" && c.pagedPool.total() > 0)
        plan.pages = c.shownPool.widgets.count(QStringLiteral("QTabWidget")) ? TabPages : StackedPages;
    for (int pool = 0; pool < Pools; ++pool)
        plan.columns[pool] = std::max(1, int(std::ceil(std::sqrt(2.0 * pools[pool]->total()))));

    Frame f = makeFrame(plan, nullptr);
    WindowTally tally(f.window, c.shown);
    tally.addHeld();
    for (int k = 0; k < int(kinds().size()); ++k) {
        const QString kind = QString::fromLatin1(kinds()[k].name);
        const int inWindow = countIn(c.shownPool, kind) + countIn(c.pagedPool, kind) + countIn(c.hiddenPool, kind);
        for (int pool = 0; pool < Pools; ++pool) {
            if (!f.part[pool])
                continue;
            const int want = countIn(*pools[pool], kind);
            int n = 0;
            for (; tally.made(PoolKind(pool), kind) < want && tally.madeInAll(kind) < inWindow; ++n)
                tally.add(place(f, plan, PoolKind(pool), kinds()[k]));
            if (n)
                plan.steps.push_back({pool, k, n});
        }
    }
    delete f.window;
    return plan;
}

// One window a line: "kind name shown items cells actions width height
// pages columns... steps", then its steps, "pool kind count" each.
bool writePlan(const std::vector<WindowPlan>& plans, const char* path)
{
    std::FILE* out = std::fopen(path, "w");
    if (!out)
        return false;
    for (const WindowPlan& p : plans) {
        const WindowCensus& w = p.window;
        std::fprintf(out, "%s %s %d %d %d %d %d %d %d %d %d %d %zu\n", qPrintable(w.kind),
                     w.name.isEmpty() ? "-" : qPrintable(w.name), int(w.shown), w.listItems, w.tableCells, w.actions,
                     w.width, w.height, p.pages, p.columns[0], p.columns[1], p.columns[2], p.steps.size());
        for (const Step& s : p.steps)
            std::fprintf(out, "%d %d %d\n", s.pool, s.kind, s.count);
    }
    return std::fclose(out) == 0;
}

// Empty when the plan cannot be read whole.
std::vector<WindowPlan> readPlan(const char* path)
{
    std::vector<WindowPlan> plans;
    std::FILE* in = std::fopen(path, "r");
    if (!in)
        return plans;
    char kind[64], name[256];
    int shown = 0, steps = 0;
    bool damaged = false;
    WindowPlan p;
    WindowCensus& w = p.window;
    while (!damaged
           && std::fscanf(in, "%63s %255s %d %d %d %d %d %d %d %d %d %d %d", kind, name, &shown, &w.listItems,
                          &w.tableCells, &w.actions, &w.width, &w.height, &p.pages, &p.columns[0], &p.columns[1],
                          &p.columns[2], &steps)
               == 13) {
        w.kind = QString::fromLatin1(kind);
        w.name = std::strcmp(name, "-") == 0 ? QString() : QString::fromLatin1(name);
        w.shown = shown != 0;
        // A window has at most one step for each pool and kind.
        damaged = steps < 0 || steps > Pools * int(kinds().size())
            || std::min({p.columns[0], p.columns[1], p.columns[2]}) < 1;
        p.steps.resize(damaged ? 0 : steps);
        for (Step& s : p.steps)
            damaged = damaged || std::fscanf(in, "%d %d %d", &s.pool, &s.kind, &s.count) != 3 || s.pool < 0
                || s.pool >= Pools || s.kind < 0 || s.kind >= int(kinds().size());
        plans.push_back(p);
    }
    const bool whole = !damaged && std::feof(in);
    std::fclose(in);
    return whole ? plans : std::vector<WindowPlan>{};
}

// Items and table cells, shared out over the window's lists and tables.
void fillItems(QWidget* window, const QByteArray& context, const WindowCensus& c)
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
        const QString text = QCoreApplication::translate(context, "Item " + QByteArray::number(i));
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
            menu->addAction(QCoreApplication::translate(context, "Command " + QByteArray::number(i)));
}

// Builds a planned window as large as the program's, no larger, so that its
// first paint fills as much: the grid may not widen the window to its
// widgets' least sizes.
QWidget* makeWindow(const WindowPlan& c, QWidget* owner)
{
    Frame f = makeFrame(c, owner);
    for (const Step& s : c.steps)
        for (int i = 0; i < s.count; ++i)
            place(f, c, PoolKind(s.pool), kinds()[s.kind]);
    fillItems(f.window, f.context, c.window);
    if (c.window.shown && f.grid) {
        f.grid->setSizeConstraint(QLayout::SetNoConstraint);
        f.part[ShownPool]->setMinimumSize(1, 1);
        f.window->resize(c.window.width, c.window.height);
    }
    return f.window;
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

// Builds every window of the plan, the main one first and owning the
// others; empty when the plan has no main window.
struct Windows {
    QWidget* main = nullptr;
    QDialog* login = nullptr;
    QList<QWidget*> all, shown; // shown: those on show but the main window and the login
};

Windows makeWindows(const std::vector<WindowPlan>& plans)
{
    Windows made;
    const auto main =
        std::find_if(plans.begin(), plans.end(), [](const auto& w) { return w.window.name == "MainForm"; });
    if (main == plans.end())
        return made;
    made.main = makeWindow(*main, nullptr);
    made.all << made.main;
    for (auto w = plans.begin(); w != plans.end(); ++w) {
        if (w == main)
            continue;
        QWidget* window = makeWindow(*w, made.main);
        made.all << window;
        if (w->window.name == "frmLogin")
            made.login = qobject_cast<QDialog*>(window);
        else if (w->window.shown && w->window.kind != "QMenu")
            made.shown << window;
    }
    return made;
}

// Takes down every text a build looks up, as lrelease finds them in the
// sources, each once, and translates none.
class TextRecorder : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray c(context), t(source);
        if (!seen_.contains({c, t})) {
            seen_.insert({c, t});
            texts_.push_back({c, t, QString()});
        }
        return QString();
    }
    const std::vector<Message>& texts() const { return texts_; }

private:
    mutable QSet<QPair<QByteArray, QByteArray>> seen_;
    mutable std::vector<Message> texts_;
};

// The translation of a text: another text of its length, so that a lookup
// that found it can be told from one that did not.
QString translated(const QByteArray& source)
{
    return QString::fromLatin1(source).toUpper();
}

// The translation of COUNT texts: those the plan's windows look up first,
// then other texts of the program's up to COUNT. Checked by loading it back.
bool release(const std::vector<WindowPlan>& plans, int count, const QString& path)
{
    std::vector<Message> messages;
    {
        TextRecorder recorder;
        QCoreApplication::installTranslator(&recorder);
        delete makeWindows(plans).main;
        QCoreApplication::removeTranslator(&recorder);
        messages = recorder.texts();
    }
    if (messages.empty() || count < 1)
        return false;
    messages.resize(std::min(messages.size(), size_t(count)));
    for (int i = int(messages.size()); i < count; ++i)
        messages.push_back({"Other", "Other text " + QByteArray::number(i), QString()});
    for (Message& m : messages)
        m.translation = translated(m.source);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(qmFile(messages)) < 0 || !out.flush())
        return false;
    out.close();
    QTranslator check;
    for (const Message* m : {&messages.front(), &messages.back()})
        if (!check.load(path) || check.translate(m->context, m->source) != m->translation)
            return false;
    std::printf("%zu texts in the translation\n", messages.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--plan") {
        std::vector<WindowPlan> plans;
        for (const WindowCensus& w : readCensus(args[1]))
            plans.push_back(planWindow(w));
        return !plans.empty() && writePlan(plans, qPrintable(args[2])) ? 0 : 2;
    }
    if (args.size() == 4 && args[0] == "--release")
        return release(readPlan(qPrintable(args[1])), args[2].toInt(), args[3]) ? 0 : 2;
    // [--exit] PLAN [--texts STATE | --plain STATE QM]
    const bool firstRunsExit = args.value(0) == "--exit";
    const QStringList run = args.mid(int(firstRunsExit));
    const bool texts = run.size() == 3 && run[1] == "--texts";
    const bool plain = run.size() == 4 && run[1] == "--plain";
    if (!(run.size() == 1 || texts || plain) || (firstRunsExit && run.size() == 1)) {
        std::fprintf(stderr, "usage: %s --plan CENSUS PLAN | --release PLAN COUNT QM |"
                             " [--exit] PLAN [--texts STATE | --plain STATE QM]\n", argv[0]);
        return 2;
    }
    const QString planFile = run[0];
    const QString stateFile = run.value(2);
    const StateKind kind = texts ? GeometryAndTexts : GeometryOnly;
    // A plain Qt program loads its translation before it builds its windows.
    QTranslator translation;
    if (plain && !(translation.load(run[3]) && QCoreApplication::installTranslator(&translation))) {
        std::fprintf(stderr, "no translation in %s\n", qPrintable(run[3]));
        return 2;
    }
    const Windows windows = makeWindows(readPlan(qPrintable(planFile)));
    if (!windows.main) {
        std::fprintf(stderr, "no main window in %s\n", qPrintable(planFile));
        return 2;
    }
    QWidget* mainWindow = windows.main;
    if (!firstRunsExit && !stateFile.isEmpty())
        restoreWindowState(windows.all, stateFile, kind);
    mainWindow->show();
    for (QWidget* w : windows.shown)
        w->show();
    // The program's start-up runs on for longer than a window's first update
    // is held back, so its main window is painted before the login opens;
    // the bare one is painted too before its login, or it would end lighter.
    FirstPaint painted(mainWindow);
    QElapsedTimer waited;
    waited.start();
    while (!painted.seen() && waited.elapsed() < 5000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (firstRunsExit) {
        const bool saved = saveWindowState(windows.all, stateFile, kind);
        delete mainWindow;
        return saved ? 0 : 2;
    }
    QTimer::singleShot(0, mainWindow, [login = windows.login] {
        if (login)
            login->exec();
    });
    const int result = app.exec();
    delete mainWindow;
    return result;
}
