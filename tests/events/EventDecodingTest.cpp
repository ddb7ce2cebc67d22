// Decoding of the event memory, built here byte by byte from its layout.
#include "events/EventLog.h"
#include "events/EventTexts.h"

#include <gtest/gtest.h>

using namespace events;

namespace {

// One event slot. code, e and d are its first three bytes, followed by the time word and the date
// word.
struct Slot {
    int index;
    std::uint8_t code, e, d;
    std::uint16_t time, date;
};

// Bits 0-4 hold half-seconds and the minutes start at bit 5. timeWord(90, 15) = 15 | 2880 =
// 0x0B4F, which decodes as 90 * 60 + 30 = 5430 seconds.
std::uint16_t timeWord(int minutes, int halfSeconds) { return std::uint16_t(halfSeconds | (minutes << 5)); }
// Bits 0-4 hold the day, bits 5-8 the month, and the two-digit year starts at bit 9.
std::uint16_t dateWord(int day, int month, int year) { return std::uint16_t(day | (month << 5) | (year << 9)); }

// Byte 1 holds the head. The slots start at byte 2, 7 bytes each, with both words stored low byte
// first.
EventLogImage memory(int head, std::initializer_list<Slot> filled)
{
    EventLogImage log{};
    log[0] = 0x5A;
    log[1] = std::uint8_t(head);
    for (const Slot& s : filled) {
        std::uint8_t* p = log.data() + 2 + 7 * s.index;
        p[0] = s.code;
        p[1] = s.e;
        p[2] = s.d;
        p[3] = std::uint8_t(s.time);
        p[4] = std::uint8_t(s.time >> 8);
        p[5] = std::uint8_t(s.date);
        p[6] = std::uint8_t(s.date >> 8);
    }
    return log;
}

} // namespace

TEST(EventDecoding, FieldsOfOneEventNewestFirst)
{
    // With head 10, slot 9 is the newest and comes first. Its 1439 minutes and 29 half-seconds
    // give 86340 + 58 = 86398 seconds, shown as 23:59:58.
    const EventLogImage log = memory(10, {{8, 30, 1, 12, timeWord(90, 15), dateWord(14, 3, 99)},
                                          {9, 42, 3, 200, timeWord(1439, 29), dateWord(29, 2, 24)}});
    const EventTable t = decodeEventLog(log);
    ASSERT_EQ(t.count, 2);
    const EventRow& newest = t.rows[0];
    EXPECT_EQ(newest.code, 42);
    EXPECT_EQ(newest.e, 3u);
    EXPECT_EQ(newest.d, 200u);
    EXPECT_EQ(newest.area, 'C');
    EXPECT_EQ(newest.time, 86398);
    EXPECT_EQ(eventDateText(newest), "29 Feb 2024");
    EXPECT_EQ(eventTimeText(newest), "23:59:58");
    EXPECT_EQ(t.rows[1].time, 5430);
    EXPECT_EQ(eventTimeText(t.rows[1]), "01:30:30");
    EXPECT_EQ(eventDateText(t.rows[1]), "14 Mar 1999");
    // Rows past count stay zeroed.
    EXPECT_EQ(t.rows[2].code, 0); // the table ends after its rows
}

// The walk starts at the slot just before the head, goes backwards, and stops at the first slot
// whose code is 0.
TEST(EventDecoding, RingWalk)
{
    // Head 10: slot 9 is the newest, an empty slot 8 ends the walk.
    EXPECT_EQ(decodeEventLog(memory(10, {{9, 5, 0, 0, 0, 0}, {7, 6, 0, 0, 0, 0}})).count, 1);
    // The slot before the head empty: no rows at all.
    EXPECT_EQ(decodeEventLog(memory(10, {{10, 5, 0, 0, 0, 0}, {11, 5, 0, 0, 0, 0}})).count, 0);
    EXPECT_EQ(decodeEventLog(EventLogImage{}).count, 0);

    // A full ring: head 0 starts at slot 255 and ends with slot 0, after 256 rows.
    EventLogImage full{};
    for (int i = 0; i < 256; ++i)
        full[2 + 7 * i] = std::uint8_t(i % 250 + 1);
    const EventTable t = decodeEventLog(full);
    ASSERT_EQ(t.count, 256);
    EXPECT_EQ(t.rows[0].code, 6); // slot 255
    EXPECT_EQ(t.rows[1].code, 5);
    EXPECT_EQ(t.rows[255].code, 1);

    // Wrapping below slot 0: head 2 reads slots 1, 0, 255, 254.
    const EventTable w = decodeEventLog(memory(2, {{1, 11, 0, 0, 0, 0}, {0, 12, 0, 0, 0, 0},
                                                   {255, 13, 0, 0, 0, 0}, {254, 14, 0, 0, 0, 0}}));
    ASSERT_EQ(w.count, 4);
    EXPECT_EQ(w.rows[2].code, 13);
    EXPECT_EQ(w.rows[3].code, 14);
}

// Years 0-89 read as 20xx and 90-99 as 19xx, so 89 gives 2089 and 90 gives 1990. Years of 100 and
// above are invalid, as are day 0, month 0 or 13, 31 April, and 29 February 2023.
TEST(EventDecoding, DateAndTimeWords)
{
    struct Case {
        int day, month, year;
        const char* shown;
    } dates[] = {
        {14, 3, 99, "14 Mar 1999"}, {14, 3, 5, "14 Mar 2005"},   {14, 3, 89, "14 Mar 2089"},
        {14, 3, 90, "14 Mar 1990"}, {0, 3, 5, "Invalid Date"},   {1, 0, 5, "Invalid Date"},
        {1, 13, 5, "Invalid Date"}, {31, 4, 5, "Invalid Date"},  {29, 2, 23, "Invalid Date"},
        {1, 1, 100, "Invalid Date"}, {31, 12, 127, "Invalid Date"},
    };
    for (const Case& c : dates) {
        EventRow row;
        row.date = decodeDateWord(dateWord(c.day, c.month, c.year));
        EXPECT_EQ(eventDateText(row), c.shown) << c.day << "/" << c.month << "/" << c.year;
    }
    EXPECT_EQ(decodeDateWord(dateWord(0, 3, 5)), InvalidDate);
    // Year 0 decodes as 2000.
    EXPECT_EQ(dateFromDays(decodeDateWord(dateWord(1, 1, 0))), QDate(2000, 1, 1));

    EXPECT_EQ(decodeTimeWord(0x0B4F), 5430);
    EXPECT_EQ(decodeTimeWord(timeWord(0, 0)), 0);
    // 1440 minutes is past the end of the day, and 30 half-seconds would make 60 seconds.
    EXPECT_EQ(decodeTimeWord(timeWord(1440, 0)), InvalidTime); // minutes beyond the day
    EXPECT_EQ(decodeTimeWord(timeWord(10, 30)), InvalidTime);  // 60 seconds
    EventRow bad;
    bad.time = InvalidTime;
    EXPECT_EQ(eventTimeText(bad), "Invalid Time");
}

// List 2 is list 3 without rows 25-26 and 78-80, so l2[25] is l3[27] and l2[77] is l3[81]. rowOf
// gives the row of a logged event in whichever list is named.
TEST(EventTemplates, ListsAndLoggedRows)
{
    const QStringList l1 = builtInEList1(), l2 = builtInEList2(), l3 = builtInEList3();
    EXPECT_EQ(l1.size(), 115);
    EXPECT_EQ(l2.size(), 126);
    EXPECT_EQ(l3.size(), 131);
    EXPECT_EQ(builtInEList().size(), 152);
    EXPECT_EQ(l3[0], "Invalid Event P = %d  A = %c!");
    EXPECT_EQ(l3[124], "Output %d turned OFF by user %e");
    EXPECT_EQ(l3[130], " ");
    // The second list skips the near- and verify-alarm rows.
    EXPECT_EQ(l2[24], l3[24]);
    EXPECT_EQ(l2[25], l3[27]);
    EXPECT_EQ(l2[77], l3[81]);
    EXPECT_EQ(l2[125], " ");
    EXPECT_EQ(l1[23], "Radio Interference");
    EXPECT_EQ(l1[27], l3[30]);
    EXPECT_EQ(l1[73], "Interference Off");
    EXPECT_EQ(l1[112], l3[121]);
    EXPECT_EQ(l1[114], " ");

    for (std::uint8_t n : {List1, List2, List3}) {
        const QStringList& l = n == List1 ? l1 : n == List2 ? l2 : l3;
        EXPECT_EQ(l[rowOf(LoggedRow::EventBufferClearedFromPc, n)], "Event Buffer Cleared from PC");
        EXPECT_EQ(l[rowOf(LoggedRow::ClockChangedAtPc, n)], "Real Time Clock Changed at the PC");
    }
    EXPECT_EQ(rowOf(LoggedRow::ClockChangedAtPc, 0), 117); // before any decoding: list 3

    const QStringList older = builtInEList();
    EXPECT_EQ(older[41], "Area %c Armed by PC");
    EXPECT_EQ(older[48], "Area %c in Stay by PC");
    EXPECT_EQ(older[90], "Area %c Disarmed by PC");
    EXPECT_EQ(older[0], "Unknown Event 0");
}

// Firmware 203 with version "1A" or an empty version selects list 1, while "1B" or "1C" selects
// list 2. Firmware 204 and above selects list 3 whatever the version. firmwareFromCaption reads
// "2.10" as 210, ignores a leading space, and gives 0 for text that is not a number.
TEST(EventTemplates, ChoiceOfList)
{
    EXPECT_EQ(chooseEventList("1A", 203), List1);
    EXPECT_EQ(chooseEventList("", 203), List1);
    EXPECT_EQ(chooseEventList("1B", 203), List2);
    EXPECT_EQ(chooseEventList("1C", 203), List2);
    EXPECT_EQ(chooseEventList("1A", 204), List3);
    EXPECT_EQ(chooseEventList("", 210), List3);
    EXPECT_EQ(firmwareFromCaption("2.10"), 210);
    EXPECT_EQ(firmwareFromCaption(" 2.04"), 204);
    EXPECT_EQ(firmwareFromCaption(""), 0);
    EXPECT_EQ(firmwareFromCaption("x"), 0);
}

// %e and %d become the row's numbers and %c its area letter. "%%" and the unknown "%x" both
// vanish, as does a '%' at the end of the template.
TEST(EventTemplates, Expansion)
{
    EventRow row;
    row.code = 30;
    row.e = 3;
    row.d = 12;
    row.area = 'C';
    EXPECT_EQ(FormatEventText(row, builtInEList3()), "Area C Armed by User 12");
    EXPECT_EQ(expandTemplate("User Code %e Changed by User %d", row), "User Code 3 Changed by User 12");
    EXPECT_EQ(expandTemplate("a%%b%xc", row), "abc");
    EXPECT_EQ(expandTemplate("No placeholders", row), "No placeholders");
    EXPECT_EQ(expandTemplate("ends with %", row), "ends with ");

    // Codes beyond the list, or a list a language file cut short.
    row.code = 200;
    EXPECT_EQ(FormatEventText(row, builtInEList3()), "Unknown Event 200");
    row.code = 5;
    EXPECT_EQ(FormatEventText(row, QStringList{"only", "two"}), "Unknown Event 5");
    EXPECT_EQ(templateRow({}, -1), "Unknown Event -1");
}
