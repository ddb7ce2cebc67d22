/*
 * Turns the panel's live status, input, tamper, key-ring and keypad records into states and
 * display texts, and builds override blocks from the operator's selections. The override builders
 * set bits in one 21-byte block and add a log line for each selection the rights allow. Key names
 * come from a list of rows indexed by key code, which the keypad display also uses as its words.
 */
#include "link/LiveStatus.h"

#include "events/EventTexts.h"

namespace panellink::live {

namespace {

constexpr int MiscAreaBytes = 1;
constexpr int MiscTimeZones = 5;
constexpr int MiscBypass = 11;
constexpr int BlockDisarm = 0;
constexpr int BlockArm = 1;
constexpr int BlockStay = 2;
constexpr int BlockOutputsOn = 3;
constexpr int BlockOutputsOff = 4;
constexpr int BlockBypass = 5;
constexpr int BlockRestore = 13;
// These high bits are added to a command byte only when at least one area takes that command; the
// area bits are 0-3.
constexpr std::uint8_t DisarmMarks = 0xA0; // bits 5 and 7
constexpr std::uint8_t ArmMark = 0x10;
constexpr std::uint8_t StayMark = 0x40;

// Substitutes the area letter or number into a template; the template is
// text, never a format.
QString withArea(const QString& text, char letter)
{
    events::EventRow row;
    row.area = letter;
    return events::expandTemplate(text, row);
}

QString withNumber(const QString& text, int number)
{
    events::EventRow row;
    row.d = static_cast<std::uint32_t>(number);
    return events::expandTemplate(text, row);
}

void setBit(OverrideBlockRecord& block, int firstByte, int index)
{
    // Bit `index` counted across consecutive bytes from firstByte; zone 10 (index 9) lands in byte
    // firstByte + 1, bit 1.
    block[firstByte + index / 8] |= static_cast<std::uint8_t>(1u << (index % 8));
}

} // namespace

AreaState areaState(std::uint8_t b)
{
    if (bitOf(b, 2) || bitOf(b, 4))
        return AreaState::ExitTiming;
    if (bitOf(b, 3))
        return AreaState::Stay;
    if (bitOf(b, 5))
        return AreaState::Armed;
    return AreaState::Disarmed;
}

AreaState areaState(const MiscStatusRecord& m, int area) { return areaState(m[MiscAreaBytes + area]); }

bool outputOn(const MiscStatusRecord& m, int output) { return bitOf(m[0], output - 1); }

bool timeZoneActive(const MiscStatusRecord& m, int tz) { return bitOf(m[MiscTimeZones], tz - 1); }

bool zoneBypassed(const MiscStatusRecord& m, int zone)
{
    // Bypass bits start at byte 11, eight zones per byte; zone 9 is byte 12, bit 0.
    return bitOf(m[MiscBypass + (zone - 1) / 8], (zone - 1) % 8);
}

QString formatVoltage(std::uint8_t twelfths)
{
    // Hundredths, rounded half up as the picture rounds.
    const int hundredths = (twelfths * 100 * 2 + 12) / 24;
    const int whole = hundredths / 100;
    return (whole ? QString::number(whole) : QString()) + QString::asprintf(".%02d", hundredths % 100);
}

ZoneInput zoneInput(std::uint8_t b)
{
    if (bitOf(b, 3))
        return ZoneInput::EntryTiming;
    if (bitOf(b, 2))
        return ZoneInput::Alarm;
    if (bitOf(b, 7))
        return ZoneInput::Bypassed;
    if (bitOf(b, 1))
        return ZoneInput::On;
    return ZoneInput::Off;
}

ZoneTamper zoneTamper(std::uint8_t b)
{
    if (bitOf(b, 3))
        return ZoneTamper::Alarm;
    if (bitOf(b, 1))
        return ZoneTamper::On;
    if (bitOf(b, 2))
        return ZoneTamper::Fault;
    return ZoneTamper::Off;
}

OverrideRequest buildAreaOverride(const std::array<int, AreaCount>& areas, const std::array<int, OutputCount>& outputs,
                                  const AreaOverrideRights& rights, const AreaOverrideTexts& texts)
{
    OverrideRequest r;
    bool disarmed = false, armed = false, stay = false;
    for (int a = 0; a < AreaCount; ++a) {
        const char letter = static_cast<char>('A' + a);
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << a);
        if (areas[a] == AreaDisarm && rights.allowDisarm) {
            r.block[BlockDisarm] |= bit;
            r.logLines << withArea(texts.disarmed, letter);
            disarmed = true;
        } else if (areas[a] == AreaArm && rights.allowArm) {
            r.block[BlockArm] |= bit;
            r.logLines << withArea(texts.armed, letter);
            armed = true;
        } else if (areas[a] == AreaStay && rights.allowArm) {
            r.block[BlockStay] |= bit;
            r.logLines << withArea(texts.stay, letter);
            stay = true;
        }
    }
    if (disarmed)
        r.block[BlockDisarm] |= DisarmMarks;
    if (armed)
        r.block[BlockArm] |= ArmMark;
    if (stay)
        r.block[BlockStay] |= StayMark;
    if (rights.overrideOutputs) {
        // All eight outputs fit in one byte, so the on bits stay in block byte 3 and the off bits
        // in byte 4.
        for (int o = 0; o < OutputCount; ++o) {
            if (outputs[o] == SectionOn) {
                setBit(r.block, BlockOutputsOn, o);
                r.logLines << withNumber(texts.outputOn, o + 1);
            } else if (outputs[o] == SectionOff) {
                setBit(r.block, BlockOutputsOff, o);
                r.logLines << withNumber(texts.outputOff, o + 1);
            }
        }
    }
    return r;
}

OverrideRequest buildZoneOverride(const std::array<int, ZoneCount>& zones, bool overrideBypass,
                                  const QString& bypassedText, const QString& restoredText)
{
    OverrideRequest r;
    if (!overrideBypass)
        return r;
    // Bypass bits fill bytes 5-12 and restore bits bytes 13-20, the end of the 21-byte block.
    for (int z = 0; z < ZoneCount; ++z) {
        if (zones[z] == SectionOn) {
            setBit(r.block, BlockBypass, z);
            r.logLines << withNumber(bypassedText, z + 1);
        } else if (zones[z] == SectionOff) {
            setBit(r.block, BlockRestore, z);
            r.logLines << withNumber(restoredText, z + 1);
        }
    }
    return r;
}

QString keyName(const QStringList& kbdList, int code)
{
    if (code < 0 || code >= kbdList.size())
        return QString::number(code);
    return kbdList[code];
}

QStringList keyRingLines(const KeyRingRecord& ring, const QStringList& kbdList)
{
    constexpr int CodeBytes = 1;
    constexpr int KeypadBytes = 17;
    QStringList lines;
    for (int line = 0; line < KeyRingLines; ++line) {
        const int e = (ring[0] + line) % KeyRingLines;
        const int keypad = ring[KeypadBytes + e];
        if (keypad == 0)
            lines << QString();
        else
            lines << QString::number(keypad) + QString(13, QLatin1Char(' ')) + keyName(kbdList, ring[CodeBytes + e]);
    }
    return lines;
}

KeypadStatusTexts keypadStatusTexts(const KeypadStatusRecord& k, const QStringList& kbd)
{
    KeypadStatusTexts t;
    t.keypad = keyName(kbd, WordKeypad) + QLatin1Char(' ') + QString::number(k[0]);
    t.flags = keyName(kbd, WordFlags);
    const std::pair<int, int> flags[] = {{0, WordAlive}, {2, WordWalking}, {3, WordInputDone}};
    for (const auto& [bit, word] : flags)
        if (bitOf(k[3], bit))
            t.flags += QLatin1Char(' ') + keyName(kbd, word);
    t.buffer = keyName(kbd, WordBuffer) + QStringLiteral(" = ");
    for (int i = 4; i < 20; ++i)
        t.buffer += QString::asprintf("%02X", k[i]);
    t.pointer = keyName(kbd, WordPointer) + QStringLiteral(" = ") + QString::number(k[20]);
    // Bytes 40 and 41 form a little-endian value.
    t.value = keyName(kbd, WordValue) + QStringLiteral(" = ") + QString::number(k[40] | (k[41] << 8));
    t.bits = keyName(kbd, WordBits) + QStringLiteral(" =");
    // Byte 39 first, then byte 38, each from bit 7 down, so the 16 bits read as one number with
    // byte 39 high.
    for (int byte : {39, 38})
        for (int bit = 7; bit >= 0; --bit)
            t.bits += bitOf(k[byte], bit) ? QStringLiteral(" 1") : QStringLiteral(" 0");
    return t;
}

QStringList builtInKbdList()
{
    // Rows are indexed by key code: digits 0-9, named keys 10-23, numbered codes 24-30, then more
    // keys and the Ctrl rows up to 55, and the status words from 56 (WordKeypad) to 64, 65 rows in
    // all.
    QStringList l;
    for (int i = 0; i <= 9; ++i)
        l << QString::number(i);
    l << "Control" << "Mem" << "Panic" << "Arm" << "Monitor/Stay" << "Exclude" << "Program" << "Enter" << "A" << "B"
      << "Chime" << "Down" << "Up" << "Bypass";
    for (int i = 24; i <= 30; ++i)
        l << QString::number(i);
    l << "Delay Panic" << "Combo 1" << "Fire" << "Medical" << "Tamp On" << "Tamp Off";
    for (int i = 0; i <= 9; ++i)
        l << QStringLiteral("Ctrl %1").arg(i);
    l << "Ctrl Prg" << "Ctrl Ent" << "Ctrl Arm" << "Ctrl A" << "Ctrl B" << "Ctrl Up" << "Ctrl Dn" << "Ctrl Lf"
      << "Ctrl Rt" << "Keypad" << "Flags:" << "Alive" << "Walking" << "Input Done" << "Buffer" << "Pointer"
      << "Value" << "Bits";
    return l;
}

} // namespace panellink::live
