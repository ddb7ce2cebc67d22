#pragma once
#include "printing/PrintedText.h"
#include "printing/report/Reports.h"

#include <cstdint>
#include <string>
#include <vector>

// Prints reports to a PDF file in a scratch folder and reads it back.
namespace reporttest {

inline const QString PrintDate = QStringLiteral("Tue, 15 Dec 2026");

// The factory-default configuration as a snapshot of the given layout.
printing::ReportSnapshot DefaultSnapshot(bool extendedLayout);

// Prints the selection; error receives the printer's failure, if any, and
// boxes where each word was printed.
PrintedText Print(const printing::ReportSnapshot& s, std::uint16_t selection = printing::AllReports,
                  QString* error = nullptr, std::vector<PrintedPageBoxes>* boxes = nullptr);

// A note line of numbered words, "stem01 stem02 ...", wider than a page when long enough.
std::string NumberedWords(const std::string& stem, int count);
// The rows that print one note: rows from `from` on until joined by `separator`
// they are as long as the note; how many that took, or -1 when they do not read as the note.
int RowsOfNote(const QStringList& rows, int from, const std::string& note, const QString& separator);

} // namespace reporttest
