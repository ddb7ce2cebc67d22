/*
 * Keeps the English texts that a printout's labels start from, as one list of C strings per label
 * list, and turns them into the QStringList form that PrintLabelSet holds. ListNames and BuiltIn
 * share one index: list 0 (PList) is the general list with the page title and the footer's words,
 * and each later index is the list of one report, so report 7 reads OutsPrnt and report 11 reads
 * NumbPrnt. PrintLabelSet::BuiltIn copies every list into a set, and label() then looks a text up
 * by list and item. Any list or item outside what the set holds gives an empty string, so a short
 * list prints blanks rather than failing.
 */
#include "printing/report/PrintLabels.h"

#include <vector>

// The built-in (English) print labels. A language's print-label file replaces
// the report lists; the general list keeps these texts.
namespace printing {

namespace {

// Entry i names the list at index i of BuiltIn and of PrintLabelSet::lists, the same number
// OurPrin keeps in CurrentReport. Reordering one table without the other pairs a name with the
// wrong texts.
const char* const ListNames[LabelListCount] = {"PList",    "MiscPrnt", "UsePrnt",  "AcxPrnt", "GroupPrnt",
                                              "ZonePrnt", "AreaPrnt", "OutsPrnt", "KbdsPrnt", "TznPrnt",
                                              "TimPrnt",  "NumbPrnt", "ScenPrnt", "DialPrnt"};

// A text's position in its vector is the item number that label() and OurPrin::ReportLabel take,
// as the trailing comments show. Inserting or removing a text therefore shifts every later item of
// that list and changes what callers print. For example, PhoneNumberReport's modeLabel returns 12
// for mode 2, and item 12 of NumbPrnt is "Domestic". The lists have different lengths, and the
// only check is label()'s bound, which gives an empty text for an item past a list's end. Vectors
// are used so that each list can hold its own number of items.
const std::vector<const char*> BuiltIn[LabelListCount] = {
    // PList: the title of every page and the footer's two words
    {"64 Zone Panel", "Page", "Printed"},
    // MiscPrnt
    {
        "Miscellaneous Information", // 0
        "LCD Name", // 1
        "Phone Number", // 2
        "Data File Saved As", // 3
        "Security Code", // 4
        "Not Assigned", // 5
        "Is Being Used", // 6
        "Mains Detection", // 7
        "Mains Test Ignored", // 8
        "Normal Operation", // 9
        "Disregard Zone Tampers", // 10
        "During Exit Delay", // 11
        "Never", // 12
        "Installer Direct Access", // 13
        "Installer Lockout", // 14
        "Allowed", // 15
        "Locked Out", // 16
        "Not Used", // 17
        "Tamper Input Termination", // 18
        "Wired Zone Tamper", // 19
        "Uses 2k2 Resistor in Series", // 20
        "N/C Switch", // 21
        "Keyswitch 1 Operation", // 22
        "Keyswitch 2 Operation", // 23
        "Edge Triggered (Toggles)", // 24
        "Level Operated", // 25
        "Zone 61/63", // 26
        "Zone 61 Only", // 27
        "Zone 63 Enabled", // 28
        "Zone 62/64", // 29
        "Zone 62 Only", // 30
        "Zone 64 Enabled", // 31
        "Receiver Type", // 32
        "QVK", // 33
        "Tobrel", // 34
        "Remote Outputs", // 35
        "Enabled", // 36
        "Disabled", // 37
        "Output 1", // 38
        "Normal", // 39
        "Siren", // 40
        "Receiver Fail Lock", // 41
        "Enabled", // 42
        "Disabled", // 43
        "Receiver Interference Test", // 44
        "Enabled", // 45
        "Disabled", // 46
        "Voice / PA Messages", // 47
        "Audio Volume", // 48
        "Use for PA", // 49
        "Use PA Preset", // 50
        "Repeat PA", // 51
        "Pendant Panic", // 52
        "Keypad Panic", // 53
        "Keypad Fire", // 54
        "Keypad Medical", // 55
        "Battery Low", // 56
        "Mains Fail", // 57
        "Radio Battery Low", // 58
        "Radio Supervise Fail", // 59
        "Tamper", // 60
        "Wired Zone Scan Count", // 61
        "Duress Digit", // 62
        "Two Trigger Time", // 63
        "Radio Supervisory Period 1", // 64
        "Radio Supervisory Period 2", // 65
        "Zone Activation Period", // 66
        "Receiver Fail Period", // 67
        "LCD Buttons", // 68
        "Button A", // 69
        "Button B", // 70
        "Areas", // 71
        "Special Disarm Message", // 72
        "Notes", // 73
        "** No notes on file for this installation **", // 74
        "System Tamper Alarm Reset by", // 75
        "Installer", // 76
        "User", // 77
        "HeartBeat Timeout", // 78
        "Ignore Expander Tamper", // 79
        "Ignore Expander AC Fail", // 80
        "Ignore Expander Comms Failure", // 81
        "Allow Callback", // 82
        "Yes", // 83
        "No", // 84
        "Ombrel Timer in minutes", // 85
        "Keypad Alarm Tone linked to O/P1 Reset", // 86
        "Memory access requires code", // 87
        "Daylight Saving Start Sunday", // 88
        "Daylight Saving Start Month", // 89
        "Daylight Saving Start Hour", // 90
        "Daylight Saving Stop Sunday", // 91
        "Daylight Saving Stop Month", // 92
        "Daylight Saving Stop Hour", // 93
        "Daylight Saving Active", // 94
        "", // 95
    },
    // UsePrnt
    {
        "User Information", // 0
        "User", // 1
        "Group", // 2
        "Type", // 3
        "User Code", // 4
        "Pendant Code", // 5
        "Flags", // 6
        "4+2 Codes", // 7
        "Arming", // 8
        "Disarming", // 9
        "Keypad User", // 10
        "Pendant User", // 11
        "Installer", // 12
    },
    // AcxPrnt
    {
        "Access Groups", // 0
        "Group", // 1
        "Assigned to Area(s)", // 2
        "Can Arm the Panel", // 3
        "Can Disarm the Panel", // 4
        "Can Enter Stay Mode", // 5
        "Can Leave Stay Mode", // 6
        "Keypad User Options", // 7
        "Can Change Phone Numbers", // 8
        "Can Change the Real Time Clock", // 9
        "Can Print the Event Buffer", // 10
        "Can Answer the Phone", // 11
        "Can Change Their OWN User Code", // 12
        "Can Change Other User Codes", // 13
        "Can Enter Installer Mode", // 14
        "Use Special Disarm Message", // 15
        "Pendant User Options", // 16
        "Can Disarm when in Alarm", // 17
        "Immediate Panic", // 18
        "Delayed Panic", // 19
        "Dependent on Time Zones", // 20
        "Outputs On", // 21
        "Outputs Off", // 22
        "Pendant Type", // 23
        "Unknown", // 24
        "None", // 25
        "Crow", // 26
        "Ness", // 27
        "Visonic", // 28
        " ", // 29
    },
    // GroupPrnt
    {
        "Zone Groups", // 0
        "Group", // 1
        "Entry Delay", // 2
        "Assigned to Area(s)", // 3
        "Active in Stay Mode", // 4
        "Can be Bypassed", // 5
        "Can be Auto Bypassed", // 6
        "Day Zone", // 7
        "Day Zone when Armed", // 8
        "24 Hour Zone", // 9
        "24 Hour Fire Zone", // 10
        "Auto 24 Hour Reset", // 11
        "Handover", // 12
        "Two Trigger", // 13
        "Arm even if Not Sealed", // 14
        "Siren Lockout", // 15
        "Activation Monitor", // 16
        "Soak Test", // 17
        "Use 2nd Supervise Time", // 18
        "Polarity", // 19
        "N/C", // 20
        "N/O", // 21
        "Dialler Details", // 22
        "Notify Multiple Activations", // 23
        "Alarm Activated Scene", // 24
        "Alarm Activated Code", // 25
        "Tamper Code", // 26
        "Report from Area", // 27
        "Voice / PA Message", // 28
        "Use for PA", // 29
        "Use PA Preset", // 30
        "Repeat PA", // 31
        "Radio Device", // 32
        "Unknown", // 33
        "None", // 34
        "Crow PIR with Battery Monitor", // 35
        "Crow Reed Switch", // 36
        "Crow Merlin", // 37
        "Crow with Supervision", // 38
        "New Crow with CRC", // 39
        "New Crow Non-Supervised", // 40
        "Ness with Battery Monitor", // 41
        "Ness Reed", // 42
        "Cougar PIR", // 43
        "Visonic 12 Bit", // 44
        "PowerMax", // 45
        "PowerMax Supervised", // 46
        "47\t--- Marker do not use", // 47
        "Zone Group is Hardwired", // 48
        "Uses 2k2 Resistor in Series", // 49
        "Keyswitch Enabled", // 50
        "Keyswitch Arms", // 51
        "Keyswitch is Momentary", // 52
        "Zone has Tamper", // 53
        "Vibration Sensitivity", // 54
        "Zone is Vibration Sensor", // 55
    },
    // ZonePrnt
    {
        "Zone Information", // 0
        "Zone", // 1
        "LCD Name", // 2
        "Zone Group", // 3
        "Radio Code", // 4
        "Bits", // 5
        "Flags", // 6
        "4+2 Codes", // 7
        "Activation", // 8
        "Restore", // 9
        "Bypass", // 10
        "Un-Bypass", // 11
        " ", // 12
        " ", // 13
        " ", // 14
    },
    // AreaPrnt
    {
        "Area Information", // 0
        "Area", // 1
        "LCD Letter", // 2
        "Exit Delay", // 3
        "Day Zone Time for Keypads", // 4
        "Day Zone Time for Outputs", // 5
        "Stay Mode Entry Delay", // 6
        "Outputs Affected by the Area", // 7
        "Alarm when Armed", // 8
        "Alarm in Stay Mode", // 9
        "Chirp when Pendant Used", // 10
        "Zones Sealed when Armed", // 11
        "Pulse when Arming", // 12
        "Day Mode", // 13
        "Any Zones Bypassed", // 14
        "Any Zones Auto Bypassed", // 15
        "Pulse During Entry Delay", // 16
        "Pulse During Exit Delay", // 17
        "Follow Arm", // 18
        "Follow Stay", // 19
        "Follow Disarm", // 20
        "Arm Key Active During Exit Delay", // 21
        "Mon / Stay Key Active in Stay Mode", // 22
        "Time Zones", // 23
        "Arm only when Sealed", // 24
        "Arm Key Before Code", // 25
        "Mon / Stay Key Before Code", // 26
        "Code Required to Arm", // 27
        "Bypass Key Before Code", // 28
        "Control Disables Day Mode", // 29
        "Repeat System Messages", // 30
        "Use the Keyswitch", // 31
        ".  Use Second Keyswitch", // 32
        ".  Keyswitch Arms", // 33
        "Chirp for Pendant Arming", // 34
        "Chirp when Pendant Stays", // 35
        "Pulse when Arming", // 36
        "Pulse when Disarming", // 37
        "Arm at End of Time Zone(s)", // 38
        "Disarm at Start of Time Zone(s)", // 39
        "No Exit Delay for Stay Mode", // 40
        "No Exit Delay when Arming", // 41
        "No Entry Delay for Stay Mode", // 42
        "No Entry Delay when Arming", // 43
        "Use Special Stay Entry Delay", // 44
        "Report Alarms in Stay Mode", // 45
        "Notify Arm & Disarm", // 46
        "Notify Change in Stay", // 47
        "Notify Disarm After Activation", // 48
        "Notify Disarm After Stay Activation", // 49
        "Notify Arm After Exit Delay", // 50
        "Notify Restores at Disarm", // 51
        "Voice / PA Messages", // 52
        "Use for PA", // 53
        "Use PA Preset", // 54
        "Repeat PA", // 55
        "When Armed", // 56
        "When Disarmed", // 57
        "Stay Mode", // 58
        "Scenario for Area Calls", // 59
        "Scenario for Special Disarm", // 60
        "DTMF Access Code", // 61
        "Account Code", // 62
        "Cannot Arm if System Battery is Low", // 63
        "Y", // 64
        "N", // 65
        "Cannot Arm if Supervise Fail", // 66
        "Spare", // 67
    },
    // OutsPrnt
    {
        "Output Information", // 0
        "Output", // 1
        "On Delay", // 2
        "Pulse / Flash Time", // 3
        "Reset Time", // 4
        "Dependent on Time Zones", // 5
        "Automatic Time Zones", // 6
        "Area Information", // 7
        "Voice / PA Messages", // 8
        "Use for PA", // 9
        "Use PA Preset", // 10
        "Repeat PA", // 11
        "ON Message", // 12
        "OFF Message", // 13
        "Inverted", // 14
        "Flash", // 15
        "Single Pulse", // 16
        "One Shot-Off Once Reset Expires", // 17
        "Controlled via DTMF Phone", // 18
        "Controlled via Keypad", // 19
        "Day Zone Uses Pulse Time", // 20
        "24 Hr Alarm Uses Pulse Time", // 21
        "On for Keypad Panic", // 22
        "On for Keypad Fire", // 23
        "On for Keypad Medical", // 24
        "On for Duress Code Use", // 25
        "On for Keypad Tamper", // 26
        "On for Pendant Panic", // 27
        "On for 24 Hour Alarm", // 28
        "On for 24 Hour Fire Alarm", // 29
        "On for Zone Tamper", // 30
        "On for Panel Tamper", // 31
        "On for Mains Failure", // 32
        "On for Low Battery", // 33
        "On for Phone Line Failure", // 34
        "On for Phone Call Failure", // 35
        "Blink every 5 seconds", // 36
        "Intelligent Smoke Reset", // 37
        "Alarm when Armed", // 38
        "Alarm in Stay Mode", // 39
        "Chirp when Pendant Used", // 40
        "Zones Sealed when Armed", // 41
        "Pulse when Arming", // 42
        "Day Mode", // 43
        "Any Zones Bypassed", // 44
        "Any Zones Auto Bypassed", // 45
        "Pulse During Entry Delay", // 46
        "Pulse During Exit Delay", // 47
        "Follow Arm", // 48
        "Follow Stay", // 49
        "Follow Disarm", // 50
        " ", // 51
    },
    // KbdsPrnt
    {
        "Keypad Information", // 0
        "Keypads", // 1
        "Keypad", // 2
        "Assigned to Area(s)", // 3
        "Area Information", // 4
        "Arm / Disarm", // 5
        "Stay / Unstay", // 6
        "Operate Control Function", // 7
        "Bypass Zones", // 8
        "Enable Dedicated Panic Key", // 9
        "Enable Delayed Panic Key", // 10
        "Enable 1-3 / Panic Keys Combination", // 11
        "Enable 4-6 / Fire Keys Combination", // 12
        "Enable 7-9 / Medi Keys Combination", // 13
        "Beep for Alarm when Armed", // 14
        "Beep for Alarm in Stay Mode", // 15
        "Beep for 24 Hour Alarm", // 16
        "Beep for Day Zones", // 17
        "Beep During Armed Exit Delay", // 18
        "Beep During Stay Exit Delay", // 19
        "Beep During Entry Delay", // 20
        "Beep for Zone Fault", // 21
        "Beep for Keypad Tampers", // 22
        "Beep for Zone Tampers", // 23
        "Beep for Panel Tampers", // 24
        "Beep for Radio Interference", // 25
        "Beep for Pendant Panics", // 26
        "Beep for 1-3 / Panic Combination", // 27
        "Beep for 4-6 / Fire Combination", // 28
        "Beep for 7-9 / Medi Combination", // 29
        "Beep for Phone Line Failure", // 30
        "LEDs Off When Armed", // 31
        "LEDs Off When Mains Fail", // 32
        "Arm Key Active During Exit Delay", // 33
        "Mon / Stay Key Active in Stay Mode", // 34
    },
    // TznPrnt
    {
        "Time Zones", // 0
        "Time Zone ", // 1
        "Start Time", // 2
        "End Time", // 3
        "Sunday", // 4
        "Monday", // 5
        "Tuesday", // 6
        "Wednesday", // 7
        "Thursday", // 8
        "Friday", // 9
        "Saturday", // 10
        "Inverted", // 11
    },
    // TimPrnt
    {
        "Times", // 0
        "Zone Group Times", // 1
        "Group", // 2
        "Entry Delay", // 3
        "Area Times", // 4
        "Area", // 5
        "Exit Delay", // 6
        "Day Zone Time for Keypads", // 7
        "Day Zone Time for Outputs", // 8
        "Stay Entry Time", // 9
        "Output Times", // 10
        "Output", // 11
        "On Delay", // 12
        "Reset Time", // 13
        "Pulse / Flash Time", // 14
        "Mains Fail Delay", // 15
        "Dial Holdoff", // 16
        "Two Trigger Time", // 17
        "Radio Supervisory Period 1", // 18
        "Radio Supervisory Period 2", // 19
        "Zone Activation Timeout", // 20
        "Receiver Fail Period", // 21
        " ", // 22
    },
    // NumbPrnt
    {
        "Phone Numbers", // 0
        "Entry", // 1
        "Phone Number", // 2
        "Mode", // 3
        "Monitor the Call Progress", // 4
        "Dial without a Dial Tone", // 5
        "Use Groups with Contact ID", // 6
        "Send Restores", // 7
        "Send Test Message (Allow Test)", // 8
        "Use Prefix Number", // 9
        "None", // 10
        "Contact ID", // 11
        "Domestic", // 12
        "Pager", // 13
        "Voice", // 14
        "4+2 10pps", // 15
        "4+2 20pps", // 16
        "4+2 DTMF", // 17
        "Long DTMF", // 18
        "Ignore Domestic Kissoff", // 19
        "Use for Force Callback", // 20
    },
    // ScenPrnt
    {
        "Scenarios", // 0
        "Scene", // 1
        "Instructions", // 2
        "Retries", // 3
    },
    // DialPrnt
    {
        "Dialler Information", // 0
        "Mode", // 1
        "Outgoing Calls Disabled", // 2
        "Outgoing Calls Enabled", // 3
        "Use DTMF (tone) Dialling", // 4
        "Use Decadic Dialling", // 5
        "Use Reverse Decadic Dialling", // 6
        "Modem Protocol", // 7
        "Bell 103", // 8
        "CCITT V21", // 9
        "Auto Detect", // 10
        "Keypads Listen to the Line", // 11
        "Speaker Listen to the Line", // 12
        "Never", // 13
        "When Dialling and Disarmed", // 14
        "When Dialling and Armed", // 15
        "When Dialling and Stay", // 16
        "Throughout the Call and Disarmed", // 17
        "Throughout the Call and Armed", // 18
        "Throughout the Call and Stay", // 19
        "During an Incoming Call", // 20
        "Hold Line after Voice/Dom Kissoff", // 21
        "Enable Fax Defeat", // 22
        "Ignore Line Failures", // 23
        "Send 24 Hours to Voice or Domestic", // 24
        "Auto-Answer Rings", // 25
        "Common DTMF for Outputs", // 26
        "Microphone Control DTMF", // 27
        "Panic CID Code", // 28
        "Fire CID Code", // 29
        "Medical CID Code", // 30
        "Dialler Test", // 31
        "Days", // 32
        "Time", // 33
        "Mains Fail Dial Delay", // 34
        "Dial Holdoff Delay", // 35
        "Scenarios", // 36
        "Miscellaneous 4+2 Codes", // 37
        "Duress Entry", // 38
        "Keypad Panic", // 39
        "Keypad Fire", // 40
        "Keypad Medical", // 41
        "Keypad Tamper", // 42
        "System Tamper", // 43
        "Zone Tamper", // 44
        "Pendant Panic", // 45
        "Ombrel Fail", // 46
        "Phone Line OK", // 47
        "Mains Fail", // 48
        "Low Battery", // 49
        "Radio Battery low", // 50
        "Radio Supervise Fail", // 51
        "Pendant Battery Low", // 52
        "Dialler Test", // 53
        "Tamper Activated", // 54
        "Tamper Cleared", // 55
        "ARM Button Used to Arm", // 56
        "ARM Button Used to Disarm", // 57
        "MON/STAY Button Used", // 58
        "Battery OK", // 59
        "Mains OK", // 60
        "Keypad Panic Cleared", // 61
        "Keypad Fire Cleared", // 62
        "Keypad Medical Cleared", // 63
        "Prefix Number", // 64
        "Radio Interference", // 65
        "VQ64X Fail", // 66
        "VQ64X Tamper", // 67
        "Force Callback", // 68
        "Delay hangup and turn on O/P4", // 69
    },
};

} // namespace

// Gives the name of list `list`, or an empty C string for an index outside 0 to LabelListCount -
// 1, so the caller never reads past ListNames.
const char* LabelListName(int list)
{
    // The pointer returned is either a static table entry or a literal, so it stays valid for the
    // whole run.
    return list >= 0 && list < LabelListCount ? ListNames[list] : "";
}

// Builds a fresh QStringList from one built-in list, so that each caller gets its own copy to keep
// or replace.
QStringList BuiltInLabelList(int list)
{
    // For an out-of-range list this stays empty and is returned as is, and label() then yields an
    // empty text for every item of that list.
    QStringList items;
    if (list < 0 || list >= LabelListCount)
        return items;
    // Each text is converted with fromUtf8 in table order, so item k of the result is entry k of
    // BuiltIn[list].
    for (const char* text : BuiltIn[list])
        items << QString::fromUtf8(text);
    // The result holds exactly as many items as the built-in vector, for example 21 for NumbPrnt
    // (items 0 to 20).
    return items;
}

// Makes a set in which every list holds its built-in English texts. A job that is handed this set
// owns its own copy of the strings.
PrintLabelSet PrintLabelSet::BuiltIn()
{
    // Begins as a default set whose lists are then filled one by one below.
    PrintLabelSet set;
    // Covers every index from 0 to LabelListCount - 1, so no list of the result is left in its
    // default state.
    for (int i = 0; i < LabelListCount; ++i)
        set.lists[i] = BuiltInLabelList(i);
    // The set is returned by value, which matches OurPrin taking its PrintLabelSet as a value of
    // its own.
    return set;
}

// Gives item `item` of list `list` as held in this set, which may be a language's replacement
// rather than the built-in English text.
QString PrintLabelSet::label(int list, int item) const
{
    // Both indices are checked before any access, so a negative value or one past the end gives an
    // empty QString instead of reading outside the lists. For example, label(11, 21) is one past
    // NumbPrnt's last item, 20, and comes back empty.
    if (list < 0 || list >= LabelListCount || item < 0 || item >= lists[list].size())
        return {};
    // at() is reached only with both indices in range, because of the check above.
    return lists[list].at(item);
}

} // namespace printing
