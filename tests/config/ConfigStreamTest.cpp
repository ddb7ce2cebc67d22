/*
 * Tests the binary configuration header and the full configuration stream built from all sections.
 * sampleHeader gives every header field a distinct value, and headerBytes serialises a header
 * through a StreamWriter. Together they let tests check byte offsets, round trips for each
 * signature revision, the compact 1A layout, and the refusal of short input. The stream tests act
 * on global section objects such as Users, so each one starts with InitialiseAllSections. They
 * check that a damaged or unknown-version load changes nothing and that dumps hide the site code
 * and user codes.
 */
#include "config/files/ConfigHeader.h"
#include "config/files/ConfigStream.h"
#include "config/model/SectionRegistry.h"
#include "config/model/StreamIo.h"

#include <gtest/gtest.h>

using namespace files;

namespace {

// Marker bytes at both ends of reserved716, and two set bytes inside storedClock, make a misplaced
// or shortened array show up as a wrong byte at a known offset.
ConfigHeader sampleHeader()
{
    ConfigHeader h;
    h.blockCrc = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
    h.reserved4 = {1, 2, 3, 4};
    h.panelVersion = 210.0f;
    h.dataVersion = 0x1C;
    h.siteCode = fileBytesFromText("1234");
    h.reserved716[0] = 0xAB;
    h.reserved716[715] = 0xCD;
    h.panelFormatFlags = 1;
    h.storedClock[7] = 1;
    h.storedClock[13] = 0x80;
    h.location = "Shop";
    h.phone = "555 1234";
    h.areaLetters = "ABCD";
    h.keypadName = "      TUVEN 64";
    h.account = "ACC9";
    h.namesFromAccount = true;
    return h;
}

QByteArray headerBytes(const ConfigHeader& h, std::uint16_t version)
{
    config::StreamWriter out;
    writeConfigHeader(out, h, version);
    return out.toByteArray();
}

} // namespace

TEST(ConfigHeader, CurrentFormLayout)
{
    // Offsets traced from the writer: six 16-bit CRCs fill bytes 0..11, reserved4 12..15, the
    // float 16..19, the data version 20, the signature 21..24, the site code 25..32, reserved716
    // 33..748, the format flag 749, and storedClock from 750.
    const QByteArray b = headerBytes(sampleHeader(), ConfigVersion1C);
    EXPECT_EQ(b.mid(0, 4), QByteArray("\x11\x11\x22\x22", 4));
    EXPECT_EQ(b.mid(12, 4), QByteArray("\x01\x02\x03\x04", 4));
    float v = 0;
    std::memcpy(&v, b.constData() + 16, 4);
    EXPECT_EQ(v, 210.0f);
    EXPECT_EQ(quint8(b[20]), 0x1C);
    EXPECT_EQ(b.mid(21, 4), QByteArray("QMX\x02"));
    EXPECT_EQ(b.mid(25, 8), QByteArray("\x01\x02\x03\x04\xFF\xFF\xFF\xFF"));
    EXPECT_EQ(quint8(b[33]), 0xAB);
    EXPECT_EQ(quint8(b[748]), 0xCD);
    EXPECT_EQ(quint8(b[749]), 1);
    EXPECT_EQ(quint8(b[750 + 13]), 0x80);
    // The trailing 43 bytes are five NUL-terminated strings of 5, 9, 5, 15 and 5 bytes, followed
    // by namesFromAccount as a four-byte value 1.
    EXPECT_EQ(b.mid(764), QByteArray("Shop\0" "555 1234\0" "ABCD\0" "      TUVEN 64\0" "ACC9\0" "\x01\0\0\0", 43));
}

TEST(ConfigHeader, EveryRevisionReadsBack)
{
    struct Case {
        Signature signature;
        bool carriesAccount;
    };
    // Only the current signature carries account and namesFromAccount; the revision-1 and empty
    // signatures read those fields back as empty and false.
    const Case cases[] = {{CurrentSignature, true}, {{'Q', 'M', 'X', 1}, false}, {{}, false}};
    for (const Case& c : cases) {
        ConfigHeader written = sampleHeader();
        written.signature = c.signature;
        const QByteArray b = headerBytes(written, ConfigVersion1C);
        config::StreamReader in(b);
        ConfigHeader read;
        ASSERT_TRUE(readConfigHeader(in, read, ConfigVersion1C));
        // atEnd confirms that the reader consumed exactly the bytes the writer produced for that
        // revision.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(read.signature, c.signature);
        EXPECT_EQ(read.siteCode, written.siteCode);
        EXPECT_EQ(read.reserved716, written.reserved716);
        EXPECT_EQ(read.storedClock, written.storedClock);
        EXPECT_EQ(read.keypadName, written.keypadName);
        EXPECT_EQ(read.account, c.carriesAccount ? QByteArray("ACC9") : QByteArray());
        EXPECT_EQ(read.namesFromAccount, c.carriesAccount);
    }
    // 764 bytes up to the strings, plus the 43 bytes traced above.
    EXPECT_EQ(headerBytes(sampleHeader(), ConfigVersion1C).size(), 764 + 43);
    // Without the signature the site code follows the data version directly.
    ConfigHeader unsigned_ = sampleHeader();
    unsigned_.signature = {};
    // Without a signature the four signature bytes are not written, so offset 21 holds the start
    // of the site code instead.
    EXPECT_EQ(headerBytes(unsigned_, ConfigVersion1C).mid(21, 4), QByteArray("\x01\x02\x03\x04"));
}

TEST(ConfigHeader, CompactFormOf1A)
{
    // The 1A form writes only the 12 CRC bytes, the 8-byte site code and the first two strings:
    // 12+8+5+9 gives 34.
    const QByteArray b = headerBytes(sampleHeader(), ConfigVersion1A);
    EXPECT_EQ(b.size(), 12 + 8 + 5 + 9);
    EXPECT_EQ(b.mid(12, 8), QByteArray("\x01\x02\x03\x04\xFF\xFF\xFF\xFF"));
    EXPECT_EQ(b.mid(20), QByteArray("Shop\0" "555 1234\0", 14));
}

TEST(ConfigHeader, ShortOrUnterminatedHeaderIsRefusedAndLeavesTheTarget)
{
    const QByteArray full = headerBytes(sampleHeader(), ConfigVersion1C);
    // A 70000-byte run with no NUL where the strings begin, so the string read has to stop at the
    // end of the input instead of finding a terminator.
    QByteArray noNul = full.left(764) + QByteArray(70000, 'x');
    // The inputs are cut one byte short, cut inside the fixed part, empty, or unterminated. A
    // failed read must not have written any field of target.
    for (const QByteArray& bad : {full.left(full.size() - 1), full.left(30), QByteArray(), noNul}) {
        config::StreamReader in(bad);
        ConfigHeader target;
        target.location = "kept";
        EXPECT_FALSE(readConfigHeader(in, target, ConfigVersion1C));
        EXPECT_EQ(target.location, QByteArray("kept"));
    }
}

TEST(ConfigStream, DamagedStreamChangesNoSection)
{
    InitialiseAllSections(true);
    // The stream holds Carol while the live section holds Dave, so it is visible whether a load
    // wrote the sections.
    Users.RecordAt(3)->name() = "Carol";
    const QByteArray good = encodeConfigStream(sampleHeader(), ConfigVersion1C, false);
    Users.RecordAt(3)->name() = "Dave";

    ConfigHeader h;
    // Damage from removing the last 2000 bytes must be detected before any section or header field
    // is touched.
    EXPECT_EQ(loadConfigStream(good.left(good.size() - 2000), ConfigVersion1C, h), StreamLoad::Damaged);
    EXPECT_EQ(Users.RecordAt(3)->name().str(), "Dave");
    EXPECT_TRUE(h.location.isEmpty());
    // A version the loader does not know is reported as UnknownVersion, not as damage.
    EXPECT_EQ(loadConfigStream(good, 0x1B05, h), StreamLoad::UnknownVersion);

    ASSERT_EQ(loadConfigStream(good, ConfigVersion1C, h), StreamLoad::Ok);
    EXPECT_EQ(Users.RecordAt(3)->name().str(), "Carol");
    EXPECT_EQ(h.location, QByteArray("Shop"));
    EXPECT_TRUE(AllSectionsUnchanged());
}

TEST(ConfigStream, DumpsHideSiteCodeAndUserCodes)
{
    InitialiseAllSections(true);
    Users.RecordAt(0)->accessCode() = "246810";
    Users.RecordAt(UserSection::InstallerIndex)->accessCode() = "975313";
    for (std::uint16_t version : {ConfigVersion1A, ConfigVersion1C}) {
        const QByteArray stream = encodeConfigStream(sampleHeader(), version, false);
        // The dump filter works on the plain container, so the bytes a dump file would receive are
        // built here with the four-byte password PASS.
        const QByteArray plain = buildPlainContainer("PASS", stream, version);
        const QByteArray masked = configContainerDumpFilter()(plain);
        // Masking replaces bytes in place and keeps the size, so offsets within the dump still
        // line up.
        EXPECT_EQ(masked.size(), plain.size());
        for (const char* secret : {"246810", "975313"})
            EXPECT_FALSE(masked.contains(secret)) << secret << " " << version;
        // The plain container starts with 2 version bytes, a 4-byte password length and the 4-byte
        // password, 10 bytes in all. The site code sits at header offset 12 in 1A and 25 in 1C,
        // giving 22 and 35.
        const qsizetype siteAt = 10 + (version == ConfigVersion1A ? 12 : 25);
        EXPECT_EQ(masked.mid(siteAt, 8), QByteArray(8, '*'));
        EXPECT_TRUE(masked.contains("Shop"));
    }
    // A store entry is masked by its own function, checked here for the installer's code.
    const QByteArray entry = encodeStoreEntry(sampleHeader(), false);
    EXPECT_FALSE(maskStoreEntrySecrets(entry).contains("975313"));
}
