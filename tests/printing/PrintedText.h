#pragma once
#include "support/QStringPrinter.h"
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// A printed PDF read back with `pdftotext -layout`, page by page. Each line
// is trimmed and every gap of two or more blanks (between columns) becomes
// " | ", so a row reads "Exit Delay | 60 | 60 | 60 | 60".
struct PrintedText {
    QStringList pages;              // raw text of each page
    std::vector<QStringList> lines; // the normalised non-empty lines of each page

    static PrintedText FromPdf(const QString& pdfFile);

    // The rows of all pages headed by `heading`, without the page furniture
    // (title, heading and footer lines).
    QStringList ReportRows(const QString& heading) const;
    // Headings of the pages in order (the second line of each page).
    QStringList PageHeadings() const;
};

// Where pdftotext -bbox finds each word of a printed PDF, in points.
struct PrintedWord {
    QString text;
    double xMin = 0, xMax = 0, yMin = 0;
};
struct PrintedPageBoxes {
    double width = 0;
    std::vector<PrintedWord> words; // in reading order
};
std::vector<PrintedPageBoxes> WordBoxesFromPdf(const QString& pdfFile);

// The rows with every column gap turned into one blank, for rows whose
// texts are wider than their columns.
QStringList Collapsed(const QStringList& rows);

// True when every row occurs in rows in this order (others may lie between).
::testing::AssertionResult RowsInOrder(const QStringList& rows, const QStringList& expected);

