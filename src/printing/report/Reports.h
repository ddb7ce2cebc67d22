#pragma once
#include "printing/report/OurPrin.h"
#include "printing/report/ReportSnapshot.h"

#include <cstdint>

// The thirteen configuration reports. Each draws one section (report 10 the
// times of several) from the job's snapshot through its print context.
namespace printing {

void PrintMiscReport(const ReportSnapshot& s, OurPrin& p);
void PrintUserReport(const ReportSnapshot& s, OurPrin& p);
void PrintAccessGroupReport(const ReportSnapshot& s, OurPrin& p);
void PrintZoneGroupReport(const ReportSnapshot& s, OurPrin& p);
void PrintZoneReport(const ReportSnapshot& s, OurPrin& p);
void PrintAreaReport(const ReportSnapshot& s, OurPrin& p);
void PrintOutputReport(const ReportSnapshot& s, OurPrin& p);
void PrintKeypadReport(const ReportSnapshot& s, OurPrin& p);
void PrintTimeZoneReport(const ReportSnapshot& s, OurPrin& p);
void PrintTimesReport(const ReportSnapshot& s, OurPrin& p);
void PrintPhoneNumberReport(const ReportSnapshot& s, OurPrin& p);
void PrintScenarioReport(const ReportSnapshot& s, OurPrin& p);
void PrintDiallerReport(const ReportSnapshot& s, OurPrin& p);

constexpr int ReportCount = 13;
constexpr std::uint16_t AllReports = 0xFFFF;

// Report n (1 to 13) is selected by bit n - 1; its label list has index n.
struct ReportEntry {
    int number;
    void (*print)(const ReportSnapshot&, OurPrin&);
};
extern const ReportEntry ConfigurationReports[ReportCount];

// Whether any report of the selection exists.
bool SelectsAnyReport(std::uint16_t selection);

// Prints the selected reports in order 1 to 13 into one document. False
// when the printer failed to begin, to start a page or to end; p.Failure() says which.
bool PrintConfigurationReports(OurPrin& p, const ReportSnapshot& s, std::uint16_t selection);

} // namespace printing
