// Decoding of the live records and building of the override block.
#include "link/LiveStatus.h"

#include <gtest/gtest.h>

using namespace panellink::live;

TEST(LiveStatus, StatesByPrecedence)
{
    // With 0x20 set, 0x04 gives exit timing and 0x08 gives stay; 0x10 alone is also exit timing,
    // and 0xC3 carries none of these bits.
    EXPECT_EQ(areaState(0x24), AreaState::ExitTiming); // exit timing wins over armed
    EXPECT_EQ(areaState(0x28), AreaState::Stay);
    EXPECT_EQ(areaState(0x20), AreaState::Armed);
    EXPECT_EQ(areaState(0x10), AreaState::ExitTiming);
    EXPECT_EQ(areaState(0xC3), AreaState::Disarmed); // bits not shown
    // 0x02 reads as on, adding 0x04 makes it an alarm, 0x0C is entry timing, and 0x80 outranks the
    // on bit in 0x82; the tamper byte follows its own order of 0x08, 0x02 and 0x04.
    EXPECT_EQ(zoneInput(0x0C), ZoneInput::EntryTiming);
    EXPECT_EQ(zoneInput(0x82), ZoneInput::Bypassed);
    EXPECT_EQ(zoneInput(0x06), ZoneInput::Alarm);
    EXPECT_EQ(zoneInput(0x02), ZoneInput::On);
    EXPECT_EQ(zoneInput(0x71), ZoneInput::Off);
    EXPECT_EQ(zoneTamper(0x06), ZoneTamper::On);
    EXPECT_EQ(zoneTamper(0x0E), ZoneTamper::Alarm);
    EXPECT_EQ(zoneTamper(0x04), ZoneTamper::Fault);
    EXPECT_EQ(zoneTamper(0xF1), ZoneTamper::Off);

    // Zone z is bit (z-1)%8 of byte 11 + (z-1)/8: zone 1 is bit 0 of byte 11, and zone 64 is bit 7
    // of byte 18.
    panellink::MiscStatusRecord m{};
    m[11] = 0x01;
    m[18] = 0x80;
    EXPECT_TRUE(zoneBypassed(m, 1));
    EXPECT_TRUE(zoneBypassed(m, 64));
    EXPECT_FALSE(zoneBypassed(m, 2));
}

TEST(LiveStatus, VoltagePicture)
{
    // The raw value is divided by 12 and shown with two decimals: 162 gives 13.50 and 1 gives .08.
    // Below one volt there is no leading zero.
    EXPECT_EQ(formatVoltage(162), QString("13.50"));
    EXPECT_EQ(formatVoltage(0), QString(".00"));
    EXPECT_EQ(formatVoltage(6), QString(".50"));
    EXPECT_EQ(formatVoltage(255), QString("21.25"));
    EXPECT_EQ(formatVoltage(1), QString(".08"));
}

namespace {
constexpr std::array<int, OutputCount> NoOutputs{NoSection, NoSection, NoSection, NoSection,
                                                 NoSection, NoSection, NoSection, NoSection};
const AreaOverrideTexts texts{"Area %c Disarmed by PC", "Area %c Armed by PC", "Area %c in Stay by PC",
                              "Output %d turned ON at PC", "Output %d turned OFF at PC"};
}

TEST(LiveStatus, AreaOverrideBlockAndLines)
{
    const AreaOverrideRights all{true, true, true};
    OverrideRequest r = buildAreaOverride({AreaDisarm, NoSection, AreaStay, NoSection},
                                          {NoSection, NoSection, SectionOn, NoSection, NoSection, NoSection,
                                           NoSection, SectionOff},
                                          all, texts);
    // Byte 0 is 0xA0 plus the disarm areas (A is 0x01). Byte 2 is 0x40 plus the stay areas (C is
    // 0x04). Bytes 3 and 4 hold outputs turned on and off, so output 3 is 0x04 and output 8 is
    // 0x80.
    EXPECT_EQ(r.block[0], 0xA1);
    EXPECT_EQ(r.block[1], 0x00);
    EXPECT_EQ(r.block[2], 0x44);
    EXPECT_EQ(r.block[3], 0x04);
    EXPECT_EQ(r.block[4], 0x80);
    for (int i = 5; i < 21; ++i)
        EXPECT_EQ(r.block[i], 0) << i;
    EXPECT_EQ(r.logLines, (QStringList{"Area A Disarmed by PC", "Area C in Stay by PC", "Output 3 turned ON at PC",
                                       "Output 8 turned OFF at PC"}));

    // Selections without their right are left out; the block still goes out.
    const AreaOverrideRights disarmOnly{false, true, false};
    std::array<int, OutputCount> output1On = NoOutputs;
    output1On[0] = SectionOn;
    r = buildAreaOverride({NoSection, AreaArm, NoSection, AreaDisarm}, output1On, disarmOnly, texts);
    // 0xA8 is 0xA0 plus area D's bit 0x08. Area B's arm and output 1's on are dropped, so bytes 1
    // and 3 stay zero.
    EXPECT_EQ(r.block[0], 0xA8);
    EXPECT_EQ(r.block[1], 0);
    EXPECT_EQ(r.block[3], 0);
    EXPECT_EQ(r.logLines, QStringList{"Area D Disarmed by PC"});

    // A translated template carrying a format directive is only text.
    AreaOverrideTexts odd = texts;
    // %s and %n come out empty, %c becomes the area letter, and the trailing lone % vanishes,
    // which gives two spaces, A and a space.
    odd.armed = "%s %n %c %";
    r = buildAreaOverride({AreaArm, NoSection, NoSection, NoSection}, NoOutputs, all, odd);
    EXPECT_EQ(r.block[1], 0x11);
    EXPECT_EQ(r.logLines, QStringList{"  A "});
}

TEST(LiveStatus, ZoneOverrideBlockAndLines)
{
    // The bypass of zone 9 lands in byte 6 as 0x01, and the restore of zone 64 lands in byte 20 as
    // 0x80.
    std::array<int, ZoneCount> zones;
    zones.fill(NoSection);
    zones[8] = SectionOn;
    zones[63] = SectionOff;
    OverrideRequest r = buildZoneOverride(zones, true, "Zone %d Bypassed by PC", "Zone %d Bypass Restored by PC");
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(r.block[i], i == 6 ? 0x01 : i == 20 ? 0x80 : 0) << i;
    EXPECT_EQ(r.logLines, (QStringList{"Zone 9 Bypassed by PC", "Zone 64 Bypass Restored by PC"}));
    // When the second argument is false, the same selections give an all-zero block and no lines.
    r = buildZoneOverride(zones, false, "a", "b");
    EXPECT_EQ(r.block, panellink::OverrideBlockRecord{});
    EXPECT_TRUE(r.logLines.isEmpty());
}

TEST(LiveStatus, KeyRingLines)
{
    const QStringList kbd = builtInKbdList();
    ASSERT_EQ(kbd.size(), 65);
    panellink::KeyRingRecord ring{};
    // Byte 0 is the ring index. The code and the count of entry i sit at 1+i and 17+i, and the
    // lines start at that index and wrap, so they run 15, 0, 1 and so on.
    ring[0] = 15;
    ring[1 + 15] = 13;
    ring[17 + 15] = 3;
    ring[1 + 0] = 99; // a code the list has no row for
    ring[17 + 0] = 8;
    QStringList lines = keyRingLines(ring, kbd);
    // Each line is the count, 13 spaces, then the key's name, or the bare code when the list has
    // no row for it. Entry 1, with both bytes zero, gives an empty line.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], "3" + QString(13, ' ') + "Arm");
    EXPECT_EQ(lines[1], "8" + QString(13, ' ') + "99");
    EXPECT_EQ(lines[2], QString());
    // A ring index beyond the ring is taken modulo 16.
    ring[0] = 0xFF;
    lines = keyRingLines(ring, kbd);
    EXPECT_EQ(lines[0], "3" + QString(13, ' ') + "Arm");
    // A list shortened by a language file still names every code.
    EXPECT_EQ(keyName(kbd.mid(0, 10), 13), "13");
}

TEST(LiveStatus, KeypadStatusTexts)
{
    panellink::KeypadStatusRecord k{};
    k[0] = 2;
    k[3] = 0x0D;
    k[4] = 0xAB;
    k[19] = 0x0F;
    k[20] = 7;
    k[38] = 0x01;
    k[39] = 0x80;
    // Value reads bytes 40 and 41 low byte first, so 0x34 and 0x12 give 0x1234, which is 4660.
    k[40] = 0x34;
    k[41] = 0x12;
    const KeypadStatusTexts t = keypadStatusTexts(k, builtInKbdList());
    EXPECT_EQ(t.keypad, "Keypad 2");
    EXPECT_EQ(t.flags, "Flags: Alive Walking Input Done");
    // Bytes 4 to 19 are printed as 32 hex digits in order.
    EXPECT_EQ(t.buffer, "Buffer = AB" + QString(28, '0') + "0F");
    EXPECT_EQ(t.pointer, "Pointer = 7");
    EXPECT_EQ(t.value, "Value = 4660");
    // The 16 bits run from bit 0 of byte 38 up to bit 7 of byte 39.
    EXPECT_EQ(t.bits, "Bits = 1" + QString(" 0").repeated(14) + " 1");
    // No list at all: the words show as their row numbers.
    EXPECT_EQ(keypadStatusTexts(k, {}).pointer, "62 = 7");
}
