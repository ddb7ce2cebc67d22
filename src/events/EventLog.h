#pragma once
#include <QDate>

#include <array>
#include <cstddef>
#include <cstdint>

// The panel's event memory: a header byte, the ring head and 256 slots of
// 7-byte events; and its decoding into rows, newest first.
namespace events {

constexpr std::size_t EventLogSize = 1794;
constexpr std::size_t SlotCount = 256;
constexpr std::size_t RawEventSize = 7;
constexpr std::size_t HeaderByteOffset = 0;
constexpr std::size_t RingHeadOffset = 1;
constexpr std::size_t FirstSlotOffset = 2;
// The dump written while tracing: the head and the first 255 slots.
constexpr std::size_t DumpOffset = 1;
constexpr std::size_t DumpSize = 1786;

using EventLogImage = std::array<std::uint8_t, EventLogSize>;

constexpr std::int32_t InvalidDate = -1;
constexpr std::int32_t InvalidTime = -1;

// One decoded event.
struct EventRow {
    std::int32_t date = InvalidDate; // days since 1 January 1600, or InvalidDate
    std::int32_t time = 0;           // seconds since midnight, or InvalidTime
    std::uint8_t code = 0;           // 0 ends the table
    std::uint32_t d = 0;             // number D, "%d"
    std::uint32_t e = 0;             // number E, "%e"
    char area = 0;                   // number E + 64 within 8 bits, "%c"
};

struct EventTable {
    std::array<EventRow, SlotCount> rows{};
    int count = 0;
};

// Date word: day in bits 0-4, month in 5-8, year within the century in
// 9-15 with 1990 as the pivot; anything that is no calendar date is invalid.
std::int32_t decodeDateWord(std::uint16_t word);
// Time word: seconds / 2 in bits 0-4, minutes of the day in 5-15; a field
// out of range (seconds 60 and over, minutes 1440 and over) is invalid.
std::int32_t decodeTimeWord(std::uint16_t word);
QDate dateFromDays(std::int32_t days); // invalid QDate for InvalidDate

// Walks the ring back from the slot before the head to the first empty slot,
// at most 256 slots.
EventTable decodeEventLog(const EventLogImage& log);

} // namespace events
