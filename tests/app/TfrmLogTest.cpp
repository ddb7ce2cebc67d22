/*
 * Drives the TfrmLog window and its static AddLogEntry over a log file in a temporary folder.
 * FakeFormServices records boxes, status texts, save dialogs and rights. Entries are checked in
 * both the file and the window's Memo, newest first. The limits, export, clear, viewing and
 * printing are each tied to the rights and answers the fake gives. Boxes about files that could
 * not be written come from the program's own message box, which FailureBoxes answers and records,
 * and the last test runs with no window at all.
 */
#include "app/TfrmLog.h"
#include "platform/MessageCodes.h"
#include "support/ModalGuard.h"
#include "app/TfrmMessageBox.h"
#include "support/TempDir.h"
#include "FakeFormServices.h"
#include "LogFileReader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

namespace {

// The boxes of files that could not be written, which the program's own box
// tells once the event loop runs: caption, icon shown and text.
struct FailureBoxes {
    QStringList told;
    // Every message box the program raises is answered OK at once. It is recorded as its caption,
    // then "|icon|" or "|" depending on whether the icon shows, then its lines joined by newlines.
    FailureBoxes()
    {
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            told << box.windowTitle() + (box.imgIcon->isHidden() ? "|" : "|icon|") + box.Lines().join('\n');
            return QStringLiteral("btnOK");
        });
    }
    // Removes the answerer so that it does not outlive the test that set it.
    ~FailureBoxes() { TUtility::setMessageBoxAnswerer({}); }
    QStringList after()
    {
        // Those boxes appear only once the event loop runs, so events are processed first.
        // exchange returns the texts and empties the list for the next call.
        QCoreApplication::processEvents();
        return std::exchange(told, {});
    }
};

QString cannotWrite(const QString& file)
{
    // Builds the caption, icon mark and start of the text of a write failure; the reason after the
    // colon is left open.
    return "Error|icon|Cannot write \"" + QDir::toNativeSeparators(file) + "\": ";
}

class TfrmLogTest : public ::testing::Test {
protected:
    TfrmLogTest()
    {
        // The fake's folder ends in a slash. The two rights allow viewing and clearing, and export
        // needs the clear right too.
        services.dir = dir.path() + "/";
        services.rights = {app::RightViewSystemLog, app::RightClearSystemLog};
    }

    QStringList fileLines() const { return logLinesForTest(dir.read("QMXSYSTEM.LOG")); }
    QStringList memoLines() const { return form.Memo->toPlainText().split('\n', Qt::SkipEmptyParts); }
    int boxesWithText(int message) const
    {
        // Counts the boxes whose text is the given message from the fake's table; the full-log
        // test counts message 129 this way.
        return static_cast<int>(std::count_if(services.boxes.begin(), services.boxes.end(), [&](const auto& b) {
            return b.text == services.messages.value(message);
        }));
    }

    TempDir dir;
    FakeFormServices services;
    // Built with no parent on the fixture's log file; the first test shows that this makes it
    // frmLog.
    TfrmLog form{nullptr, dir.file("QMXSYSTEM.LOG")};
};

TEST_F(TfrmLogTest, EntriesReachTheFileAndTheWindowNewestFirst)
{
    ASSERT_EQ(frmLog, &form);
    TfrmLog::AddLogEntry("[JONES] Logged In");
    TfrmLog::AddLogEntry("Comms Started");
    const QStringList lines = fileLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" - Comms Started"));
    EXPECT_TRUE(lines[1].endsWith(" - [JONES] Logged In"));
    EXPECT_EQ(memoLines(), lines);
    // The status panel shows the log's length: both lines plus two CRLF pairs.
    EXPECT_EQ(form.StatusPanel0->text(), QString::number(lines[0].size() + lines[1].size() + 4));
    // Both limits start at 1250000 characters.
    EXPECT_EQ(form.edtLogSoftLimit->text(), "1250000");
    EXPECT_EQ(form.edtLogHardLimit->text(), "1250000");
}

TEST_F(TfrmLogTest, AFullLogWarnsOncePerRunAndDropsTheOldestLine)
{
    QByteArray text;
    int lines = 0;
    // Adds old lines until the text reaches 1250000, so the log starts at or over both default
    // limits; lines counts them.
    while (text.size() < 1250000) {
        text += "01/01/2024 10:00:00 - old entry " + QByteArray::number(lines++) + "\r\n";
    }
    dir.write("QMXSYSTEM.LOG", deflateRawForTest(text));

    TfrmLog::AddLogEntry("first of this run"); // length unknown until now: nothing dropped
    EXPECT_EQ(fileLines().size(), lines + 1);
    EXPECT_EQ(boxesWithText(129), 0);

    // Each of these drops the oldest line, so the count stays at lines + 1. The last line becomes
    // old entry lines - 3, because entries lines - 1 and lines - 2 are gone.
    TfrmLog::AddLogEntry("second");
    TfrmLog::AddLogEntry("third");
    const QStringList now = fileLines();
    EXPECT_EQ(now.size(), lines + 1);
    EXPECT_TRUE(now.first().endsWith(" - third"));
    EXPECT_EQ(now.last(), "01/01/2024 10:00:00 - old entry " + QString::number(lines - 3));
    // Two entries over the limit give only one warning, because it is given once per run.
    ASSERT_EQ(boxesWithText(129), 1);
    EXPECT_EQ(services.boxes.back().caption, "Warning!!");
    EXPECT_EQ(services.boxes.back().type, msgbox::Buttons::Ok | msgbox::Icon::Warning);
}

TEST_F(TfrmLogTest, ExportWritesTheChosenFileAndLogsIt)
{
    TfrmLog::AddLogEntry("one");
    const QString target = dir.file("site.L64R");

    services.saveFiles = {target};
    // ExportLog(4) writes to the file the save dialog returns.
    ASSERT_TRUE(form.ExportLog(4));
    EXPECT_EQ(services.saveFilters.back(), "System Log(*.L64R)|*.L64R");
    // Index 1 is the entry "one". Index 0 is the export's own entry, logged after the file was
    // written, so the file holds only one line.
    EXPECT_EQ(dir.read("site.L64R"), (fileLines()[1] + "\r\n").toLatin1());
    const QString entry = "System Log (" + target + ") Exported";
    EXPECT_TRUE(fileLines()[0].endsWith(" - " + entry));
    // The status panel shows the same text as the export's log entry.
    EXPECT_EQ(services.status[2], entry);

    // Cancelled, an unknown export type, or no right: nothing written or logged.
    const QStringList before = fileLines();
    // An empty saveFiles reads as a cancelled dialog. The unknown type and the missing right fail
    // before any dialog opens, which the count of two filters shows: one from the first export and
    // one from the cancelled one.
    EXPECT_FALSE(form.ExportLog(4));
    services.saveFiles = {dir.file("other.L64R")};
    EXPECT_FALSE(form.ExportLog(3));
    services.rights.remove(app::RightClearSystemLog);
    EXPECT_FALSE(form.ExportLog(4));
    EXPECT_EQ(services.saveFilters.size(), 2u);
    EXPECT_EQ(fileLines(), before);
}

TEST_F(TfrmLogTest, TranslatedExportTextIsNotAFormatString)
{
    // The translated text and the file name both hold printf-style tokens. Only the parenthesised
    // %s takes the file name, and every other token stays as typed.
    services.messages[186] = "%d %n Exported (%s) %s";
    services.saveFiles = {dir.file("%n%s.L64R")};
    ASSERT_TRUE(form.ExportLog(4));
    EXPECT_TRUE(fileLines()[0].endsWith(" - %d %n Exported (" + dir.file("%n%s.L64R") + ") %s"));
}

TEST_F(TfrmLogTest, ClearAsksAndNamesWhoClearedTheLog)
{
    TfrmLog::AddLogEntry("one");
    TfrmLog::AddLogEntry("two");

    // Answering No leaves the log as it was; only Yes clears it.
    services.answers = {msgbox::Answer::No};
    form.ClearLog();
    EXPECT_EQ(fileLines().size(), 2);
    EXPECT_EQ(services.boxes.back().text, "Are you SURE you want to Clear the System Log?");
    EXPECT_EQ(services.boxes.back().caption, "Query");
    EXPECT_EQ(services.boxes.back().type, msgbox::Buttons::YesNo | msgbox::Icon::Warning);

    services.answers = {msgbox::Answer::Yes};
    form.ClearLog();
    ASSERT_EQ(fileLines().size(), 1);
    EXPECT_TRUE(fileLines()[0].endsWith(" - System Log Cleared by [JONES]"));
    EXPECT_EQ(memoLines(), fileLines());
    EXPECT_EQ(services.status[2], "System Log Cleared by [JONES]");

    // When running as a service, the clearer is named [System] instead of the user.
    services.service = true;
    services.answers = {msgbox::Answer::Yes};
    form.ClearLog();
    EXPECT_TRUE(fileLines()[0].endsWith(" - System Log Cleared by [System]"));

    services.rights.remove(app::RightClearSystemLog);
    // Without the clear right, no question box is raised at all.
    const size_t asked = services.boxes.size();
    form.ClearLog();
    EXPECT_EQ(services.boxes.size(), asked);
}

TEST_F(TfrmLogTest, AFailedClearShowsTheFileErrorAndIsNotLogged)
{
    // A folder stands where the log should be and cannot be removed, so the clear fails.
    ASSERT_TRUE(QDir(dir.path()).mkpath("QMXSYSTEM.LOG/inside"));
    FailureBoxes failures;
    services.answers = {msgbox::Answer::Yes};
    form.ClearLog();
    const QStringList told = failures.after();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_TRUE(told[0].startsWith(cannotWrite(dir.file("QMXSYSTEM.LOG")))) << told[0].toStdString();
    // No status text is set either, so the failed clear is not reported as done.
    EXPECT_FALSE(services.status.contains(2));
}

TEST_F(TfrmLogTest, ViewingNeedsItsRightAndShowsTheLog)
{
    TfrmLog::AddLogEntry("[JONES] Logged In");
    TfrmLog::AddLogEntry("Panel EEPROM Retrieved");

    services.rights.remove(app::RightViewSystemLog);
    // Without the view right, exec returns Cancel and never shows the window.
    EXPECT_EQ(form.exec(), app::ResultCancel);
    EXPECT_FALSE(form.isVisible());

    services.rights.insert(app::RightViewSystemLog);
    // The timer polls until the form is the active modal window. It then checks the title and
    // Memo, saves a picture to the test output folder, and clicks Close, which ends exec with
    // Cancel.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [this] {
        if (QApplication::activeModalWidget() != &form)
            return; // showing dispatches once before the modal loop runs
        EXPECT_EQ(form.windowTitle(), "System Log");
        EXPECT_EQ(memoLines(), fileLines());
        form.grab().save(testOutputDir() + "/systemlog.png");
        form.btnClose->click();
    });
    poll.start(5);
    expectModalWindow();
    EXPECT_EQ(form.exec(), app::ResultCancel);
}

TEST_F(TfrmLogTest, PrintingMakesADocumentOrAPlainTextFile)
{
    TfrmLog::AddLogEntry("one");
    form.show();

    // With the Printer choice, printing goes to the PDF file the fake names, and the form ends
    // with Ok.
    services.printChoice = app::PrintChoice::Printer;
    services.pdfFile = dir.file("log.pdf");
    form.btnPrint->click();
    EXPECT_EQ(form.result(), app::ResultOk);
    EXPECT_TRUE(dir.read("log.pdf").startsWith("%PDF"));

    form.show();
    services.printChoice = app::PrintChoice::File;
    services.saveFiles = {dir.file("log.RPT")};
    form.btnPrint->click();
    EXPECT_EQ(services.saveFilters.back(), "Log Files (*.LOG)|*.LOG|Report Files(*.RPT)|*.RPT");
    // Printing to a file writes a header line and a blank line, then the log lines, each ended by
    // CRLF.
    EXPECT_EQ(dir.read("log.RPT"), ("104 [BENCH-PC]\r\n\r\n" + fileLines()[0] + "\r\n").toLatin1());

    form.show();
    // A cancelled choice still ends with Ok and opens no save dialog, so the only filter recorded
    // is the one from the file case.
    services.printChoice = app::PrintChoice::Cancelled;
    form.btnPrint->click();
    EXPECT_EQ(form.result(), app::ResultOk);
    EXPECT_EQ(services.saveFilters.size(), 1u);
}

} // namespace

namespace {

// Entries logged before the window exists, and logs set aside, reach the operator too.
TEST(TfrmLogReports, FailuresBeforeTheWindowAndLogsSetAsideAreShown)
{
    // No window exists here, and AddLogEntry and SetLogFileName work without one.
    ASSERT_EQ(frmLog, nullptr);
    TempDir dir;
    FakeFormServices services;
    FailureBoxes failures;
    // The folder does not exist, so the entry fails with the program's own box, not one the fake
    // records.
    TfrmLog::SetLogFileName(dir.file("missing folder/QMXSYSTEM.LOG"));
    TfrmLog::AddLogEntry("[JONES] Logged In");
    const QStringList told = failures.after();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_TRUE(told[0].startsWith(cannotWrite(dir.file("missing folder/QMXSYSTEM.LOG")))) << told[0].toStdString();
    EXPECT_TRUE(services.boxes.empty());

    // A file that is not deflate is set aside, and the fake's box names the .bad copy under a
    // Warning!! caption.
    dir.write("QMXSYSTEM.LOG", "not a deflate stream at all");
    TfrmLog::SetLogFileName(dir.file("QMXSYSTEM.LOG"));
    TfrmLog::AddLogEntry("[JONES] Logged In");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].text.contains(".bad")) << services.boxes[0].text.toStdString();
    EXPECT_EQ(services.boxes[0].caption, "Warning!!");
    // The file name is static, so it is reset for the tests that follow.
    TfrmLog::SetLogFileName(QString());
}

} // namespace
