// The event printout read back as text: what a person can search and copy.
#include "events/ui/EventPrintout.h"
#include "printing/PrintedText.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Prints the lines in the font given and gives the printout's text.
QString printed(const QFont& font, const QStringList& texts)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("events.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    EventPrintJob job{QStringLiteral("Panel Events"), QStringLiteral("Tue, 15 Dec 2026"), font, {}};
    for (const QString& text : texts)
        job.lines.push_back({int(job.lines.size()) + 1, QStringLiteral("05 Jun 2025"), QStringLiteral("10:15:00"), text});
    EXPECT_TRUE(printEventList(printer, job));
    return PrintedText::FromPdf(file).pages.join(QLatin1Char('\f'));
}

} // namespace

TEST(EventPrintout, WordsWithLetterPairsAFontJoinsComeOutAsTheirLetters)
{
    const QStringList texts = {"Event Buffer Cleared from PC", "Output 3 Switched off", "Confirmed first fault"};
    // The application's font, as the main window has it, and a font known to join ff and fi.
    for (const QFont& font : {QApplication::font(), QFont(QStringLiteral("DejaVu Sans")), QFont(QStringLiteral("Arial"))}) {
        const QString text = printed(font, texts);
        for (const QString& line : texts)
            EXPECT_TRUE(text.contains(line)) << font.family().toStdString() << ": " << line.toStdString() << "\n"
                                             << text.toStdString();
        for (QChar c = u'\uFB00'; c <= u'\uFB06'; c = QChar(c.unicode() + 1))
            EXPECT_FALSE(text.contains(c)) << font.family().toStdString();
    }
}
