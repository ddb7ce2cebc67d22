/*
 * Decodes the panel's event memory. Packed date and time words become days since 1 January 1600
 * and seconds since midnight. The ring is walked backwards from its head into rows, newest first.
 * A bad field gives InvalidDate or InvalidTime without stopping the decoding.
 */
#include "events/EventLog.h"

namespace events {

namespace {

constexpr int PivotYear = 90;      // 90-99 are 1990-1999, 0-89 are 2000-2089
constexpr int LastCenturyYear = 99;
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerDay = 1440;
constexpr int HalfMinuteSteps = 30;

std::uint16_t le16(const std::uint8_t* p)
{
    // Low byte first.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

qint64 firstDay()
{
    static const qint64 day = QDate(1600, 1, 1).toJulianDay();
    return day;
}

} // namespace

std::int32_t decodeDateWord(std::uint16_t word)
{
    const int day = word & 0x1F;
    const int month = (word >> 5) & 0x0F;
    const int yearField = word >> 9;
    if (yearField > LastCenturyYear)
        return InvalidDate;
    // E.g. word 0x0A21 has day 1, month 1 and year field 5, so 1 January 2005; a year field of 95
    // would give 1995.
    const int year = yearField >= PivotYear ? 1900 + yearField : 2000 + yearField;
    const QDate date(year, month, day);
    if (!date.isValid())
        return InvalidDate;
    return static_cast<std::int32_t>(date.toJulianDay() - firstDay());
}

std::int32_t decodeTimeWord(std::uint16_t word)
{
    const int halfSeconds = word & 0x1F;
    const int minutes = word >> 5;
    if (halfSeconds >= HalfMinuteSteps || minutes >= MinutesPerDay)
        return InvalidTime;
    // E.g. word 0x0285 has 5 half-seconds and minute 20, so 10 + 1200 = 1210 seconds.
    return 2 * halfSeconds + SecondsPerMinute * minutes;
}

QDate dateFromDays(std::int32_t days)
{
    if (days < 0)
        return {};
    return QDate::fromJulianDay(firstDay() + days);
}

EventTable decodeEventLog(const EventLogImage& log)
{
    EventTable table;
    const unsigned head = log[RingHeadOffset];
    for (unsigned step = 1; step <= SlotCount; ++step) {
        // Adding SlotCount first keeps the unsigned subtraction from wrapping: with head 0 the
        // slots read are 255, 254 and so on.
        const unsigned slot = (head + SlotCount - step) % SlotCount;
        const std::uint8_t* raw = log.data() + FirstSlotOffset + RawEventSize * slot;
        if (raw[0] == 0)
            break;
        EventRow& row = table.rows[table.count++];
        row.code = raw[0];
        row.e = raw[1];
        row.d = raw[2];
        row.time = decodeTimeWord(le16(raw + 3));
        row.date = decodeDateWord(le16(raw + 5));
        // E = 1 gives 'A'; the sum is kept to 8 bits.
        row.area = static_cast<char>(static_cast<std::uint8_t>(raw[1] + 64));
    }
    return table;
}

} // namespace events
