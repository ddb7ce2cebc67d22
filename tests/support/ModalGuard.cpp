#include "support/ModalGuard.h"

#include "support/TestHome.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

int g_expected = 0; // announced by onNextModal, not opened yet
int g_driven = 0;   // open ModalWindowsDriven scopes

// The window's kind, name and title, and what it says and offers.
QString describe(const QWidget& w)
{
    QStringList texts;
    for (const QPlainTextEdit* e : w.findChildren<QPlainTextEdit*>())
        if (!e->isHidden() && !e->toPlainText().isEmpty())
            texts << e->toPlainText();
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (!l->isHidden() && !l->text().isEmpty())
            texts << l->text();
    QStringList buttons;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (!b->isHidden())
            buttons << (b->text().isEmpty() ? b->objectName() : b->text());
    return QStringLiteral("%1 %2 \"%3\": %4 [%5]")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), w.windowTitle(),
             texts.join(QStringLiteral(" | ")), buttons.join(QStringLiteral(", ")));
}

// A modal window shown as exec() shows a dialog, waiting on an answer, is
// the test's to answer: unless it expects it, nobody does, which shows as
// soon as the event loop would wait with it open. A window made modal around
// a wait of the program's own (a dial's progress, which ends with the dial)
// lets the loop wait only where the test runs on real time.
class Guard : public QObject, public ::testing::EmptyTestEventListener {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // open() shows a window-modal dialog, which holds up nothing.
        if (!w->isWindow() || w->windowModality() != Qt::ApplicationModal || g_driven > 0)
            return false;
        if (g_expected > 0)
            --g_expected;
        else
            unexpected_.append(w);
        return false;
    }
    // The event loop is about to wait for input.
    void check()
    {
        for (const QPointer<QWidget>& w : std::exchange(unexpected_, {}))
            if (w && w->isVisible())
                failOnModalWindow(*w, "the test does not expect it");
        // A step that drives a window and gave up (an ASSERT) leaves it to nobody.
        if (QWidget* w = QApplication::activeModalWidget(); w && ::testing::Test::HasFatalFailure())
            failOnModalWindow(*w, "the step of the test that drives it failed");
    }
    // What one test announced and never opened is not the next test's.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_expected = 0;
        unexpected_.clear();
    }

private:
    QList<QPointer<QWidget>> unexpected_;
};

} // namespace

void failOnModalWindow(const QWidget& window, const char* why)
{
    const QByteArray what = describe(window).toUtf8();
    // On stderr as well, where a death test looks.
    std::fprintf(stderr, "\nA modal window opened that nothing answers (%s): %s\n", why, what.constData());
    ADD_FAILURE() << "A modal window opened that nothing answers (" << why << "): " << what.constData()
                  << "\nThe test ends here rather than wait on it.";
    std::fflush(nullptr);
    // The main that would remove the test's home does not return.
    QDir(TestHome::path()).removeRecursively();
    std::_Exit(1);
}

void guardModalWindows()
{
    auto* guard = new Guard;
    qApp->installEventFilter(guard);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, guard,
                     &Guard::check);
    // The listeners own what they are given; the application only filters through it.
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);
}

void expectModalWindow()
{
    ++g_expected;
}

ModalWindowsDriven::ModalWindowsDriven() { ++g_driven; }

ModalWindowsDriven::~ModalWindowsDriven() { --g_driven; }
