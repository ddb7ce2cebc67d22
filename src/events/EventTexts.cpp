/*
 * Supplies the built-in event templates and turns decoded events into text. The third list is the
 * master table; the first and second lists are assembled from runs of its rows plus a few rows of
 * their own. The older live-view list is the numbered unknown text except for three rows.
 * chooseEventList and firmwareFromCaption pick which list a panel's events use, and rowOf gives
 * the row numbers other commands log. templateRow and expandTemplate fill a template's %c, %d and
 * %e from an event row.
 */
#include "events/EventTexts.h"

#include "platform/MessageTexts.h"

#include <QLocale>

namespace events {

namespace {

constexpr int EListRows = 152;
constexpr char Percent = '%';

// The third list, row by row; the first two are cut from it.
const char* const EList3Rows[] = {
    /*   0 */ "Invalid Event P = %d  A = %c!",
    /*   1 */ "Zone %d in Area %c Activated",
    /*   2 */ "24 Hour Zone %d Activated",
    /*   3 */ "Zone %d in Area %c Bypassed",
    /*   4 */ "24 Hour Zone %d Bypassed",
    /*   5 */ "Zone %d Tamper Activated",
    /*   6 */ "Radio Device %d Supervise Failure",
    /*   7 */ "Radio Device %d Battery Low",
    /*   8 */ "Pendant %d Battery Low",
    /*   9 */ "Pendant %d Panic Pressed",
    /*  10 */ "Duress Code Entered at Keypad %d",
    /*  11 */ "Panic Alarm Activated at Keypad %d",
    /*  12 */ "Fire Alarm Activated at Keypad %d",
    /*  13 */ "Medical Alarm Activated at Keypad %d",
    /*  14 */ "Panel/Keyswitch Tamper Activated",
    /*  15 */ "Keypad %d Tamper Activated",
    /*  16 */ "Low Battery",
    /*  17 */ "Mains Power has Failed",
    /*  18 */ "Phone Line Failed",
    /*  19 */ "Zone %d Activation Timer Expired",
    /*  20 */ "Fuse Failure",
    /*  21 */ "Zone %d Soak test active",
    /*  22 */ "System Status",
    /*  23 */ "VQ64X %d Mains Power has Failed",
    /*  24 */ "Radio Interference Detected",
    /*  25 */ "Zone %d Near Alarm On",
    /*  26 */ "Zone %d Verify Alarm On",
    /*  27 */ "VQ64X %d Board Failure",
    /*  28 */ "VQ64X %d Battery Low",
    /*  29 */ "VQ64X %d System Tamper",
    /*  30 */ "Area %c Armed by User %d",
    /*  31 */ "Area %c Armed at Keyswitch %d",
    /*  32 */ "Area %c Armed by Time Zone",
    /*  33 */ "Area %c Armed with Pendant %d",
    /*  34 */ "Area %c Armed with ARM button",
    /*  35 */ "Area %c Armed Remotely",
    /*  36 */ "Area %c in Stay by User %d",
    /*  37 */ "Area %c in Stay at Keyswitch %d",
    /*  38 */ "Area %c in Stay with Pendant %d",
    /*  39 */ "Area %c in Stay with MON / STAY Button",
    /*  40 */ "Area %c in Stay Remotely",
    /*  41 */ "Area %c Disarmed by Special User %d",
    /*  42 */ "Area %c Disarmed by User %d",
    /*  43 */ "Area %c Disarmed at Keyswitch %d",
    /*  44 */ "Area %c Disarmed by Time Zone",
    /*  45 */ "Area %c Disarmed with Pendant %d",
    /*  46 */ "Area %c Disarmed with ARM button",
    /*  47 */ "Area %c Disarmed Remotely",
    /*  48 */ "Area %c out of Stay by User %d",
    /*  49 */ "Area %c out of Stay at Keyswitch %d",
    /*  50 */ "Area %c out of Stay with Pendant %d",
    /*  51 */ "Area %c out of Stay with MON / STAY Button",
    /*  52 */ "Area %c out of Stay Remotely",
    /*  53 */ "Dialler Test Message Sent",
    /*  54 */ "Mains Power Failure Message to Dialler",
    /*  55 */ "VQ64X %d Mains Power Failure Message to Dialler",
    /*  56 */ "Zone %d in Area %c Restored",
    /*  57 */ "24 Hour Zone %d Restored",
    /*  58 */ "Zone %d in Area %c No Longer Bypassed",
    /*  59 */ "24 Hour Zone %d No Longer Bypassed",
    /*  60 */ "Zone %d Tamper Reset",
    /*  61 */ "Radio Device %d Supervise Time Reset",
    /*  62 */ "Radio Device %d Battery OK",
    /*  63 */ "Pendant %d Battery OK",
    /*  64 */ "Pendant %d Panic Cleared",
    /*  65 */ "Duress Alarm Cleared",
    /*  66 */ "Panic Cleared at Keypad %d",
    /*  67 */ "Fire Alarm Cleared at Keypad %d",
    /*  68 */ "Medical Alarm Cleared at Keypad %d",
    /*  69 */ "Panel/Keyswitch Tamper Cleared",
    /*  70 */ "Keypad %d Tamper Cleared",
    /*  71 */ "Battery now OK",
    /*  72 */ "Mains Power Restored message sent to Dialler",
    /*  73 */ "VQ64X %d Mains Power Restored message sent to Dialler",
    /*  74 */ "Phone Line Restored",
    /*  75 */ "Zone %d Activation Timer Reset",
    /*  76 */ "Fuse now OK",
    /*  77 */ "Zone %d Soak Off",
    /*  78 */ "Radio Interference Cleared",
    /*  79 */ "Zone %d Near Alarm Off",
    /*  80 */ "Zone %d Verify Alarm Off",
    /*  81 */ "VQ64X %d Board Restore",
    /*  82 */ "VQ64X %d Battery OK",
    /*  83 */ "Dialler: Number %d un-answered",
    /*  84 */ "Dialler: Scenario %d Not kissed off after 4 attempts",
    /*  85 */ "Mains Power Restored",
    /*  86 */ "VQ64X %d Mains Power Restored",
    /*  87 */ "VQ64X %d System Tamper Cleared",
    /*  88 */ "Callback Requested",
    /*  89 */ "Zone %d Walk Test",
    /*  90 */ "PC to Panel Communications Established",
    /*  91 */ "PC to Panel Communications Disconnected",
    /*  92 */ "Event Buffer Cleared from PC",
    /*  93 */ "Event Buffer Cleared at Panel",
    /*  94 */ "Panel Data Transferred to DTU",
    /*  95 */ "Panel Data Transferred from DTU",
    /*  96 */ "Output %d turned ON at PC",
    /*  97 */ "Output %d turned OFF at PC",
    /*  98 */ "Output %d turned ON via DTMF Phone",
    /*  99 */ "Output %d turned OFF via DTMF Phone",
    /* 100 */ "Output %d turned ON at a Keypad",
    /* 101 */ "Output %d turned OFF at a Keypad",
    /* 102 */ "Walk Test Turned ON",
    /* 103 */ "Walk Test Turned OFF",
    /* 104 */ "Radio Channel %d Learning",
    /* 105 */ "Pendant %d Learning",
    /* 106 */ "Entire Panel Defaulted",
    /* 107 */ "Basic Parameters Defaulted",
    /* 108 */ "Dialler Parameters Defaulted",
    /* 109 */ "User Codes Defaulted",
    /* 110 */ "Radio and Pendants Defaulted",
    /* 111 */ "Voice and PA Message Numbers Defaulted",
    /* 112 */ "Event Buffer Printed from Panel",
    /* 113 */ "Dialler Answered by User %d",
    /* 114 */ "User Code %e Changed by User %d",
    /* 115 */ "Phone Number %e Changed by User %d",
    /* 116 */ "Real Time Clock Changed by User %d",
    /* 117 */ "Real Time Clock Changed at the PC",
    /* 118 */ "Control Function turned OFF in Area %c by user %d",
    /* 119 */ "Control Function turned ON in Area %c by user %d",
    /* 120 */ "Receiver Failure Detected",
    /* 121 */ "Receiver Failure Cleared",
    /* 122 */ "VQ64X %d Online",
    /* 123 */ "Output %d turned ON by user %e",
    /* 124 */ "Output %d turned OFF by user %e",
    /* 125 */ "121",
    /* 126 */ "",
    /* 127 */ "",
    /* 128 */ "",
    /* 129 */ "",
    /* 130 */ " ",
};
// The static_assert ties the count to 131 rows, because the runs below index this table by fixed
// positions.
constexpr int EList3Count = sizeof(EList3Rows) / sizeof(EList3Rows[0]);
static_assert(EList3Count == 131);

// A run of rows of the third list taken over into another list.
struct Run {
    // first to last is inclusive; target row i takes source row from + (i - first).
    int first; // in the target list
    int last;
    int from;  // first source row in the third list
};

// Fills count empty rows, copies each run, then writes the own rows so they win over any run. Rows
// reached by neither stay empty. The indexes are used unchecked, so every target row must be below
// count and every source row below EList3Count.
QStringList rowsOf(std::initializer_list<Run> runs, std::initializer_list<std::pair<int, const char*>> own, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString();
    for (const Run& r : runs)
        for (int i = r.first; i <= r.last; ++i)
            out[i] = QString::fromLatin1(EList3Rows[r.from + (i - r.first)]);
    for (const auto& [row, text] : own)
        out[row] = QString::fromLatin1(text);
    return out;
}

} // namespace

QStringList builtInEList3()
{
    // A single run copies all 131 rows unchanged.
    return rowsOf({{0, EList3Count - 1, 0}}, {}, EList3Count);
}

// Rows 0-24 are source 0-24, 25-76 are source 27-78, 77-124 are source 81-128, and 125 is source
// 130, which covers all 126 rows.
QStringList builtInEList2()
{
    // Without the near- and verify-alarm rows (25, 26, 79, 80) and row 129.
    return rowsOf({{0, 24, 0}, {25, 76, 27}, {77, 124, 81}, {125, 125, 130}}, {}, 126);
}

// Rows 0-22 are source 0-22, 27-51 are 30-54, 52-68 are 56-72, 69-72 are 74-77, 77-79 are 83-85
// and 80-112 are 89-121. Rows 23-26, 73-76, 113 and 114 are own texts, so all 115 rows are filled.
QStringList builtInEList1()
{
    return rowsOf({{0, 22, 0}, {27, 51, 30}, {52, 68, 56}, {69, 72, 74}, {77, 79, 83}, {80, 112, 89}},
                  {{23, "Radio Interference"}, {24, "25"}, {25, "26"}, {26, "27"}, {73, "Interference Off"},
                   {74, "74"}, {75, "75"}, {76, "76"}, {113, ""}, {114, " "}},
                  115);
}

QStringList builtInEList()
{
    // Only the live views' override rows of this list are known; the rest
    // show the fixed text with their number.
    QStringList out;
    // Every row starts as the numbered unknown-event text; only rows 41, 48 and 90 get texts of
    // their own.
    for (int i = 0; i < EListRows; ++i)
        out << unknownEventText(i);
    out[41] = QStringLiteral("Area %c Armed by PC");
    out[48] = QStringLiteral("Area %c in Stay by PC");
    out[90] = QStringLiteral("Area %c Disarmed by PC");
    return out;
}

// Each list's row holds the same text as a row of the third list. List 1 row 83 is source 92 (80 +
// 3 maps to 89 + 3), and list 2 row 88 is also source 92. The clock rows 108 and 113 are both
// source 117. Any listNo but 1 or 2 takes list 3's numbers.
int rowOf(LoggedRow row, std::uint8_t listNo)
{
    const bool cleared = row == LoggedRow::EventBufferClearedFromPc;
    switch (listNo) {
    case List1:
        return cleared ? 83 : 108;
    case List2:
        return cleared ? 88 : 113;
    default:
        return cleared ? 92 : 117;
    }
}

std::uint8_t chooseEventList(const QString& dataVersionCaption, int firmwareTimes100)
{
    // Firmware is checked first, so 204 and over is list 3 whatever the data version.
    if (firmwareTimes100 >= FirmwareOfList3)
        return List3;
    // QByteArray comparison goes byte by byte: "1B", "1C" and "2" give list 2, while "10" gives
    // list 1, since '0' sorts before 'B'.
    return dataVersionCaption.toLatin1() < QByteArrayLiteral("1B") ? List1 : List2;
}

int firmwareFromCaption(const QString& caption)
{
    bool ok = false;
    const double v = caption.trimmed().toDouble(&ok);
    // Text that is no number, is negative, or would reach 65536 once multiplied by 100 gives 0.
    if (!ok || v < 0 || v >= 655.36)
        return 0;
    // Adding 0.5 rounds to the nearest hundredth, so a product such as 203.9999 still gives 204
    // rather than 203.
    return static_cast<int>(v * 100 + 0.5);
}

QString unknownEventText(int code)
{
    return platform::messageText(platform::own_text::UnknownEvent, {QString::number(code)});
}

QString templateRow(const QStringList& list, int row)
{
    // A negative code or one past the list's end gives the numbered unknown text instead of
    // indexing out of range.
    if (row < 0 || row >= list.size())
        return unknownEventText(row);
    return list[row];
}

// Copies every character except a % and the character after it. E.g. "Area %c Armed by User %d"
// with E = 1 and D = 5 gives "Area A Armed by User 5".
QString expandTemplate(const QString& text, const EventRow& row)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(Percent)) {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            break;
        switch (text[i].unicode()) {
        case 'c':
            // area is a char, so values from 128 on come out as their Latin-1 characters.
            out += QLatin1Char(row.area);
            break;
        case 'd':
            out += QString::number(row.d);
            break;
        case 'e':
            out += QString::number(row.e);
            break;
        default:
            break;
        }
    }
    return out;
}

QString FormatEventText(const EventRow& row, const QStringList& list)
{
    // code picks the template; e.g. code 1 with E = 2 and D = 7 in list 3 gives "Zone 7 in Area B
    // Activated".
    return expandTemplate(templateRow(list, row.code), row);
}

QString eventDateText(const EventRow& row)
{
    const QDate d = dateFromDays(row.date);
    if (!d.isValid())
        return platform::messageText(platform::own_text::InvalidDate);
    // The day is zero-padded to two digits and the year to four, and the month name comes from the
    // C locale, so it stays English: 1 January 2005 gives "01 Jan 2005".
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale::c().monthName(d.month(), QLocale::ShortFormat))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString eventTimeText(const EventRow& row)
{
    // Any negative time, InvalidTime included, shows the invalid-time message.
    if (row.time < 0)
        return platform::messageText(platform::own_text::InvalidTime);
    // E.g. 1210 seconds gives "00:20:10".
    return QStringLiteral("%1:%2:%3")
        .arg(row.time / 3600, 2, 10, QLatin1Char('0'))
        .arg(row.time / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(row.time % 60, 2, 10, QLatin1Char('0'));
}

} // namespace events
