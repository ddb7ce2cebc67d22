// The print selection, the Print command and the printing thread.
#include "app/FakeFormServices.h"
#include "support/ModalGuard.h"
#include "app/TfrmMessageBox.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "platform/WaitUntil.h"
#include "printing/ElPrint.h"
#include "printing/PrintCommand.h"
#include "printing/PrintedText.h"
#include "printing/TAPrint.h"
#include "printing/TfrmPSel.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sets one row's check state as a click would; the tests below show the dialog then adjusting
// other rows, so callers read the outcome back with checkedRows.
void check(TfrmPSel& dlg, int row, bool on)
{
    dlg.Psel->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Collects the texts of the checked rows in row order over all ItemCount rows, so an expectation
// such as {"User Groups", "Times"} also fixes their order.
QStringList checkedRows(const TfrmPSel& dlg)
{
    QStringList rows;
    for (int i = 0; i < TfrmPSel::ItemCount; ++i)
        if (dlg.Psel->item(i)->checkState() == Qt::Checked)
            rows << dlg.Psel->item(i)->text();
    return rows;
}

// Builds a high-resolution printer that writes a PDF to the given file, so a job started directly
// with ElPrint::StartJob can be read back with PrintedText.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

void waitForJob()
{
    // Polls until the printing thread reports no running job; any check of boxes or of an output
    // file must come after this.
    platform::waitUntil([] { return !ElPrint::JobRunning(); });
    QApplication::processEvents(); // the failure report, queued by the thread
}

// Each test starts from freshly initialised sections, an answerer that records every message box
// as "title: lines" in boxes and answers OK, and an activated selection dialog. frmPSel is not a
// member but a variable at namespace scope, which the capture-less lambda in runPrint reaches.
struct PrintFixture : ::testing::Test {
    PrintFixture()
    {
        InitialiseAllSections(true);
        TUtility::setMessageBoxAnswerer([this](TfrmMessageBox& box) {
            boxes << box.windowTitle() + ": " + box.Lines().join(' ');
            return QStringLiteral("btnOK");
        });
        frmPSel = new TfrmPSel;
        frmPSel->FormActivate(); // as after its first opening
    }
    ~PrintFixture() override
    {
        // Waits for a running job first, so a report it queues is delivered while the recording
        // answerer is still installed and before the dialog is deleted.
        waitForJob();
        delete frmPSel;
        frmPSel = nullptr;
        TUtility::setMessageBoxAnswerer({});
    }
    // Runs the Print command with the selection dialog answered by Print.
    void runPrint(const std::function<bool()>& viewReport = {})
    {
        expectModalWindow();
        // RunPrintCommand blocks in the modal selection dialog, so the click is queued beforehand
        // with a zero timer and runs once that dialog's event loop spins.
        QTimer::singleShot(0, frmPSel, [] { frmPSel->PrinBtnClick(); });
        // The lambda supplies the phone number, the file title and the zone group count;
        // viewReport stays empty unless a test passes one.
        RunPrintCommand(nullptr, [] { return PrintWindowValues{"555 0101", "Shop.C64R", 20}; }, viewReport);
    }

    // Its printChoice and pdfFile decide what the print dialog answers and which file the printout
    // goes to.
    FakeFormServices services;
    TempDir dir;
    QStringList boxes;
};

} // namespace

TEST(PrintSelection, ChecksAndTheSelectionBits)
{
    // Row 0 ("All") alone selects every bit, 0xFFFF.
    EXPECT_EQ(SelectionFromChecks({true}), 0xFFFF);
    std::array<bool, 14> times{};
    times[10] = true;
    // Row 10 alone gives 0x0200, which is bit 9, so row i sets bit i-1.
    EXPECT_EQ(SelectionFromChecks(times), 0x0200);
    std::array<bool, 14> some{};
    some[1] = some[13] = true;
    // Rows 1 and 13 give bits 0 and 12: 0x0001 | 0x1000 = 0x1001.
    EXPECT_EQ(SelectionFromChecks(some), 0x1001);
    EXPECT_EQ(SelectionFromChecks({}), 0);
}

TEST(PrintSelection, AllAtFirstShowItemsExcludeAllAndNothingCheckedCannotPrint)
{
    FakeFormServices services;
    TfrmPSel dlg;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), "Printout Selection");
    EXPECT_EQ(checkedRows(dlg), QStringList{"All"});
    EXPECT_TRUE(dlg.PrinBtn->isEnabled());
    // Saves a screenshot of the dialog into the test output folder for inspection.
    dlg.grab().save(testOutputDir() + "/print-selection.png");

    check(dlg, 10, true);
    EXPECT_EQ(checkedRows(dlg), QStringList{"Times"});
    check(dlg, 3, true);
    EXPECT_EQ(checkedRows(dlg), (QStringList{"User Groups", "Times"}));
    check(dlg, 0, true);
    EXPECT_EQ(checkedRows(dlg), QStringList{"All"});
    check(dlg, 0, false);
    EXPECT_TRUE(checkedRows(dlg).isEmpty());
    EXPECT_FALSE(dlg.PrinBtn->isEnabled()) << "an empty selection must not print a blank document";

    check(dlg, 10, true);
    // Print stores the checks as bits in ReportSelection and closes the dialog with the OK result.
    dlg.PrinBtnClick();
    EXPECT_EQ(ReportSelection, 0x0200);
    EXPECT_EQ(dlg.result(), app::ResultOk);

    // A later opening keeps the previous choice.
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(checkedRows(dlg), QStringList{"Times"});
}

TEST_F(PrintFixture, PrintCommandPrintsACopyTakenBeforeTheJobStarts)
{
    check(*frmPSel, 10, true); // Times only
    services.printChoice = app::PrintChoice::Printer;
    services.pdfFile = dir.file("times.pdf");
    // runPrint returns while the thread is still printing, which is what lets the edit below
    // happen during the job.
    runPrint();
    ASSERT_TRUE(ElPrint::JobRunning());
    // An edit made while the job prints does not reach it.
    AreaRecordAt(Areas, 0)->setU16(AreaRecord::ExitDelay, 99);
    waitForJob();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    const PrintedText t = PrintedText::FromPdf(services.pdfFile);
    EXPECT_EQ(t.PageHeadings(), QStringList{"Times"});
    EXPECT_TRUE(t.ReportRows("Times").contains("Exit Delay | 60 | 60 | 60 | 60"));
}

TEST_F(PrintFixture, CancelledPrintDialogPrintsNothing)
{
    services.printChoice = app::PrintChoice::Cancelled;
    runPrint();
    EXPECT_FALSE(ElPrint::JobRunning());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PrintFixture, TheReportViewComesAfterThePrintDialogAndOnlyItsOkPrints)
{
    check(*frmPSel, 10, true);
    services.printChoice = app::PrintChoice::Printer;
    // Closing the report view (false) must leave no PDF, and accepting it (true) must write one.
    // In both passes the view appears only after the print dialog has answered Printer.
    for (const bool ok : {false, true}) {
        services.pdfFile = dir.file(ok ? "viewed-ok.pdf" : "viewed-closed.pdf");
        bool viewed = false;
        runPrint([&] {
            viewed = true;
            return ok;
        });
        waitForJob();
        EXPECT_TRUE(viewed);
        EXPECT_EQ(QFile::exists(services.pdfFile), ok) << services.pdfFile.toStdString();
    }
    services.printChoice = app::PrintChoice::Cancelled;
    bool viewed = false;
    // The assignment both records the call and returns true, so only a call that should not happen
    // can fail the check.
    runPrint([&] { return viewed = true; });
    EXPECT_FALSE(viewed) << "a cancelled print dialog shows no report";
}

TEST_F(PrintFixture, ASecondPrintWhileAJobRunsIsRefusedWithAMessage)
{
    // A job is started directly with every report selected, so that one is running when the Print
    // command is tried.
    ElPrint::StartJob(pdfPrinter(dir.file("first.pdf")), TakeReportSnapshot({}), 0xFFFF, "today",
                      printing::PrintLabelSet::BuiltIn());
    services.printChoice = app::PrintChoice::Printer;
    services.pdfFile = dir.file("second.pdf");
    runPrint();
    ASSERT_EQ(boxes.size(), 1);
    // The refusal is a warning box. Afterwards only the first job's file exists, and it begins
    // with the Miscellaneous page.
    EXPECT_EQ(boxes[0], "Warning!!: The configuration is still being printed. Print again when it has finished.");
    waitForJob();
    EXPECT_FALSE(QFile::exists(dir.file("second.pdf")));
    EXPECT_EQ(PrintedText::FromPdf(dir.file("first.pdf")).PageHeadings().first(), "Miscellaneous Information");
}

TEST_F(PrintFixture, APrinterThatFailsIsReportedOnTheMainThread)
{
    // A file in a folder that does not exist makes the printer fail to start. The thread's report
    // arrives only through the event processing in waitForJob.
    ElPrint::StartJob(pdfPrinter("/nonexistent-folder/x.pdf"), TakeReportSnapshot({}), 0x0001, "today",
                      printing::PrintLabelSet::BuiltIn());
    waitForJob();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Error: The printer could not start the printout.");
}

TEST(PrintLabels, BuiltInListsAndTheEditor)
{
    TAPrint labels;
    // The built-in lists give labels by list and index, and an index with no label gives an empty
    // string.
    EXPECT_EQ(labels.GetLabel(printing::PList, 0), "64 Zone Panel");
    EXPECT_EQ(labels.GetLabel(printing::GroupPrnt, 47), "47\t--- Marker do not use");
    EXPECT_EQ(labels.GetLabel(printing::DialPrnt, 69), "Delay hangup and turn on O/P4");
    EXPECT_EQ(labels.GetLabel(printing::MiscPrnt, 96), QString());
    const std::pair<int, int> sizes[] = {{0, 3},   {1, 96},  {2, 13},  {3, 30},  {4, 56},  {5, 15}, {6, 68},
                                         {7, 52},  {8, 35},  {9, 12},  {10, 23}, {11, 21}, {12, 4}, {13, 70}};
    for (const auto& [list, size] : sizes)
        EXPECT_EQ(labels.Lists[static_cast<std::size_t>(list)]->count(), size) << printing::LabelListName(list);

    // Editing an item changes what the next job prints.
    QListWidget* scenarios = labels.Lists[printing::ScenPrnt];
    // Selecting and clicking row 3 of the scenario list loads its label into the edit box. Update
    // writes the edited text back to the label set, keeps the row selected and shows the modified
    // marker.
    scenarios->setCurrentRow(3);
    emit scenarios->itemClicked(scenarios->item(3));
    EXPECT_EQ(labels.edtNewString->text(), "Retries");
    labels.edtNewString->setText("Attempts");
    labels.btnUpdateClick();
    EXPECT_EQ(labels.Labels().label(printing::ScenPrnt, 3), "Attempts");
    EXPECT_EQ(scenarios->currentRow(), 3);
    EXPECT_FALSE(labels.lblModified->isHidden());
}

TEST(ReportSnapshot, TakesTheSiteCodeLayoutAndWindowValuesOfNow)
{
    InitialiseAllSections(true);
    const auto savedFlags = PanelFormatFlags;
    const auto savedCode = SiteCode;
    // The globals are changed only while the snapshot is taken and are restored straight after, so
    // the expectations below can only come from the snapshot.
    PanelFormatFlags = 0;
    SiteCode[0] = 0;
    MiscOptions.Notes().SetLines({"first", "second"});
    const printing::ReportSnapshot s = TakeReportSnapshot({"555 0101", "Shop.C64R", 10});
    PanelFormatFlags = savedFlags;
    SiteCode = savedCode;
    MiscOptions.Notes().Clear();
    // Changing the live user record after the snapshot must not show in it, because the snapshot
    // keeps the default access group 1.
    UserRecordAt(Users, 0)->setU8(UserRecord::AccessGroup, 7);

    EXPECT_FALSE(s.extendedLayout);
    EXPECT_EQ(s.siteCodeFirst, 0);
    EXPECT_EQ(s.zoneGroupCount, 10);
    EXPECT_EQ(s.phone, "555 0101");
    EXPECT_EQ(s.configTitle, "Shop.C64R");
    EXPECT_EQ(s.notes, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(s.users[0].u8(UserRecord::AccessGroup), 1) << "a copy, not the section itself";
}
