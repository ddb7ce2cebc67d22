#pragma once
#include "events/EventLog.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The event templates: the built-in rows of the four lists, which list a
// panel's firmware and data version take, and the expansion of a template.
namespace events {

// EventListNo values; any other value is read as list 3.
constexpr std::uint8_t List1 = 1;
constexpr std::uint8_t List2 = 2;
constexpr std::uint8_t List3 = 3;
// Firmware 2.04 and later (version × 100) log with the third list.
constexpr int FirmwareOfList3 = 204;

QStringList builtInEList();  // the older list of the live views' log lines (152 rows)
QStringList builtInEList1(); // 115 rows
QStringList builtInEList2(); // 126 rows
QStringList builtInEList3(); // 131 rows

// Rows that other commands log by number, per list.
enum class LoggedRow { EventBufferClearedFromPc, ClockChangedAtPc };
int rowOf(LoggedRow row, std::uint8_t listNo);

// Data-version caption sorting before "1B" (byte by byte, "" and "1A"
// included) is list 1, else list 2; firmware 2.04 and later is list 3.
std::uint8_t chooseEventList(const QString& dataVersionCaption, int firmwareTimes100);
// The firmware in its label's picture ("2.10") as version × 100; 0 when
// the text holds no such number.
int firmwareFromCaption(const QString& caption);

// Row `row` of a template list; a row the list does not have (a code beyond
// it, or a list shortened by a language file) is a fixed text with the number.
QString templateRow(const QStringList& list, int row);
QString unknownEventText(int code);

// "%c" the area letter, "%d" number D, "%e" number E; "%" and any other
// character are both dropped, and so is a "%" that ends the template.
QString expandTemplate(const QString& text, const EventRow& row);
QString FormatEventText(const EventRow& row, const QStringList& list);

// The table's and the printout's pictures: "DD nnn yyyy" and "hh:mm:ss".
QString eventDateText(const EventRow& row);
QString eventTimeText(const EventRow& row);

} // namespace events
