/*
 * Tests SingleInstance, which lets one copy per title and display become primary and makes a later
 * start hand over to it: the later start's tryBecomePrimary fails, the primary gets
 * activationRequested, and handOver tells whether a window came to the front, none showed, the
 * copy gave no answer, or it is ending. RunningCopy plays the primary on its own thread with its
 * own event loop, as another process would. Each test takes a fresh UUID title so it never meets
 * another test's copy. The last test checks that a second start's notices come from the last run's
 * language file.
 */
#include "app/SecondStartTexts.h"
#include "app/SingleInstance.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageTexts.h"
#include "platform/Paths.h"
#include "platform/WaitUntil.h"
#include "support/FileOpens.h"
#include "support/RealTimeWait.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>

TEST(SingleInstance, SecondStartHandsOverToTheFirst)
{
    const QString title = "test " + QUuid::createUuid().toString();
    SingleInstance first(title);
    ASSERT_TRUE(first.tryBecomePrimary());
    int requests = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++requests; });

    SingleInstance second(title);
    EXPECT_FALSE(second.tryBecomePrimary());
    QElapsedTimer t;
    t.start();
    // The wait keeps events flowing so the request reaches first's handler, and gives up after
    // EventuallyMs.
    platform::waitUntil([&] { return requests == 1 || t.elapsed() > EventuallyMs; });
    EXPECT_EQ(requests, 1);

    // Another title is another program.
    SingleInstance other(title + "x");
    EXPECT_TRUE(other.tryBecomePrimary());
}

TEST(SingleInstance, LeftOverSocketOfACrashedCopyDoesNotBlock)
{
    const QString title = "test " + QUuid::createUuid().toString();
    {
        SingleInstance crashed(title);
        ASSERT_TRUE(crashed.tryBecomePrimary());
    } // its server is gone; a fresh start must become primary
    SingleInstance next(title);
    EXPECT_TRUE(next.tryBecomePrimary());
}

// --- usability: one copy per user and display
TEST(SingleInstance, ACopyOnAnotherDisplayRunsAndAHandOverSaysWhere)
{
    const QString title = "test " + QUuid::createUuid().toString();
    // The display is part of what makes a copy unique: one on ":1" runs beside one on ":0", while
    // a second ":0" is refused.
    SingleInstance first(title, "xcb :0");
    ASSERT_TRUE(first.tryBecomePrimary());
    SingleInstance elsewhere(title, "xcb :1");
    EXPECT_TRUE(elsewhere.tryBecomePrimary()) << "refused on another display";

    SingleInstance second(title, "xcb :0");
    EXPECT_FALSE(second.tryBecomePrimary());
    EXPECT_EQ(second.handOverNotice(), title + " is already running on this display (xcb :0): it was brought to the front.");
}

TEST(SingleInstance, TheScreenNumberNamesNoOtherDisplay)
{
    // A screen suffix names the same display as none, while another display number differs;
    // DISPLAY is put back afterwards.
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":7.1");
    const QString withScreen = SingleInstance::currentDisplay();
    qputenv("DISPLAY", ":7");
    EXPECT_EQ(withScreen, SingleInstance::currentDisplay());
    qputenv("DISPLAY", ":8");
    EXPECT_NE(withScreen, SingleInstance::currentDisplay());
    qputenv("DISPLAY", saved);
}
// --- end usability

// --- a second start never leaves the user with nothing on screen
namespace {
// The running copy, serving from its own thread as another process would.
struct RunningCopy : QThread {
    QString title;
    std::function<bool()> shown; // empty: it does not answer at all
    bool ending = false;
    int endsAfterMs = -1; // -1: runs until told to quit
    // Set by the copy's thread once it is set up and read by the test thread, hence atomic.
    std::atomic<bool> listening{false};
    void run() override
    {
        SingleInstance copy(title);
        // If another copy already holds the title the thread ends at once, and the test's wait
        // then stops on isRunning.
        if (!copy.tryBecomePrimary())
            return;
        // The callback reads ending each time the copy is asked whether it is ending.
        copy.setEnding([this] { return ending; });
        if (endsAfterMs >= 0)
            QTimer::singleShot(endsAfterMs, [this] { quit(); });
        if (shown)
            copy.setWindowShown(shown);
        else
            QObject::connect(&copy, &SingleInstance::activationRequested, [] { QThread::sleep(5); }); // it hangs
        // Set only after every handler is connected, so the test never contacts a copy that is
        // half set up.
        listening = true;
        exec();
    }
};
} // namespace

TEST(SingleInstance, TheSecondStartLearnsWhetherAWindowCameToTheFront)
{
    struct Case {
        const char* copy;
        std::function<bool()> shown;
        SingleInstance::HandOver handOver;
        const char* notice;
    };
    // Each notice fragment must appear in noWindowNotice together with the process id, which here
    // is the test's own, as both copies run in it.
    const Case cases[] = {
        {"shows its window", [] { return true; }, SingleInstance::HandOver::Shown, ""},
        {"has no window", [] { return false; }, SingleInstance::HandOver::NoWindow, "it shows no window"},
        {"hangs", {}, SingleInstance::HandOver::NoAnswer, "it does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        RunningCopy running;
        running.title = "test " + QUuid::createUuid().toString();
        running.shown = c.shown;
        running.start();
        QElapsedTimer t;
        t.start();
        while (!running.listening && running.isRunning() && t.elapsed() < EventuallyMs)
            QThread::msleep(10);
        ASSERT_TRUE(running.listening) << "the running copy never listened";
        SingleInstance second(running.title);
        EXPECT_FALSE(second.tryBecomePrimary());
        EXPECT_EQ(second.handOver(), c.handOver);
        if (c.handOver != SingleInstance::HandOver::Shown) {
            EXPECT_TRUE(second.noWindowNotice().contains(c.notice)) << second.noWindowNotice().toStdString();
            EXPECT_TRUE(second.noWindowNotice().contains(QString::number(QCoreApplication::applicationPid())))
                << "it names the process to end";
        }
        running.quit();
        running.wait();
    }
}

TEST(SingleInstance, ACopyThatIsEndingTakesNoHandOverAndTheSecondStartWaitsForItsEnd)
{
    struct Case {
        const char* copy;
        int endsAfterMs;
        int waitMs;
        bool started;
    };
    const Case cases[] = {
        {"ends within the wait", 800, 20000, true},
        {"is still ending when the wait is over", -1, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        RunningCopy running;
        running.title = "test " + QUuid::createUuid().toString();
        running.shown = [] { return true; };
        running.ending = true;
        running.endsAfterMs = c.endsAfterMs;
        running.start();
        // The pause gives the thread time to listen before the second start.
        QThread::msleep(300); // it listens
        SingleInstance second(running.title);
        EXPECT_FALSE(second.tryBecomePrimary());
        EXPECT_EQ(second.handOver(), SingleInstance::HandOver::Ending) << "it said it was brought to the front";
        EXPECT_EQ(second.becomePrimaryOnceEnded(c.waitMs), c.started);
        if (c.started) {
            // Now the running copy: a later start finds it.
            SingleInstance third(running.title);
            EXPECT_FALSE(third.tryBecomePrimary());
        } else {
            EXPECT_EQ(second.handOver(), SingleInstance::HandOver::Ending);
            EXPECT_TRUE(second.endingNotice().contains("is ending")) << second.endingNotice().toStdString();
        }
        running.quit();
        running.wait();
    }
}

// A second start has no message table of its own: its notice is in the
// language the program last started with, from that language's text file,
// read once however many texts it looks up.
TEST(SingleInstance, SecondStartSpeaksTheLanguageOfTheLastRun)
{
    TempDir dir;
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    // The last run's settings name the language file and locale, and that file's message table
    // holds the translated text.
    platform::IniFile(dir.file("QMX64.XXX")).writeString("TMainForm", "edtINIFile.Text", ".\\DEU.INI");
    platform::IniFile(dir.file("QMX64.XXX")).writeString("TMainForm", "lblLocaleID.Caption", "1031");
    platform::IniFile deu(dir.file("DEU.INI"));
    // A Count one past RunningCopyShown makes that the last item read.
    deu.writeInteger("TUtility.MsgList.Items", "Count", platform::own_text::RunningCopyShown + 1);
    deu.writeString("TUtility.MsgList.Items", QString("Item%1").arg(platform::own_text::RunningCopyShown),
                    "%s l\u00e4uft schon auf dieser Anzeige (%s) und steht jetzt vorn.");
    // FileOpens counts the opens of each file, to prove each is read once.
    FileOpens opens(dir.path());
    app::UseLastLanguageMessages();
    EXPECT_EQ(opens.of("QMX64.XXX"), 1);
    EXPECT_EQ(opens.of("DEU.INI"), 1);
    // The two %s places take the arguments in order.
    EXPECT_EQ(platform::messageText(platform::own_text::RunningCopyShown, {"QMX64", ":0"}),
              "QMX64 l\u00e4uft schon auf dieser Anzeige (:0) und steht jetzt vorn.");
    // Texts the file does not have stay English.
    EXPECT_EQ(platform::messageText(platform::own_text::PrinterNotStarted), "The printer could not start the printout.");
    // Clearing the text source and resetting the code page keeps this language from reaching later
    // tests.
    platform::setMessageTextSource({});
    platform::setCurrentCodePage(platform::DefaultCodePage);
}
