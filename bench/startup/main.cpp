// bench/startup: builds the main window with every page and shows the
// configuration until the window is idle, then, in the same run, a bare
// window with as many widgets of the same kinds. Prints both times and
// their ratio (the goal is 1.5 or less). Run with QT_QPA_PLATFORM=offscreen
// where there is no display.
#include "config/model/SectionRegistry.h"
#include "main/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Census {
    int edits = 0, checks = 0, labels = 0, buttons = 0, radios = 0, groups = 0, others = 0;
};

Census countWidgets(const QWidget* root)
{
    Census c;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<const QLineEdit*>(w))
            ++c.edits;
        else if (qobject_cast<const QCheckBox*>(w))
            ++c.checks;
        else if (qobject_cast<const QRadioButton*>(w))
            ++c.radios;
        else if (qobject_cast<const QPushButton*>(w))
            ++c.buttons;
        else if (qobject_cast<const QLabel*>(w))
            ++c.labels;
        else if (qobject_cast<const QGroupBox*>(w))
            ++c.groups;
        else
            ++c.others;
    }
    return c;
}

void settle(QWidget& w)
{
    w.resize(1100, 720);
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    (void)w.grab();
}

double timeMainWindow(Census* census)
{
    QElapsedTimer t;
    t.start();
    TMainForm form;
    form.Timer->stop();
    form.Timer1->stop();
    form.ShowAllPages();
    settle(form);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (census)
        *census = countWidgets(&form);
    return ms;
}

// As many widgets of each kind, laid out in tabs of a notebook.
double timeBareWindow(const Census& c)
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    std::vector<QWidget*> sheets;
    for (int i = 0; i < 16; ++i) {
        auto* sheet = new QWidget;
        new QVBoxLayout(sheet);
        tabs->addTab(sheet, QStringLiteral("Tab %1").arg(i));
        sheets.push_back(sheet);
    }
    int n = 0;
    auto add = [&](QWidget* w) { sheets[std::size_t(n++ % 16)]->layout()->addWidget(w); };
    for (int i = 0; i < c.edits; ++i)
        add(new QLineEdit);
    for (int i = 0; i < c.checks; ++i)
        add(new QCheckBox(QStringLiteral("box")));
    for (int i = 0; i < c.radios; ++i)
        add(new QRadioButton(QStringLiteral("item")));
    for (int i = 0; i < c.buttons; ++i)
        add(new QPushButton(QStringLiteral("button")));
    for (int i = 0; i < c.labels; ++i)
        add(new QLabel(QStringLiteral("label")));
    for (int i = 0; i < c.groups + c.others; ++i)
        add(new QGroupBox(QStringLiteral("group")));
    settle(window);
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitialiseAllSections(true);
    Census census;
    timeMainWindow(&census); // warm-up, and the widget census
    timeBareWindow(census);
    std::vector<double> main, bare;
    for (int i = 0; i < 5; ++i) {
        main.push_back(timeMainWindow(nullptr));
        bare.push_back(timeBareWindow(census));
    }
    const int total = census.edits + census.checks + census.radios + census.buttons + census.labels + census.groups
        + census.others;
    const double m = median(main), b = median(bare);
    std::printf("widgets: %d (edits %d, check boxes %d, radio buttons %d, buttons %d, labels %d, other %d)\n", total,
                census.edits, census.checks, census.radios, census.buttons, census.labels,
                census.groups + census.others);
    std::printf("main window with pages: %.1f ms\nbare window: %.1f ms\nratio: %.2f (goal 1.5 or less)\n", m, b,
                m / b);
    return 0;
}
