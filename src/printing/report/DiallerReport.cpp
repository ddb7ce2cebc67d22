// Report 13: the one dialler record, values at 2.8 inches.
#include "printing/report/ReportRows.h"
#include "printing/report/Reports.h"

namespace printing {

namespace {
// Every value prints at this x; labels print at 0.1 or 0.2 inches.
constexpr double ValueX = 2.8;

struct LabelByte {
    int label;
    int byte;
};

// Label and dialler-byte pairs; the rows print in this array's order, not in byte order.
constexpr LabelByte SceneRows[] = {{38, 25}, {39, 26}, {40, 27}, {41, 28}, {42, 34}, {43, 35},
                                   {44, 36}, {45, 37}, {46, 39}, {47, 31}, {48, 30}, {49, 29},
                                   {50, 32}, {65, 86}, {51, 38}, {52, 33}, {53, 40}};
// These rows print after SceneRows, and only in the extended layout.
constexpr LabelByte ExtendedSceneRows[] = {{66, 41}, {67, 42}, {68, 43}};
// Each of these values prints as two hex digits through Hex2.
constexpr LabelByte CodeRows[] = {{54, 65}, {55, 66}, {56, 67}, {57, 68}, {58, 69}, {49, 70},
                                  {59, 71}, {48, 72}, {60, 73}, {39, 74}, {61, 75}, {40, 76},
                                  {62, 77}, {41, 78}, {63, 79}, {38, 80}, {53, 81}};

// A value beyond its table prints as its number, on a line of its own.
void tableValue(OurPrin& p, std::uint8_t value, int count, int firstLabel)
{
    // With count 3 and firstLabel 8, values 0 to 2 print labels 8 to 10, while a value of 5 prints
    // "5".
    if (value < count)
        p.PrintLabelLine(firstLabel + value, ValueX);
    else
        p.PrintTextLine(Decimal(value), ValueX);
}

// One label line per set bit, or label 13 ("Never") when none is.
void listenLines(OurPrin& p, std::uint8_t bits, int bit7Label)
{
    if (bits == 0) {
        p.PrintLabelLine(13, ValueX);
        return;
    }
    // Bits 0 to 6 map to labels 14 to 20, and bit 7 takes the caller's label; for example, bits
    // 0x81 print label 14 and then bit7Label, each on its own line.
    for (int bit = 0; bit < 8; ++bit)
        if (bits & (1u << bit))
            p.PrintLabelLine(bit == 7 ? bit7Label : 14 + bit, ValueX);
}

QString daysText(const DiallerRecord& d)
{
    // One letter per day starting with Sunday, or a dot for a day not set; for example, only days
    // 1 and 5 set gives ".M...F.".
    static const char Letters[] = "SMTWTFS";
    QString text;
    for (int day = 0; day < 7; ++day)
        text += d.u8(DiallerRecord::TestDays + day) ? QChar(QLatin1Char(Letters[day])) : QChar(u'.');
    return text;
}
} // namespace

void PrintDiallerReport(const ReportSnapshot& s, OurPrin& p)
{
    ReportRows r(p);
    const DiallerRecord& d = s.dialler;
    p.StartReport(0);
    auto row = [&](int label, const QString& value, double labelX = 0.1) { r.Row(label, value, labelX, ValueX); };

    p.PrintLabel(1, 0.1);
    // Mode 0 prints label 2. Modes 1 to 3 print label 3 and then label 4 to 6 on the next line at
    // 2.9. Any higher mode prints its number.
    const std::uint8_t mode = d.u8(DiallerRecord::DialMode);
    if (mode == 0) {
        p.PrintLabelLine(2, ValueX);
    } else if (mode <= 3) {
        p.PrintLabelLine(3, ValueX);
        p.PrintLabelLine(3 + mode, 2.9);
    } else {
        p.PrintTextLine(Decimal(mode), ValueX);
    }

    // PrintLabel leaves the line open, so the value that follows prints on the same line.
    p.PrintLabel(7, 0.1);
    tableValue(p, d.u8(DiallerRecord::ModemProtocol), 3, 8);

    p.PrintLabel(11, 0.1);
    // Keypad and speaker differ only in the bit 7 label: 69 for the keypad, 21 for the speaker.
    listenLines(p, d.u8(DiallerRecord::KeypadListen), 69);
    p.PrintLabel(12, 0.1);
    listenLines(p, d.u8(DiallerRecord::SpeakerListen), 21);

    row(22, Flag(d.u8(DiallerRecord::FaxDefeat)));
    row(23, Flag(d.u8(DiallerRecord::IgnoreLineFail)));
    row(24, Flag(d.u8(DiallerRecord::Send24HourToVoice)));

    p.PrintLabelLine(36, 0.1);
    for (const LabelByte& scene : SceneRows)
        row(scene.label, Decimal(d.u8(scene.byte)), 0.2);
    if (s.extendedLayout)
        for (const LabelByte& scene : ExtendedSceneRows)
            row(scene.label, Decimal(d.u8(scene.byte)), 0.2);

    row(25, Decimal(d.u8(DiallerRecord::AutoAnswerRings)));
    // Five 16-bit values at the even offsets 44 to 52.
    for (const auto& [label, offset] : {std::pair{26, 44}, {27, 46}, {28, 48}, {29, 50}, {30, 52}})
        row(label, Decimal(d.u16(offset)));

    p.PrintLabelLine(31, 0.1);
    row(32, daysText(d), 0.2);
    row(33, ClockText(d.i32(DiallerRecord::TestTime)), 0.2);

    row(64, s.text(d.text<16>(DiallerRecord::Prefix)));
    row(34, Decimal(d.u16(DiallerRecord::MainsFailDelay)));
    row(35, Decimal(d.u16(DiallerRecord::HoldOffDelay)));

    p.PrintLabelLine(37, 0.1);
    for (const LabelByte& code : CodeRows)
        row(code.label, Hex2(d.u8(code.byte)), 0.2);
}

} // namespace printing
