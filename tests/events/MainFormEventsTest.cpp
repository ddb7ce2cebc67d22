// The Events tab's commands on the main window, against the in-process
// simulated panel on a virtual clock.
#include "app/TfrmMessageBox.h"
#include "config/files/ContainerFile.h"
#include "events/EventFile.h"
#include "events/EventState.h"
#include "events/ui/EventTableModel.h"
#include "events/ui/EventsTab.h"
#include "main/PanelWindowFixture.h"
#include "main/StatusPanels.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture records what the window asks for. boxes gets each message box as its lines, then '|'
// and its title. log gets each entry passed to AddLogEntry. asked gets each file dialog request.
// The dialog returns chosenFile.
struct MainFormEvents : PanelWindowFixture {
    TempDir dir;
    QStringList boxes, log, asked;
    // The button to press when it is visible; otherwise the last visible button is pressed.
    QString answer = QStringLiteral("btnYes1");
    std::optional<QString> chosenFile;

    void SetUp() override
    {
        PrepareSession();
        // Files are password-protected with "1A2B", and the tests read saved files back with the
        // same password.
        operators::Operators().filePassword = "1A2B";
        operators::Operators().filesProtected = true;
        // Resetting the event state keeps an earlier test's log or list number from leaking in.
        events::Events() = events::EventLogState{};
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.Lines().join('\n') + '|' + box.windowTitle();
            return box.VisibleButtons().contains(answer) ? answer : box.VisibleButtons().last();
        });
        // programDir is set before the window opens, so the Events folder is made inside the
        // temporary folder.
        programDir = dir.path() + '/';
        OpenWindow([this] {
            form->Hooks.AddLogEntry = [this](const QString& t) { log << t; };
            // One recorder serves both the save and open dialogs and stores folder|default
            // name|extension|filter.
            auto ask = [this](QWidget*, const files::FileDialogRequest& r) {
                asked << r.folder + '|' + r.defaultName + '|' + r.defaultExtension + '|' + r.filter;
                return chosenFile;
            };
            form->FileSeams.AskSaveFileName = ask;
            form->FileSeams.AskOpenFileName = ask;
        });
    }
    void TearDown() override
    {
        // The base fixture tears down first, then the globals it does not own are reset.
        PanelWindowFixture::TearDown();
        operators::Operators().filePassword.clear();
        operators::Operators().filesProtected = false;
        events::Events() = events::EventLogState{};
    }

    EventsTab& tab() { return *form->EventsPage; }
    // retrieve() clicks Retrieve and steps the virtual clock until the link is idle and the read
    // has finished. It is false if stepUntil gives up.
    bool retrieve()
    {
        form->btnEVRetrieveClick();
        return stepUntil([this] { return idle() && !tab().ReadRunning; });
    }
    // tableRows() returns each row as its four cells joined by " | ", e.g. "1 | 05 Jun 2025 |
    // 23:05:50 | PC to Panel Communications Disconnected".
    QStringList tableRows()
    {
        QStringList out;
        const QAbstractItemModel* m = tab().EvTable->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(" | ");
        }
        return out;
    }
    // Both the buttons and the menu actions must match `on`; one mismatch makes the result false.
    bool eventButtonsOn(bool on)
    {
        for (QPushButton* b : {form->btnEVLoad, form->btnEVSave, form->btnEVPrint})
            if (b->isEnabled() != on)
                return false;
        for (QAction* a : {form->EVLoad, form->EVSave, form->EVPrint})
            if (a->isEnabled() != on)
                return false;
        return true;
    }
    // saveTo() returns the chosen path even when the save is refused, so callers can check that no
    // file appeared.
    QString saveTo(const QString& name)
    {
        chosenFile = dir.file(name);
        form->btnEVSaveClick();
        return *chosenFile;
    }
};

} // namespace

TEST_F(MainFormEvents, RetrieveReadsTheLogAndShowsItNewestFirst)
{
    ASSERT_TRUE(connect());
    EXPECT_TRUE(form->btnEVRetrieve->isEnabled());
    // Clearing the record makes requests() count only this read.
    panel.clearRecord();
    form->btnEVRetrieveClick();
    // The read is queued as the pending command 'F', and the Retrieve button stays checked until
    // it ends.
    EXPECT_EQ(state().PendingCommand, 'F');
    EXPECT_TRUE(form->btnEVRetrieve->isChecked());
    EXPECT_TRUE(eventButtonsOn(false)) << "Load, Save and Print wait for the read";
    // Load is pressed while the read runs and must not open a file dialog.
    form->btnEVLoadClick();
    EXPECT_TRUE(asked.isEmpty());

    ASSERT_TRUE(stepUntil([this] { return !tab().ReadRunning; }));
    int chunks = 0;
    for (const auto& r : panel.requests())
        chunks += r.letter == 'F';
    // The 1794-byte log comes over in 29 'F' requests.
    EXPECT_EQ(chunks, 29);
    // The memory holds the panel's log byte for byte.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(state().EventLog.data()), 1794), panel.eventLog());
    EXPECT_EQ(events::Events().EventListNo, 3); // firmware 2.10
    EXPECT_FALSE(events::Events().EventsFromFile);

    const QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 13);
    // Row numbers count from the newest event, which is number 1.
    EXPECT_EQ(rows[0], "1 | 05 Jun 2025 | 23:05:50 | PC to Panel Communications Disconnected");
    EXPECT_EQ(rows[1], "2 | 05 Jun 2025 | 22:48:00 | Zone 9 Tamper Reset");
    EXPECT_EQ(rows[3], "4 | 05 Jun 2025 | 17:30:04 | Area B Armed by User 12");
    EXPECT_EQ(rows[12], "13 | 05 Jun 2025 | 07:58:10 | PC to Panel Communications Established");
    EXPECT_EQ(form->StatusText(3), "13");
    EXPECT_TRUE(eventButtonsOn(true));
    EXPECT_FALSE(form->btnEVRetrieve->isChecked());
    EXPECT_EQ(form->EventsRetrieved, 1);
    // Exactly one entry is logged, and only once the read completes.
    EXPECT_EQ(log, QStringList{"Events Retrieved by PC"}) << "logged when the read completes";

    // Sync Clock logs the clock row of the list in use, as translated.
    tab().EList3->item(117)->setText("Horloge changée au PC");
    // The log entry is the current text of item 117 in list 3, so the translated text set above is
    // what appears.
    form->btnSyncClick();
    EXPECT_EQ(log.last(), "Horloge changée au PC");
}

TEST_F(MainFormEvents, ClearAsksEmptiesTheTableLogsOnThePanelsReplyAndKeepsTheLogSaveable)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(retrieve());
    log.clear();
    // With No as the answer, Clear sends nothing and the table keeps its 13 rows.
    answer = "btnNo1";
    form->btnEVClearClick();
    EXPECT_EQ(boxes.last(), "Are you SURE you want to Clear the Events?|Query");
    EXPECT_EQ(state().PendingCommand, 0);
    EXPECT_EQ(tableRows().size(), 13);

    answer = "btnYes1";
    const QByteArray before = panel.eventLog();
    form->btnEVClearClick();
    // With Yes, 'f' is queued and the table empties at once, before the panel replies.
    EXPECT_EQ(state().PendingCommand, 'f');
    EXPECT_EQ(tableRows().size(), 0);
    EXPECT_EQ(form->StatusText(3), "0");
    // Only the first byte of the memory is zeroed. The other 1793 bytes stay as read, and Save
    // later writes exactly these.
    EXPECT_EQ(state().EventLog[0], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(state().EventLog.data()) + 1, 1793), before.mid(1));
    EXPECT_TRUE(log.isEmpty()) << "nothing logged before the panel answers";
    ASSERT_TRUE(stepUntil([this] { return idle(); }));
    EXPECT_EQ(log, QStringList{"Event Buffer Cleared from PC"});
    // Once the panel answers, the entry is logged and the panel's whole log is zero.
    EXPECT_EQ(panel.eventLog(), QByteArray(1794, '\0'));

    // The events just cleared from the panel can still be archived, also
    // after a rights refresh: Save writes the log read, its first byte 0.
    form->ApplyUserRights();
    EXPECT_TRUE(eventButtonsOn(true));
    const QString file = saveTo("cleared.E64R");
    const auto read = files::ReadContainerFile(file, {"1A2B", 0x06B6, 0x06B6, false}, {});
    ASSERT_EQ(read.status, files::ContainerStatus::Ok);
    const auto content = events::parseEventPayload(read.payload);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->log[0], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(content->log.data()) + 1, 1793), before.mid(1));
    // A read after the clear gives an empty table, yet Save stays enabled.
    ASSERT_TRUE(retrieve());
    EXPECT_TRUE(form->btnEVSave->isEnabled());
    EXPECT_EQ(tableRows().size(), 0);
}

TEST_F(MainFormEvents, SaveThenLoadGivesTheSameTableAndKeepsThePanelLabels)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(retrieve());
    const QStringList shown = tableRows();
    log.clear();
    // The location holds '.' and '/'. The proposed file name replaces them and becomes "Corner
    // __Shop_", while the file keeps the text as typed.
    form->edtLocation->setText("Corner ../Shop/");
    const QString file = saveTo("shop.E64R");
    ASSERT_EQ(asked.size(), 1);
    // Save proposes the Events folder under programDir and creates it.
    EXPECT_EQ(asked[0], dir.file("Events") + "|Corner __Shop_|E64R|Event Files(*.E64R) |*.E64R");
    EXPECT_TRUE(QFileInfo(dir.file("Events")).isDir());
    EXPECT_EQ(log, QStringList{"Password Protected Event File (" + file + ") Saved"});
    EXPECT_EQ(form->StatusText(2), log.last());
    // The last-folder label shows the folder of the file actually chosen, not the proposed one.
    EXPECT_EQ(form->LastEventsFolder->text(), dir.path() + '/');

    // The file as the container and payload define it.
    const auto read = files::ReadContainerFile(file, {"1A2B", 0x06B6, 0x06B6, false}, {});
    ASSERT_EQ(read.status, files::ContainerStatus::Ok);
    const auto content = events::parseEventPayload(read.payload);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->panelVersion, "2.10");
    EXPECT_EQ(content->dataVersion, "1C");
    EXPECT_EQ(content->location, "Corner ../Shop/");
    EXPECT_EQ(content->log, state().EventLog);

    // A file of another panel loaded during the session: its own texts
    // choose the list, the connected panel's labels stay.
    events::EventFileContent older = *content;
    older.panelVersion = "2.00";
    older.dataVersion = "1A";
    older.location = "Old site";
    // The log starts all zero, so only the one event set below decodes.
    older.log = {};
    older.log[1] = 1;
    older.log[2] = 83; // list 1: "Event Buffer Cleared from PC"
    older.log[7] = 0x21; // 1 Jan 2003: day 1, month 1, year 3
    older.log[8] = 0x06;
    const QString olderFile = dir.file("old.E64R");
    // This file is written with an empty password.
    ASSERT_TRUE(files::WriteContainerFile(olderFile, "", events::buildEventPayload(older), 0x06B6, {}));
    chosenFile = olderFile;
    log.clear();
    form->btnEVLoadClick();
    // The file's own texts pick list 1, and the connected panel's version labels stay unchanged.
    EXPECT_EQ(events::Events().EventListNo, 1);
    EXPECT_EQ(tableRows(), QStringList{"1 | 01 Jan 2003 | 00:00:00 | Event Buffer Cleared from PC"});
    EXPECT_EQ(form->lblPanelVersion->text(), "2.10");
    EXPECT_EQ(form->lblDataVersion->text(), "1C");
    // Retrieve is off while a file's log is on show.
    EXPECT_FALSE(form->btnEVRetrieve->isEnabled());
    EXPECT_EQ(log, (QStringList{"Password Protected Event File (" + olderFile + ") Loaded",
                                "Event File (" + olderFile + ") Loaded"}));

    // Saving it again proposes its name and writes its own texts back.
    const QString copy = saveTo("old-copy.E64R");
    // Saving again proposes the loaded file's base name in its own folder.
    EXPECT_EQ(asked.last(), dir.path() + "|old|E64R|Event Files(*.E64R) |*.E64R");
    const auto again = events::parseEventPayload(files::ReadContainerFile(copy, {"1A2B", 0x06B6, 0x06B6, false}, {}).payload);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->panelVersion, "2.00");
    EXPECT_EQ(again->location, "Old site");

    // The older layout carries no version texts: the list follows the last
    // identified panel (2.10 here, so list 3).
    QByteArray oldLayout("No versions\0", 12);
    oldLayout.append(reinterpret_cast<const char*>(older.log.data()), 1794);
    ASSERT_TRUE(files::WriteContainerFile(dir.file("older.E64R"), "", oldLayout, 0x06B6, {}));
    chosenFile = dir.file("older.E64R");
    form->btnEVLoadClick();
    EXPECT_EQ(events::Events().EventListNo, 3);
    EXPECT_EQ(tab().EvLocn->text(), "No versions");
    // The same event byte 83 decodes through list 3, so it reads as a dialler event and not as a
    // buffer clear.
    EXPECT_EQ(tableRows(), QStringList{"1 | 01 Jan 2003 | 00:00:00 | Dialler: Number 0 un-answered"});

    // With tracing on, decoding leaves the head and the first 255 slots in "events.dmp".
    form->lblTracing->show();
    chosenFile = file;
    form->btnEVLoadClick();
    EXPECT_EQ(tableRows(), shown);
    EXPECT_EQ(events::Events().EventListNo, 3);
    // The dump starts after the memory's first byte and is 1786 bytes long.
    EXPECT_EQ(dir.read("events.dmp"), QByteArray(reinterpret_cast<const char*>(state().EventLog.data()) + 1, 1786));
}

// A file that does not load leaves no log on show: the table is empty, the
// log counts as the file's, and nothing of the panel's log may pass for it.
TEST_F(MainFormEvents, AFileThatDoesNotLoadEmptiesTheTable)
{
    ASSERT_TRUE(connect());
    // Every case but noise is a well-formed container. shortPayload has 1000 memory bytes instead
    // of 1794, configFile uses the other type value 0x1C01, and otherPassword is written under
    // "FFFF".
    const QByteArray good = files::encodeContainer("", events::buildEventPayload({}), 0x06B6);
    const QByteArray shortPayload = files::encodeContainer("", QByteArray("QMX\0" "2.10\0" "1C\0" "x\0", 14)
                                                                   + QByteArray(1000, 'a'), 0x06B6);
    const QByteArray noTerminator = files::encodeContainer("", QByteArray("QMX\0" "2.10", 8), 0x06B6);
    const QByteArray configFile = files::encodeContainer("", events::buildEventPayload({}), 0x1C01);
    const QByteArray otherPassword = files::encodeContainer("FFFF", events::buildEventPayload({}), 0x06B6);
    struct Case {
        const char* name;
        QByteArray bytes;
        // Only the cut and noise cases show an error box; every case sets the status text.
        bool box;
    } cases[] = {
        {"cut", good.left(good.size() / 2), true},    {"noise", QByteArray(300, 'z'), true},
        {"short payload", shortPayload, false},       {"no terminator", noTerminator, false},
        {"configuration file", configFile, false},    {"other password", otherPassword, false},
    };
    // With this right withdrawn, the file written under another password must fail like the rest.
    installer.rights[operators::OverrideEventEncryption] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first retrieves again, so a non-empty table is there to be emptied.
        ASSERT_TRUE(retrieve());
        ASSERT_FALSE(tableRows().isEmpty());
        // A copy of the memory shows that a failed load leaves it untouched.
        const events::EventLogImage panelLog = state().EventLog;
        const QString file = dir.file(QString(c.name) + ".E64R");
        dir.write(QFileInfo(file).fileName(), c.bytes);
        boxes.clear();
        log.clear();
        chosenFile = file;
        form->btnEVLoadClick();
        EXPECT_EQ(boxes, c.box ? QStringList{"Invalid File Format|Error"} : QStringList{});
        EXPECT_EQ(form->StatusText(2), "Invalid File Format");
        EXPECT_TRUE(tableRows().isEmpty());
        EXPECT_EQ(form->StatusText(3), "0");
        EXPECT_TRUE(log.isEmpty());
        // A failed load still counts the log as the file's, which keeps Retrieve and Clear off.
        EXPECT_TRUE(events::Events().EventsFromFile);
        EXPECT_FALSE(form->btnEVRetrieve->isEnabled());
        EXPECT_FALSE(form->btnEVClear->isEnabled());
        // Nothing of the file reached the labels or the memory ...
        EXPECT_EQ(form->lblPanelVersion->text(), "2.10");
        EXPECT_EQ(form->lblDataVersion->text(), "1C");
        EXPECT_EQ(state().EventLog, panelLog);
        // ... and the panel's log cannot be saved or printed under the file's name.
        EXPECT_TRUE(form->btnEVLoad->isEnabled());
        EXPECT_FALSE(form->btnEVSave->isEnabled() || form->EVSave->isEnabled());
        EXPECT_FALSE(form->btnEVPrint->isEnabled() || form->EVPrint->isEnabled());
        asked.clear();
        // The Save handler must refuse too, without opening a dialog.
        form->btnEVSaveClick();
        EXPECT_TRUE(asked.isEmpty());
    }
    // A good file afterwards loads as any other.
    events::EventFileContent one;
    one.log[1] = 1;
    one.log[2] = 92; // list 3: "Event Buffer Cleared from PC"
    const QString goodFile = dir.file("good.E64R");
    // The good file is written under the fixture's password "1A2B".
    ASSERT_TRUE(files::WriteContainerFile(goodFile, "1A2B", events::buildEventPayload(one), 0x06B6, {}));
    chosenFile = goodFile;
    form->btnEVLoadClick();
    EXPECT_EQ(tableRows().size(), 1);
    // Save comes back once a file loads.
    EXPECT_TRUE(form->btnEVSave->isEnabled());
}

TEST_F(MainFormEvents, SaveNeedsItsRightAndTheExtension)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(retrieve());
    // The right is removed and the rights are applied again, so both Save controls go off.
    installer.rights[operators::AllowEventsSave] = 0;
    form->ApplyUserRights();
    EXPECT_FALSE(form->btnEVSave->isEnabled());
    EXPECT_FALSE(form->EVSave->isEnabled());
    // The menu handler checks the right itself and opens no dialog.
    form->EVSaveClick();
    EXPECT_TRUE(asked.isEmpty()) << "the handler checks the right too";
    // Turning the comms controls back on must not re-enable Save.
    form->EnableCommsControls(true, false);
    EXPECT_FALSE(form->btnEVSave->isEnabled());

    installer.rights[operators::AllowEventsSave] = 1;
    log.clear();
    // ".txt" and lower-case ".e64r" are both refused, so the extension check is case-sensitive.
    for (const char* name : {"events.txt", "events.e64r"}) {
        boxes.clear();
        saveTo(name);
        EXPECT_EQ(boxes, QStringList{"Invalid File Extension - File not Saved|Error"}) << name;
        EXPECT_FALSE(QFile::exists(dir.file(name))) << name;
    }
    // Refused saves log nothing.
    EXPECT_TRUE(log.isEmpty());
    // With no location the file is "untitled" and its location "Events".
    saveTo("untitled.E64R");
    EXPECT_TRUE(asked.last().contains("|untitled|"));
    EXPECT_EQ(tab().EvLocn->text(), "Events");
}

TEST_F(MainFormEvents, PrintsEveryRowInOrderWithAHeadingOnEachPage)
{
    // 300 events go to the simulator. d runs from 1 to 64 and shows as the zone number; i gives
    // the hour i / 60 % 24 and the minute i % 60.
    std::vector<panelsim::PanelEvent> many;
    for (int i = 0; i < 300; ++i) {
        panelsim::PanelEvent ev;
        ev.code = 1;
        ev.e = 1;
        ev.d = std::uint8_t(i % 64 + 1);
        ev.hour = i / 60 % 24;
        ev.minute = i % 60;
        many.push_back(ev);
    }
    panel.setEvents(many);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(retrieve());
    // The table keeps only 256 of the 300 events.
    ASSERT_EQ(tableRows().size(), 256);

    const QString pdf = dir.file("events.pdf");
    int dialogs = 0;
    // The print dialog seam sends the output to a PDF. The nested click checks that a second print
    // is ignored, so dialogs stays 1.
    tab().RunPrintDialog = [&](QPrinter& printer, QWidget*) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        form->btnEVPrintClick(); // a second print while the first is running does nothing
        return true;
    };
    form->btnEVPrintClick();
    EXPECT_EQ(dialogs, 1);
    // With no location, printing sets the heading "Panel Events" into the location field.
    EXPECT_EQ(tab().EvLocn->text(), "Panel Events");

    QProcess text;
    // Needs the pdftotext tool on the path; -layout keeps each table line on one line.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    const int headings = out.count("Panel Events");
    EXPECT_GE(headings, 3) << "256 lines need several pages";
    // pdftotext ends each page with a form feed, so the heading count must equal the page count.
    EXPECT_EQ(headings, out.count('\f')) << "one heading per page";
    const QString flat = out.simplified();
    // Newest first: event 300 (04:59) is line 1, event 45 (00:44) line 256.
    qsizetype at = 0;
    for (int n = 1; n <= 256; ++n) {
        const int i = 300 - n;
        // For n = 1, i = 299 gives 04:59 and zone 299 % 64 + 1 = 44. For n = 256, i = 44 gives
        // 00:44 and zone 45.
        const QString line = QString("%1 05 Jun 2025 %2:%3:00 Zone %4 in Area A Activated")
                                 .arg(n)
                                 .arg(i / 60 % 24, 2, 10, QChar('0'))
                                 .arg(i % 60, 2, 10, QChar('0'))
                                 .arg(i % 64 + 1);
        const qsizetype found = flat.indexOf(line, at);
        ASSERT_GE(found, 0) << line.toStdString();
        // Each search starts at the last match, so the lines must appear in order.
        at = found;
    }
}
