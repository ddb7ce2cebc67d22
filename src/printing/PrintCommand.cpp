#include "printing/PrintCommand.h"

#include "app/FormServices.h"
#include "app/Utility.h"
#include "config/files/ConfigState.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"
#include "platform/WaitUntil.h"
#include "printing/ElPrint.h"
#include "printing/PrinterChoice.h"
#include "printing/TAPrint.h"
#include "printing/TfrmPSel.h"
#include "printing/TfrmPrinting.h"
#include "platform/MessageTexts.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPrinter>

namespace {
constexpr std::uint8_t ExtendedLayoutBit = 0x01;
} // namespace

printing::ReportSnapshot TakeReportSnapshot(const PrintWindowValues& values)
{
    printing::ReportSnapshot s = printing::ReportSnapshot::FromSections();
    s.phone = values.phone;
    s.configTitle = values.configTitle;
    s.zoneGroupCount = values.zoneGroupCount;
    s.siteCodeFirst = SiteCode[0];
    s.extendedLayout = (PanelFormatFlags & ExtendedLayoutBit) != 0;
    s.codePage = platform::currentCodePage();
    return s;
}

void RunPrintCommand(QWidget* owner, const std::function<PrintWindowValues()>& windowValues,
                     const std::function<bool()>& viewReport)
{
    // One job at a time: a second would share nothing with the first, but
    // the operator could not tell their pages apart.
    if (ElPrint::JobRunning()) {
        TUtility::ShowMessageBox(platform::messageText(platform::own_text::StillPrinting),
                                 TUtility::GetMessageText(msgbox::Caption::Warning), msgbox::Buttons::Ok);
        return;
    }
    // The print selection decides what is printed; its Cancel prints nothing.
    if (!frmPSel || frmPSel->exec() != app::ResultOk)
        return;
    // A notice and the wait cursor while the job is prepared.
    auto notice = std::make_unique<TfrmPrinting>(owner);
    notice->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::dispatchPending();
    // Every job has a printer of its own, set up as Printer Setup left the program's one.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printing::applyTo(printing::chosenPrinter(), *printer);
    const app::PrintChoice choice = app::formServices().choosePrinter(owner, *printer);
    // The windows the printer dialog covered are drawn again before the job is made.
    if (choice != app::PrintChoice::Cancelled)
        platform::dispatchPending();
    // The context, the selection and the copy of the data are complete before the thread starts.
    if (choice != app::PrintChoice::Cancelled && (!viewReport || viewReport()) && !ElPrint::JobRunning()) {
        const printing::PrintLabelSet labels = APrint ? APrint->Labels() : printing::PrintLabelSet::BuiltIn();
        ElPrint::StartJob(std::move(printer), TakeReportSnapshot(windowValues()), ReportSelection,
                          LongPrintDate(QDate::currentDate(), QLocale()), labels);
    }
    // The usual cursor again; the notice closes as the command returns.
    QApplication::restoreOverrideCursor();
}
