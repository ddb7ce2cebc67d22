// Printer Setup keeps the operator's choice for the print jobs after it.
#include "app/FormServices.h"
#include "support/ModalGuard.h"
#include "app/TDMod.h"
#include "main/MainForm.h"
#include "platform/Paths.h"
#include "config/model/SectionRegistry.h"
#include "platform/WaitUntil.h"
#include "printing/ElPrint.h"
#include "printing/PrinterChoice.h"
#include "printing/TfrmPSel.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The print dialog as an operator answers it.
struct ScriptedPrintDialog : app::FormServices {
    // The file the scripted operator picks; it is applied only when neither cancel nor
    // acceptAsShown is set.
    QString fileName;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    int copies = 2;
    bool cancel = false;
    bool acceptAsShown = false; // OK without changing anything
    // One entry per opening of the dialog, in order, so index 1 is what the second dialog started
    // from.
    QList<QPageLayout::Orientation> shown; // what the dialog opened with
    QStringList shownFiles;
    // Records what the printer showed, then cancels, accepts unchanged, or writes the scripted
    // file, orientation and copies; Cancelled returns before the printer is touched.
    app::PrintChoice choosePrinter(QWidget*, QPrinter& printer) override
    {
        shown << printer.pageLayout().orientation();
        shownFiles << printer.outputFileName();
        if (cancel)
            return app::PrintChoice::Cancelled;
        if (acceptAsShown)
            return app::PrintChoice::File;
        printer.setOutputFileName(fileName);
        printer.setPageOrientation(orientation);
        printer.setCopyCount(copies);
        return app::PrintChoice::File;
    }
};

} // namespace

TEST(PrinterSetup, TheChoiceIsKeptForLaterJobsAndCancelKeepsIt)
{
    TempDir dir;
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    TDMod dmod;
    TMainForm form;
    // Both timers are stopped so the window's periodic handlers do not run while the test drives
    // it.
    form.Timer->stop();
    form.Timer1->stop();
    ScriptedPrintDialog dialog;
    dialog.fileName = dir.file("report.pdf");
    app::setFormServices(&dialog);
    // An empty choice, so a choice kept by an earlier test cannot decide what the first dialog
    // shows.
    printing::setChosenPrinter({});

    form.PrinterSetupClick();
    // The second setup is cancelled; the kept choice must still be the first one afterwards.
    dialog.cancel = true;
    form.PrinterSetupClick();
    app::setFormServices(nullptr);

    ASSERT_EQ(dialog.shown.size(), 2);
    EXPECT_EQ(dialog.shown[1], QPageLayout::Landscape) << "the second setup starts from the first choice";
    const printing::PrinterSettings kept = printing::chosenPrinter();
    EXPECT_TRUE(kept.chosen);
    EXPECT_EQ(kept.outputFileName, dir.file("report.pdf"));
    EXPECT_EQ(kept.copies, 2);

    // A print job on its own thread sets up its own printer from a copy.
    QPageLayout::Orientation jobOrientation = QPageLayout::Portrait;
    QString jobFile;
    // The job reads the kept settings and applies them to a printer it makes itself, so the two
    // threads never share one QPrinter.
    std::thread job([&] {
        QPrinter printer;
        printing::applyTo(printing::chosenPrinter(), printer);
        jobOrientation = printer.pageLayout().orientation();
        jobFile = printer.outputFileName();
    });
    job.join();
    EXPECT_EQ(jobOrientation, QPageLayout::Landscape);
    EXPECT_EQ(jobFile, dir.file("report.pdf"));
    printing::setChosenPrinter({});
}

TEST(PrinterSetup, PrintStartsFromTheChosenPrinterAndTheJobPrintsOnIt)
{
    TempDir dir;
    platform::setPaths(platform::Paths(dir.path(), dir.path()));
    InitialiseAllSections(true);
    TDMod dmod;
    TMainForm form;
    form.Timer->stop();
    form.Timer1->stop();
    frmPSel = new TfrmPSel(&form);
    ScriptedPrintDialog dialog;
    dialog.fileName = dir.file("chosen.pdf");
    app::setFormServices(&dialog);
    printing::setChosenPrinter({});

    form.PrinterSetupClick();
    // The print dialog is accepted as it opens, so the job prints to whatever file it opened with.
    dialog.acceptAsShown = true;
    expectModalWindow();
    // Queued at zero delay, this runs once btnPrintClick has opened the selection window and
    // presses its Print button from inside that wait.
    QTimer::singleShot(0, frmPSel, [] { frmPSel->PrinBtnClick(); });
    form.btnPrintClick();
    // The job runs on after btnPrintClick returns, so the file is read only once it has ended.
    platform::waitUntil([] { return !ElPrint::JobRunning(); });
    app::setFormServices(nullptr);
    printing::setChosenPrinter({});

    // Two openings: the printer setup and then the print dialog.
    ASSERT_EQ(dialog.shownFiles.size(), 2);
    EXPECT_EQ(dialog.shownFiles[1], dir.file("chosen.pdf")) << "the print dialog opens on the chosen printer";
    EXPECT_EQ(dialog.shown[1], QPageLayout::Landscape);
    QFile printed(dir.file("chosen.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "the job printed on the chosen printer";
    EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
    frmPSel = nullptr;
}
