#pragma once
#include "printing/PrintedText.h"
#include "printing/report/Reports.h"

#include <cstdint>

// Prints reports to a PDF file in a scratch folder and reads it back.
namespace reporttest {

inline const QString PrintDate = QStringLiteral("Tue, 15 Dec 2026");

// The factory-default configuration as a snapshot of the given layout.
printing::ReportSnapshot DefaultSnapshot(bool extendedLayout);

// Prints the selection; error receives the printer's failure, if any.
PrintedText Print(const printing::ReportSnapshot& s, std::uint16_t selection = printing::AllReports,
                  QString* error = nullptr);

} // namespace reporttest
