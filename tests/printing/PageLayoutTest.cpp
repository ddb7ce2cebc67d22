// The page layout shared by every report: page furniture, page breaks, the
// order of the reports in a job, the mask text and printer failures.
#include "platform/MessageTexts.h"
#include "printing/ReportPrinting.h"

#include <QDate>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {
const QStringList Headings = {"Miscellaneous Information", "User Information", "Access Groups", "Zone Groups",
                              "Zone Information", "Area Information", "Output Information", "Keypad Information",
                              "Time Zones", "Times", "Phone Numbers", "Scenarios", "Dialler Information"};

// The full job of the default configuration, printed once for these tests.
const PrintedText& AllReports()
{
    static const PrintedText text = Print(DefaultSnapshot(true));
    return text;
}
} // namespace

TEST(FormatBitMask8, GivesOneDigitPerSetBitAndAnUnderscoreForNone)
{
    const std::pair<unsigned, const char*> cases[] = {
        {0x00, "_"}, {0xFF, "12345678"}, {0x80, ".......8"}, {0x05, "1.3....."}, {0x01, "1......."}};
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(FormatBitMask8(mask), QString::fromLatin1(text)) << mask;
}

TEST(PrintDate, IsTheLongDateWithAbbreviatedNames)
{
    const QString date = LongPrintDate(QDate(2026, 12, 15), QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_TRUE(date.contains("Tue")) << date.toStdString();
    EXPECT_TRUE(date.contains("Dec")) << date.toStdString();
    EXPECT_FALSE(date.contains("Tuesday")) << date.toStdString();
    EXPECT_FALSE(date.contains("December")) << date.toStdString();
    EXPECT_TRUE(date.contains("2026"));
}

TEST(PageLayout, EveryReportOfAllStartsOnItsOwnPageInReportOrder)
{
    const PrintedText& t = AllReports();
    ASSERT_FALSE(t.pages.isEmpty()) << "pdftotext gave nothing";
    // Consecutive pages of one report share its heading; dropping repeats gives the job's order.
    QStringList order;
    for (const QString& h : t.PageHeadings())
        if (order.isEmpty() || order.last() != h)
            order << h;
    EXPECT_EQ(order, Headings);
    EXPECT_EQ(t.PageHeadings().first(), Headings.first());
}

TEST(PageLayout, EveryPageHasTitleHeadingAndNumberedFooter)
{
    const PrintedText& t = AllReports();
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const QStringList& page = t.lines[i];
        ASSERT_GE(page.size(), 3) << "page " << i + 1;
        EXPECT_EQ(page.first(), "64 Zone Panel") << "page " << i + 1;
        EXPECT_TRUE(Headings.contains(page.at(1))) << page.at(1).toStdString();
        EXPECT_EQ(page.last(), QString("Page %1 Printed %2").arg(i + 1).arg(PrintDate)) << "page " << i + 1;
    }
}

TEST(PageLayout, OnlyTimesPrintsTheTimesReportAlone)
{
    const PrintedText t = Print(DefaultSnapshot(true), 0x0200);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.PageHeadings(), QStringList{"Times"});
    EXPECT_EQ(t.lines[0].last(), QString("Page 1 Printed %1").arg(PrintDate));
}

TEST(PageLayout, ALongReportBreaksWithFurnitureAndKeepsEachUserBlockWhole)
{
    const PrintedText& t = AllReports();
    int userPages = 0;
    for (const QStringList& page : t.lines) {
        if (page.at(1) != "User Information")
            continue;
        ++userPages;
        // A block is its five name lines then its rows; all of it is on one page.
        for (int first = 1; first <= 96; first += 5) {
            const int name = page.indexOf(QString("%1 | User %1").arg(first));
            if (name < 0)
                continue;
            EXPECT_EQ(page.value(name + 4), QString("%1 | User %1").arg(first + 4));
            EXPECT_GE(page.indexOf(QString("User | %1 | %2 | %3 | %4 | %5")
                                       .arg(first).arg(first + 1).arg(first + 2).arg(first + 3).arg(first + 4),
                                   name),
                      0)
                << "block of user " << first;
            EXPECT_GE(page.indexOf(QRegularExpression("Disarming \\| .*"), name), 0) << "block of user " << first;
        }
    }
    EXPECT_GE(userPages, 3);
    // The miscellaneous report runs over a page by lines alone: its second page has the furniture too.
    EXPECT_GE(t.PageHeadings().count("Miscellaneous Information"), 2);
}

TEST(PageLayout, ANoteWrappedAtTheFootOfAPageGoesOnOnTheNextPageBelowItsFurniture)
{
    // Notes of two and three rows: some of them must straddle a page break.
    printing::ReportSnapshot s = DefaultSnapshot(true);
    for (int i = 1; i <= 50; ++i)
        s.notes.push_back(NumberedWords("n" + std::to_string(i) + "w", i % 2 ? 20 : 30));
    const PrintedText t = Print(s, 0x0001);

    bool continued = false;
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        const QStringList& page = t.lines[i];
        ASSERT_GE(page.size(), 4) << "page " << i + 1;
        EXPECT_EQ(page.first(), "64 Zone Panel") << "page " << i + 1;
        EXPECT_EQ(page.at(1), "Miscellaneous Information") << "page " << i + 1;
        EXPECT_EQ(page.last(), QString("Page %1 Printed %2").arg(i + 1).arg(PrintDate)) << "page " << i + 1;
        // A page whose first row is the middle of a note.
        continued = continued || (i > 0 && page.at(2).startsWith('n') && !page.at(2).contains("w01 "));
    }
    EXPECT_TRUE(continued) << "no note straddled a page: lengthen the fixture";

    const QStringList rows = t.ReportRows("Miscellaneous Information");
    int at = rows.indexOf("Notes") + 1;
    ASSERT_GT(at, 0);
    for (const std::string& note : s.notes) {
        const int n = RowsOfNote(rows, at, note, " ");
        ASSERT_GE(n, 2) << note << "\nrows:\n" << rows.mid(at).join('\n').toStdString();
        at += n;
    }
    EXPECT_EQ(at, rows.size());
}

TEST(PageLayout, APrinterThatCannotBeginIsAFailureNotASuccess)
{
    QPdfWriter writer(QStringLiteral("/nonexistent-folder/report.pdf"));
    OurPrin p(&writer, PrintDate, printing::PrintLabelSet::BuiltIn());
    EXPECT_FALSE(printing::PrintConfigurationReports(p, DefaultSnapshot(true), printing::AllReports));
    EXPECT_EQ(p.Failure(), platform::own_text::PrinterNotStarted);
    EXPECT_EQ(p.Error(), "The printer could not start the printout.");
}

TEST(PageLayout, AnAbsentLabelDrawsNothing)
{
    printing::PrintLabelSet labels = printing::PrintLabelSet::BuiltIn();
    labels.lists[printing::ScenPrnt] = QStringList{"Scenarios"}; // a damaged list with the title only
    EXPECT_EQ(labels.label(printing::ScenPrnt, 3), QString());
    EXPECT_EQ(labels.label(99, 0), QString());
    EXPECT_EQ(labels.label(printing::ScenPrnt, -1), QString());
}
