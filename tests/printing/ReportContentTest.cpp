// The thirteen reports read back from PDF: a few rows of each, in order, for
// the factory defaults in both layouts and for a configuration filled in here.
#include "printing/ReportPrinting.h"

#include <gtest/gtest.h>

#include <map>

using namespace reporttest;

namespace {

// The factory defaults printed once per layout.
const PrintedText& Defaults(bool extended)
{
    // Static locals print each layout's defaults once, on first use, and every test below reads
    // the same result. The text is const, so no test can disturb another.
    static const PrintedText ext = Print(DefaultSnapshot(true));
    static const PrintedText old = Print(DefaultSnapshot(false));
    return extended ? ext : old;
}

// A configuration with the values the edge cases need.
printing::ReportSnapshot Filled(bool extended)
{
    // Starts from the defaults of the requested layout, so every change below is a difference from
    // the rows that the Defaults tests expect.
    printing::ReportSnapshot s = DefaultSnapshot(extended);
    s.siteCodeFirst = 0; // a code that starts with digit 0 is a code
    s.notes = {"Key safe by the back door", "Call before visiting"};

    // Indices are zero-based: users[6] is user 7 and users[20] is user 21, the first of the block
    // that the user report prints with a type row.
    UserRecord& u7 = s.users[6];
    u7.setU8(UserRecord::UserType, 1);
    // The code 5817 belongs to a pendant user, whose code the user report leaves blank, so the
    // digits must appear nowhere.
    u7.text<6>(UserRecord::AccessCode) = "5817";
    UserRecord& u21 = s.users[20];
    u21.setU8(UserRecord::UserType, 1);
    const std::uint8_t pendant[] = {0x01, 0x23, 0x45, 0x67, 0x89};
    // The five pendant bytes print as hex digits, so 01 23 45 67 89 becomes "0123456789", and
    // PendantExtra 0x3C prints as the flag value 3C.
    std::memcpy(u21.bytes + UserRecord::PendantCode, pendant, 5);
    u21.setU8(UserRecord::PendantExtra, 0x3C);
    s.users[21].setU8(UserRecord::UserType, 1); // user 22: a pendant user with a vacant code
    s.users[22].text<6>(UserRecord::AccessCode) = "9999";

    // Pendant type 5 has no name in the report, which prints Unknown. Mask 0x05 sets bits 0 and 2,
    // printed as "1.3....." for time zones 1 and 3.
    s.accessGroups[0].setU8(AccessGroupRecord::PendantType, 5);
    s.accessGroups[0].setU8(AccessGroupRecord::TimeZoneMask, 0x05);

    ZoneGroupRecord& g1 = s.zoneGroups[0];
    // Group 1 becomes normally open with a tamper. The extended layout prints its Polarity as _
    // and Zone has Tamper as Y, and the old layout prints N/O.
    g1.setU8(ZoneGroupRecord::NormallyClosed, 0);
    g1.setU8(ZoneGroupRecord::HasTamper, 1);
    g1.setU8(ZoneGroupRecord::OptionsCSpare, 1);
    // Per the zone group expectations, radio device modes 21 and 33 print as named devices and 7
    // prints as Unknown.
    g1.setU8(ZoneGroupRecord::RadioDeviceMode, 21);
    s.zoneGroups[1].setU8(ZoneGroupRecord::RadioDeviceMode, 33);
    s.zoneGroups[2].setU8(ZoneGroupRecord::RadioDeviceMode, 7);
    s.zoneGroups[1].setU8(ZoneGroupRecord::HardWired, 0);

    // Zones 7 to 9 have radio codes; zone 7 has no group, zone 8 a group
    // beyond the count, zone 9 the hard-wired group 1.
    for (int z : {6, 7, 8}) {
        // Each code is A1 B2 C3 D4 plus a last byte of 0xE0 + z, so zones 7, 8 and 9 (z = 6, 7, 8)
        // end in E6, E7 and E8 and can be told apart in the radio code row.
        const std::uint8_t code[] = {0xA1, 0xB2, 0xC3, 0xD4, static_cast<std::uint8_t>(0xE0 + z)};
        std::memcpy(s.zones[static_cast<std::size_t>(z)].bytes + ZoneRecord::RadioCode, code, 5);
        // The flags byte 0x42 prints as 42 for each zone whose radio code is printed.
        s.zones[static_cast<std::size_t>(z)].setU8(ZoneRecord::RadioCodeBits, 0x42);
    }
    s.zones[6].setU8(ZoneRecord::ZoneGroup, 0);
    s.zones[7].setU8(ZoneRecord::ZoneGroup, 25);
    // Group 1 is hard-wired in the defaults, so the extended layout omits zone 9's code and flags,
    // while the old layout prints all three.
    s.zones[8].setU8(ZoneRecord::ZoneGroup, 1);

    AreaRecord& a = s.areas[0];
    a.setU8(248, 1); // cannot arm if a supervised device has failed
    a.setU8(250, 0);
    // Within each 16-byte output block, offset 2 reads back as the Chirp when Pendant Used row.
    // Area A gets outputs 1, 3 and 8 and area D gets output 3. The area report prints these as
    // "1.3....8" and "..3.....", and the output report prints A, AD and A.
    a.setU8(AreaRecord::OutputLinks + 2 + 16 * 0, 1); // option 2 for outputs 1 and 8
    a.setU8(AreaRecord::OutputLinks + 2 + 16 * 7, 1);
    s.areas[3].setU8(AreaRecord::OutputLinks + 2 + 16 * 2, 1); // area D: output 3
    a.setU8(AreaRecord::OutputLinks + 2 + 16 * 2, 1);          // area A: output 3
    // Byte 238 is cleared in every area before 0x02 is set in areas B and C only. Keypad 2's
    // column therefore reads "_BC_" and every other keypad's reads "____".
    for (AreaRecord& r : s.areas)
        r.setU8(238, 0);
    s.areas[1].setU8(238, 0x02); // keypad 2 in areas B and C
    s.areas[2].setU8(238, 0x02);

    // 30600 seconds is 8 h 30 min, printed as 08:30.
    s.timeZones[0].setI32(TimeZoneRecord::StartTime, 30600);

    // Reporting modes 7 and 14 print their names, while 20 lies beyond the mode table and prints
    // as the bare number.
    s.phoneNumbers[0].setU8(PhoneNumberRecord::ReportingMode, 7);
    s.phoneNumbers[1].setU8(PhoneNumberRecord::ReportingMode, 20);
    s.phoneNumbers[2].setU8(PhoneNumberRecord::ReportingMode, 14);
    s.phoneNumbers[0].text<16>(PhoneNumberRecord::Number) = "0299998888";

    DiallerRecord& d = s.dialler;
    // Keypad listen 0x81 keeps the default listen text and adds the line "Delay hangup and turn on
    // O/P4".
    d.setU8(DiallerRecord::DialMode, 7);
    d.setU8(DiallerRecord::ModemProtocol, 5);
    d.setU8(DiallerRecord::KeypadListen, 0x81);
    // Days 1 and 5, which are Monday and Friday in SMTWTFS order, are on, printed as ".M...F.".
    for (int day = 0; day < 7; ++day)
        d.setU8(DiallerRecord::TestDays + day, day == 1 || day == 5);
    // 3723 seconds is 1 h 2 min 3 s. The report prints hours and minutes only, so it reads 01:02.
    d.setI32(DiallerRecord::TestTime, 3723);
    d.text<16>(DiallerRecord::Prefix) = "1831";
    return s;
}

const PrintedText& FilledPrint(bool extended)
{
    // Like Defaults, each filled configuration is printed once per layout and shared.
    static const PrintedText ext = Print(Filled(true));
    static const PrintedText old = Print(Filled(false));
    return extended ? ext : old;
}

} // namespace

TEST(MiscellaneousReport, Defaults)
{
    // The extended defaults in page order; RowsInOrder allows other rows in between.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Miscellaneous Information"),
                            {"Phone Number | 0123 456", "Data File Saved As | Site.C64R",
                             "Security Code | Not Assigned", "Installer Direct Access | Allowed",
                             "Tamper Input Termination | Uses 2k2 Resistor in Series", "Ombrel Timer in minutes | No",
                             "Two Trigger Time | 60", "Radio Supervisory Period 1 | 240", "HeartBeat Timeout | 16",
                             "Voice / PA Messages", "Pendant Panic | 1", "Tamper | 0", "LCD Buttons", "Button A",
                             "Areas | A", "Button B", "Areas | B", "Daylight Saving Active | No", "Notes",
                             "** No notes on file for this installation **"}));
    const QStringList old = Defaults(false).ReportRows("Miscellaneous Information");
    // The old layout prints rows of its own, such as the wired tamper switch and the receiver
    // type, in place of the extended ones.
    EXPECT_TRUE(RowsInOrder(old, {"Wired Zone Tamper | N/C Switch", "Keyswitch 1 Operation | Level Operated",
                                  "Zone 61/63 | Zone 61 Only", "Receiver Type | QVK", "Audio Volume | 3",
                                  "Pendant Panic | 1", "Use for PA | _", "Repeat PA | _"}));
    EXPECT_FALSE(old.contains("HeartBeat Timeout | 16"));
}

TEST(MiscellaneousReport, SiteCodeStartingWithZeroIsInUseAndNotesPrintLineByLine)
{
    // A site code whose first digit is 0 still counts as set, and each note is one row after the
    // Notes heading.
    const QStringList rows = FilledPrint(true).ReportRows("Miscellaneous Information");
    EXPECT_TRUE(RowsInOrder(rows, {"Security Code | Is Being Used", "Notes", "Key safe by the back door",
                                   "Call before visiting"}));
    // The no-notes line must vanish once notes exist.
    EXPECT_FALSE(rows.contains("** No notes on file for this installation **"));
}

TEST(MiscellaneousReport, ANoteWiderThanThePageWrapsAtItsIndentAndNothingFallsOffThePage)
{
    printing::ReportSnapshot s = DefaultSnapshot(true);
    const std::string words = NumberedWords("keysafe", 24);    // about 200 characters, broken between words
    const std::string unbroken(160, '7');                       // one word, cut where the page ends
    s.notes = {words, unbroken, "Short note"};
    std::vector<PrintedPageBoxes> boxes;
    // Print gets selection 0x0001 and the boxes vector, so the same PDF also yields each word's
    // position.
    const QStringList rows = Print(s, 0x0001, nullptr, &boxes).ReportRows("Miscellaneous Information");

    // indexOf returns -1 when Notes is missing, which makes first 0 and fails the assertion.
    const int first = rows.indexOf("Notes") + 1;
    ASSERT_GT(first, 0);
    // RowsOfNote's result is used as the number of rows a note takes. The unbroken note therefore
    // starts right after the wrapped one, and "Short note" right after both.
    const int wordRows = RowsOfNote(rows, first, words, " ");
    EXPECT_GE(wordRows, 2) << rows.mid(first).join('\n').toStdString();
    const int cutRows = RowsOfNote(rows, first + wordRows, unbroken, "");
    EXPECT_GE(cutRows, 2) << rows.mid(first).join('\n').toStdString();
    EXPECT_EQ(rows.value(first + wordRows + cutRows), "Short note");

    // Each row of the long notes starts at the notes' indent; no word ends past the page.
    ASSERT_FALSE(boxes.empty());
    // Keyed by the word's top rounded to a whole point, each entry keeps the smallest xMin of the
    // note words on that row, which is where the row starts.
    std::map<int, double> rowStarts; // by the row's top
    for (const PrintedPageBoxes& page : boxes) {
        for (const PrintedWord& w : page.words) {
            // Every word on every page must end inside the page width, not just the note words.
            EXPECT_LE(w.xMax, page.width) << w.text.toStdString();
            if (w.text.startsWith("keysafe") || w.text.startsWith("777")) {
                const int top = qRound(w.yMin);
                rowStarts[top] = rowStarts.count(top) ? std::min(rowStarts[top], w.xMin) : w.xMin;
            }
        }
    }
    // There is one distinct top per printed note row. The start of the row with the lowest top is
    // the reference that every row must match within half a point.
    EXPECT_EQ(int(rowStarts.size()), wordRows + cutRows);
    for (const auto& [top, x] : rowStarts)
        EXPECT_NEAR(x, rowStarts.begin()->second, 0.5) << "row at " << top;
}

TEST(UserReport, CodesAreMaskedAndPendantRowsStartAtUser21)
{
    // The user names are listed first, then blocks of five users with masked codes and their 4+2
    // arming and disarming codes.
    const QStringList d = Defaults(true).ReportRows("User Information");
    EXPECT_TRUE(RowsInOrder(d, {"1 | User 1", "5 | User 5", "User | 1 | 2 | 3 | 4 | 5", "Group | 1 | 1 | 1 | 1 | 1",
                                "User Code | ****", "4+2 Codes", "Arming | 41 | 42 | 43 | 44 | 45",
                                "Disarming | 61 | 62 | 63 | 64 | 65", "User | 16 | 17 | 18 | 19 | 20",
                                "Arming | 56 | 57 | 58 | 59 | 6A", "User | 21 | 22 | 23 | 24 | 25",
                                "Installer | Installer", "User Code | ****"}));
    // The type texts are wider than their columns, so only single blanks may lie between them.
    EXPECT_TRUE(RowsInOrder(Collapsed(d), {"User 21 22 23 24 25",
                                           "Type Keypad User Keypad User Keypad User Keypad User Keypad User"}));
    EXPECT_FALSE(d.join('\n').contains("736154"));

    const QStringList f = FilledPrint(true).ReportRows("User Information");
    // User 7 is a pendant user in the first twenty: no type row, and no code.
    const int block2 = f.indexOf("User | 6 | 7 | 8 | 9 | 10");
    ASSERT_GE(block2, 0);
    // Two rows below the block heading comes a bare User Code row with no cells, so none of users
    // 6 to 10 shows even a mask.
    EXPECT_EQ(f.at(block2 + 2), "User Code");
    EXPECT_FALSE(f.join('\n').contains("5817"));
    // The Type row follows the user types set in Filled: users 21 and 22 are pendant users and 23
    // to 25 are keypad users.
    EXPECT_TRUE(RowsInOrder(Collapsed(f), {"User 21 22 23 24 25",
                                           "Type Pendant User Pendant User Keypad User Keypad User Keypad User",
                                           "User Code ****", "Pendant Code 0123456789", "Flags 3C _"}));
}

TEST(AccessGroupReport, RowsOfDefaultsAndUnknownPendantType)
{
    // Among the first five default groups, only group 1 covers all four areas and can enter stay
    // mode, none depends on time zones, and none has a pendant type.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Access Groups"),
                            {"1 | Access Group 1", "Group | 1 | 2 | 3 | 4 | 5",
                             "Assigned to Area(s) | ABCD | A | A | A | A", "Can Arm the Panel | Y | Y | Y | Y | Y",
                             "Can Enter Stay Mode | Y | _ | _ | _ | _", "Keypad User Options",
                             "Can Change Their OWN User Code | Y | Y | Y | Y | Y", "Pendant User Options",
                             "Dependent on Time Zones | _ | _ | _ | _ | _",
                             "Pendant Type | None | None | None | None | None", "Outputs Off | _ | _ | _ | _ | _",
                             "Group | 16 | 17 | 18 | 19 | 20"}));
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Access Groups"),
                            {"Dependent on Time Zones | 1.3..... | _ | _ | _ | _",
                             "Pendant Type | Unknown | None | None | None | None"}));
}

TEST(ZoneGroupReport, ExtendedLayoutPrintsTheRecordsOwnTamperAndPolarityFlags)
{
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Zone Groups"),
                            {"1 | Zone Group 1", "Group | 1 | 2 | 3 | 4 | 5", "Entry Delay | 20 | 0 | 0 | 0 | 0",
                             "Assigned to Area(s) | A | A | A | A | A", "Can be Bypassed | Y | Y | Y | Y | Y",
                             "Zone Group is Hardwired | Y | Y | Y | Y | Y", "Zone has Tamper | _ | _ | _ | _ | _",
                             "Polarity | Y | Y | Y | Y | Y", "Dialler Details",
                             "Notify Multiple Activations | Y | Y | Y | Y | Y",
                             "Alarm Activated Code | 130 | 130 | 130 | 130 | 130",
                             "Report from Area | A | A | A | A | A", "Radio Device", "1 | New Crow with CRC",
                             "Vibration Sensitivity | 1 | 1 | 1 | 1 | 1", "Group | 16 | 17 | 18 | 19 | 20"}));
    // Only group 1 gains a tamper and loses its polarity Y, and groups 1 to 3 read back their
    // radio devices by name or as Unknown.
    const QStringList f = FilledPrint(true).ReportRows("Zone Groups");
    EXPECT_TRUE(RowsInOrder(f, {"Zone has Tamper | Y | _ | _ | _ | _", "Polarity | _ | Y | Y | Y | Y",
                                "1 | Cougar PIR", "2 | PowerMax Supervised", "3 | Unknown"}));
}

TEST(ZoneGroupReport, OldLayoutHasTenGroupsAndPolarityAsText)
{
    const QStringList d = Defaults(false).ReportRows("Zone Groups");
    // The old layout prints polarity as N/C or N/O text and adds voice and PA rows.
    EXPECT_TRUE(RowsInOrder(d, {"Group | 1 | 2 | 3 | 4 | 5", "Polarity | N/C | N/C | N/C | N/C | N/C",
                                "Voice / PA Message | 1 | 1 | 1 | 1 | 1", "Use for PA | _ | _ | _ | _ | _",
                                "Group | 6 | 7 | 8 | 9 | 10"}));
    // The old layout has ten groups, so no block reaches group 11.
    EXPECT_FALSE(d.join('\n').contains("Group | 11"));
    // The hard-wired row of the extended layout is absent.
    EXPECT_FALSE(d.contains("Zone Group is Hardwired | Y | Y | Y | Y | Y"));
    EXPECT_TRUE(RowsInOrder(FilledPrint(false).ReportRows("Zone Groups"),
                            {"Polarity | N/O | N/C | N/C | N/C | N/C", "1 | Cougar PIR", "2 | PowerMax Supervised"}));
}

TEST(ZoneReport, RadioCodesOfGroupsThatAreAbsentOrHardWired)
{
    // In the extended defaults, zones come in blocks of six, every zone has empty radio flags, and
    // the last block has four zones, 61 to 64, which still has radio rows.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Zone Information"),
                            {"1 | Zone 1", "Zone | 1 | 2 | 3 | 4 | 5 | 6", "Zone Group | 1 | 2 | 2 | 2 | 2 | 2",
                             "Radio Code", "Flags | _ | _ | _ | _ | _ | _", "4+2 Codes",
                             "Activation | 01 | 02 | 03 | 04 | 05 | 06", "Un-Bypass | 31 | 32 | 33 | 34 | 35 | 36",
                             "Zone | 61 | 62 | 63 | 64", "Radio Code", "Flags | _ | _ | _ | _"}));
    // Zone 7 (no group) and 8 (group 25) print their codes; zone 9's group 1 is hard-wired.
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Zone Information"),
                            {"Zone | 7 | 8 | 9 | 10 | 11 | 12", "Zone Group | 0 | 25 | 1 | 2 | 2 | 2",
                             "Radio Code | A1B2C3D4E6 | A1B2C3D4E7", "Flags | 42 | 42 | _ | _ | _ | _"}));
    const QStringList old = FilledPrint(false).ReportRows("Zone Information");
    // The old layout prints zone 9's code and flags as well.
    EXPECT_TRUE(RowsInOrder(old, {"Radio Code | A1B2C3D4E6 | A1B2C3D4E7 | A1B2C3D4E8", "Flags | 42 | 42 | 42 | _ | _ | _"}));
    // The row two after the last block heading must already be 4+2 Codes, leaving no room for
    // Radio Code and Flags rows.
    const int last = old.indexOf("Zone | 61 | 62 | 63 | 64");
    ASSERT_GE(last, 0);
    EXPECT_EQ(old.at(last + 2), "4+2 Codes") << "zones 61 to 64 of a 1A panel have no radio rows";
}

TEST(AreaReport, RowsAndTheSuperviseFailFlag)
{
    // Output bit rows print eight characters, one per output, with a dot for each output that is
    // off; "12......" means outputs 1 and 2.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Area Information"),
                            {"A | Area A", "D | Area D", "Area | A | B | C | D", "Exit Delay | 60 | 60 | 60 | 60",
                             "Stay Mode Entry Delay | 20 | 20 | 20 | 20", "Control Disables Day Mode | Y | Y | Y | Y",
                             "Notify Arm & Disarm | Y | Y | Y | Y",
                             "Arm Key Active During Exit Delay | 12345678 | 12345678 | 12345678 | 12345678",
                             "Account Code | 0000 | 0000 | 0000 | 0000", "Outputs Affected by the Area",
                             "Alarm when Armed | 12...... | 12...... | 12...... | 12......",
                             "Alarm in Stay Mode | .2...... | .2...... | .2...... | .2......", "Voice / PA Messages",
                             "When Armed | 0 | 0 | 0 | 0"}));
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Area Information"),
                            {"Cannot Arm if Supervise Fail | Y | _ | _ | _",
                             "Chirp when Pendant Used | 1.3....8 | ........ | ........ | ..3....."}));
    // The old layout replaces the extended voice rows with keyswitch and PA rows and a message row
    // for each arming state.
    const QStringList old = Defaults(false).ReportRows("Area Information");
    EXPECT_TRUE(RowsInOrder(old, {"Use the Keyswitch | _ | _ | _ | _", "When Armed | 0 | 0 | 0 | 0",
                                  "Use for PA | _ | _ | _ | _", "When Disarmed | 0 | 0 | 0 | 0",
                                  "Stay Mode | 0 | 0 | 0 | 0", "Repeat PA | _ | _ | _ | _"}));
}

TEST(OutputReport, RowsAndAreaLetters)
{
    // Output defaults print the areas of each output as letters, and _ when there are none.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Output Information"),
                            {"1 | Output 1", "8 | Output 8", "Output | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8",
                             "Pulse / Flash Time | 2 | 2 | 2 | 2 | 2 | 2 | 2 | 2",
                             "Reset Time | 600 | 600 | 600 | 600 | 0 | 0 | 0 | 0",
                             "On for Keypad Panic | Y | Y | _ | _ | _ | _ | _ | _",
                             "Intelligent Smoke Reset | _ | _ | _ | _ | _ | _ | _ | _", "Area Information",
                             "Alarm when Armed | ABCD | ABCD | _ | _ | _ | _ | _ | _",
                             "Alarm in Stay Mode | _ | ABCD | _ | _ | _ | _ | _ | _", "Voice / PA Messages",
                             "ON Message | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0"}));
    // These are the same output links as in the area report, seen per output: outputs 1 and 8 in
    // A, and output 3 in A and D.
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Output Information"),
                            {"Chirp when Pendant Used | A | _ | AD | _ | _ | _ | _ | A"}));
    EXPECT_TRUE(RowsInOrder(Defaults(false).ReportRows("Output Information"),
                            {"ON Message | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0", "OFF Message | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0"}));
}

TEST(KeypadReport, RowsAndAreaKeyCells)
{
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Keypad Information"),
                            {"1 | Keypad 1", "Keypad | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8",
                             "Assigned to Area(s) | A | A | A | A | A | A | A | A",
                             "Arm / Disarm | Y | Y | Y | Y | Y | Y | Y | Y",
                             "Beep for Zone Fault | _ | _ | _ | _ | _ | _ | _ | _", "Area Information",
                             "Arm Key Active During Exit Delay | ABCD | ABCD | ABCD | ABCD | ABCD | ABCD | ABCD | ABCD"}));
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Keypad Information"),
                            {"Arm Key Active During Exit Delay | ____ | _BC_ | ____ | ____ | ____ | ____ | ____ | ____"}));
}

TEST(TimeZoneAndTimesReports, Rows)
{
    // The time zone defaults have no days set, and every start and end is 00:00.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Time Zones"),
                            {"1 | Time Zone 1", "Time Zone | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8",
                             "Sunday | _ | _ | _ | _ | _ | _ | _ | _", "Inverted | _ | _ | _ | _ | _ | _ | _ | _",
                             "Start Time | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00",
                             "End Time | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00 | 00:00"}));
    // Only time zone 1 changes, so 08:30 is followed by the default 00:00.
    EXPECT_TRUE(FilledPrint(true).ReportRows("Time Zones").join('\n').contains("Start Time | 08:30 | 00:00"));

    const QStringList times = Defaults(true).ReportRows("Times");
    // The Times report gathers the delays of zone groups, areas and outputs, then the single
    // panel-wide times.
    EXPECT_TRUE(RowsInOrder(times, {"Zone Group Times", "Group | 1 | 2 | 3 | 4 | 5", "Entry Delay | 20 | 0 | 0 | 0 | 0",
                                    "Group | 16 | 17 | 18 | 19 | 20", "Area Times", "Area | A | B | C | D",
                                    "Exit Delay | 60 | 60 | 60 | 60", "Stay Entry Time | 20 | 20 | 20 | 20",
                                    "Output Times", "Output | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8",
                                    "Reset Time | 600 | 600 | 600 | 600 | 0 | 0 | 0 | 0", "Mains Fail Delay | 600",
                                    "Dial Holdoff | 0", "Two Trigger Time | 60", "Receiver Fail Period | 0"}));
    // The old layout's Times report also stops at ten zone groups.
    EXPECT_FALSE(Defaults(false).ReportRows("Times").join('\n').contains("Group | 11"));
}

TEST(PhoneNumberReport, ModesIncludingOneBeyondTheTable)
{
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Phone Numbers"),
                            {"1 | Phone Number 1", "Entry | 1 | 2 | 3", "Mode | Contact ID | Contact ID | Contact ID",
                             "Monitor the Call Progress | Y | Y | Y", "Send Restores | Y | Y | Y", "Entry | 4 | 5 | 6"}));
    EXPECT_TRUE(RowsInOrder(FilledPrint(true).ReportRows("Phone Numbers"),
                            {"Phone Number | 0299998888", "Mode | 4+2 10pps | 20 | Use for Force Callback",
                             "Monitor the Call Progress | Y | Y | Y"}));
}

TEST(ScenarioReport, Rows)
{
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Scenarios"),
                            {"1 | Scenario 1", "Scene | 1 | 2 | 3 | 4", "Instructions | 17",
                             "Retries | 20 | 20 | 20 | 20"}));
}

TEST(DiallerReport, DefaultsAndValuesBeyondTheirTables)
{
    // The dialler defaults include the scenario numbers, a test on all seven days at 23:00, and
    // the miscellaneous 4+2 codes.
    EXPECT_TRUE(RowsInOrder(Defaults(true).ReportRows("Dialler Information"),
                            {"Mode | Outgoing Calls Disabled", "Modem Protocol | Auto Detect",
                             "Keypads Listen to the Line | When Dialling and Disarmed", "During an Incoming Call",
                             "Speaker Listen to the Line | Never", "Enable Fax Defeat | Y", "Scenarios",
                             "Duress Entry | 1", "VQ64X Fail | 1", "Force Callback | 1", "Auto-Answer Rings | 25",
                             "Panic CID Code | 120", "Dialler Test", "Days | SMTWTFS", "Time | 23:00",
                             "Mains Fail Dial Delay | 600", "Miscellaneous 4+2 Codes", "Tamper Activated | 86",
                             "Dialler Test | 84"}));
    // The old layout has no VQ64X Fail scenario row.
    EXPECT_FALSE(Defaults(false).ReportRows("Dialler Information").contains("VQ64X Fail | 1"));

    const QStringList f = FilledPrint(true).ReportRows("Dialler Information");
    // Mode 7 and protocol 5 print their numbers, each on its own line.
    EXPECT_TRUE(RowsInOrder(f, {"Mode | 7", "Modem Protocol | 5",
                                "Keypads Listen to the Line | When Dialling and Disarmed",
                                "Delay hangup and turn on O/P4", "Speaker Listen to the Line | Never", "Days | .M...F.",
                                "Time | 01:02", "Prefix Number | 1831"}));
}
