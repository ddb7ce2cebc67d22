/*
 * Tests the container file format and its reader and writer. A plain container holds a two-byte
 * version, a four-byte little-endian password length, the password and the payload; the file is
 * that container compressed as raw DEFLATE with its bytes reversed. The helpers build and unpack
 * files with zlib directly, so the layout checks do not depend on the reader under test. Tests
 * cover password and version acceptance, damaged or oversized input, file-system errors and their
 * messages, debug dumps, and a failed write that must keep the previous file.
 */
#include "config/files/ContainerFile.h"
#include "platform/RawDeflate.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

using namespace files;

namespace {

// Written from the file layout alone: reverse the bytes, inflate them as raw
// DEFLATE, and the plain container is what is left.
QByteArray reversedBytes(QByteArray b)
{
    std::reverse(b.begin(), b.end());
    return b;
}

// A file made from a plain container the writer would never produce.
QByteArray fileOf(const QByteArray& plain)
{
    return reversedBytes(platform::rawDeflate(plain));
}

QByteArray independentPlain(const QByteArray& file)
{
    QByteArray in = reversedBytes(file);
    z_stream zs{};
    // windowBits of -15 selects raw DEFLATE with no zlib header, and the single Z_FINISH call
    // needs the whole result to fit in the 1 MiB buffer.
    EXPECT_EQ(inflateInit2(&zs, -15), Z_OK);
    QByteArray out(1 << 20, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    // total_out is the inflated size, so the unused tail of the buffer is cut off.
    out.resize(qsizetype(zs.total_out));
    inflateEnd(&zs);
    return out;
}

// Configuration acceptance: the expected password, versions from ConfigVersion1A to
// ConfigVersion1C, and whether a password mismatch is overridden.
ContainerAcceptance configFiles(const QByteArray& password = {}, bool override = false)
{
    return {password, ConfigVersion1A, ConfigVersion1C, override};
}

} // namespace

TEST(ContainerFile, FileIsReversedRawDeflateOfVersionPasswordAndPayload)
{
    TempDir dir;
    // Repeated text gives the compressor something to shrink, while the payload stays checkable
    // byte for byte.
    const QByteArray payload = QByteArray("payload\0bytes", 13).repeated(50);
    ASSERT_TRUE(WriteContainerFile(dir.file("a.C64R"), "1F2E", payload, ConfigVersion1C, {dir.path(), {}}));

    const QByteArray plain = independentPlain(dir.read("a.C64R"));
    ASSERT_GE(plain.size(), 10);
    EXPECT_EQ(quint8(plain[0]), 0x01);
    EXPECT_EQ(quint8(plain[1]), 0x1C);
    // The password length 4 appears as four little-endian bytes, the password fills bytes 6..9,
    // and the payload starts at 10.
    EXPECT_EQ(plain.mid(2, 4), QByteArray("\x04\0\0\0", 4));
    EXPECT_EQ(plain.mid(6, 4), QByteArray("1F2E"));
    EXPECT_EQ(plain.mid(10), payload);

    const auto r = ReadContainerFile(dir.file("a.C64R"), configFiles("1F2E"), {dir.path(), {}});
    EXPECT_EQ(r.status, ContainerStatus::Ok);
    EXPECT_EQ(r.version, ConfigVersion1C);
    EXPECT_EQ(r.payload, payload);
}

TEST(ContainerFile, EmptyPasswordStoresZeroLength)
{
    const QByteArray plain = buildPlainContainer({}, "xyz", ConfigVersion1A);
    // An empty password gives a length of four zero bytes, and the payload follows directly at
    // offset 6.
    EXPECT_EQ(plain, QByteArray("\x01\x1A\0\0\0\0xyz", 9));
}

TEST(ContainerFile, PasswordRules)
{
    struct Case {
        const char* stored;
        const char* expected;
        bool override;
        bool opens;
    };
    // Passwords are compared byte for byte. Override opens a mismatch, and a file stored with no
    // password opens whatever password is expected.
    const Case cases[] = {
        {"ABCD", "ABCD", false, true},
        {"ABCD", "1234", false, false},
        {"ABCD", "abcd", false, false}, // exact comparison
        {"ABCD", "", false, false},
        {"ABCD", "1234", true, true},   // "Override Event Encryption"
        {"", "1234", false, true},      // unprotected (exported) files open anywhere
    };
    for (const Case& c : cases) {
        const QByteArray file = encodeContainer(c.stored, "data", ConfigVersion1C);
        const auto r = decodeContainer(file, configFiles(c.expected, c.override), {});
        EXPECT_EQ(r.status == ContainerStatus::Ok, c.opens) << c.stored << " / " << c.expected;
        if (c.opens) {
            EXPECT_EQ(r.payload, QByteArray("data"));
        }
    }
}

TEST(ContainerFile, VersionWordRanges)
{
    const ContainerAcceptance events{{}, EventFileVersion, EventFileVersion, false};
    struct Case {
        std::uint16_t version;
        bool asConfig;
        bool asEvents;
    };
    // Configuration acceptance takes 1A through 1C, event acceptance takes only EventFileVersion,
    // and 0x1901 and 0x1C02 fall in neither.
    const Case cases[] = {
        {ConfigVersion1A, true, false}, {ConfigVersion1B, true, false}, {ConfigVersion1C, true, false},
        {EventFileVersion, false, true}, {0x1901, false, false}, {0x1C02, false, false},
    };
    for (const Case& c : cases) {
        const QByteArray file = encodeContainer({}, "p", c.version);
        EXPECT_EQ(decodeContainer(file, configFiles(), {}).status == ContainerStatus::Ok, c.asConfig) << c.version;
        EXPECT_EQ(decodeContainer(file, events, {}).status == ContainerStatus::Ok, c.asEvents) << c.version;
        // A version outside the accepted range is a refusal, not damage.
        EXPECT_NE(decodeContainer(file, configFiles(), {}).status, ContainerStatus::Damaged);
    }
}

TEST(ContainerFile, DamagedInputIsReportedAsDamaged)
{
    const QByteArray good = encodeContainer("ABCD", QByteArray(3000, 'x'), ConfigVersion1C);
    const QByteArray notReversed = reversedBytes(good);
    QByteArray flippedFirstBlock = good;
    // The file's last byte is the first byte of the DEFLATE stream. Setting bits 1 and 2 makes the
    // first block type 3, which DEFLATE reserves, so inflation fails.
    flippedFirstBlock[flippedFirstBlock.size() - 1] = char(flippedFirstBlock.back() | 0x06); // block type 3
    // A stream too short even for the version word and password length.
    const QByteArray tiny = fileOf("\x01\x1C");
    // A password length that runs past the end of the stream.
    const QByteArray shortPassword = fileOf(QByteArray("\x01\x1C\x10\0\0\0AB", 8));

    // Each half of the file, the unreversed file, the broken block, empty input, a two-byte
    // stream, and a password length of 16 with only two bytes present must all report Damaged
    // rather than Refused.
    for (const QByteArray& bad : {good.right(good.size() / 2), good.left(good.size() / 2), notReversed,
                                  flippedFirstBlock, QByteArray(), tiny, shortPassword}) {
        EXPECT_EQ(decodeContainer(bad, configFiles("ABCD"), {}).status, ContainerStatus::Damaged);
    }
}

TEST(ContainerFile, PasswordLengthOfAtLeast256IsRefused)
{
    QByteArray plain = buildPlainContainer({}, QByteArray(300, 'a'), ConfigVersion1C);
    // The length bytes become 00 01 00 00, which reads as 256 little-endian. With a 300-byte
    // payload the password does not run past the end, so the result is Refused, not Damaged.
    plain[2] = char(0x00);
    plain[3] = char(0x01); // length 256
    EXPECT_EQ(decodeContainer(fileOf(plain), configFiles(), {}).status, ContainerStatus::Refused);
}

TEST(ContainerFile, MissingFileIsAFileError)
{
    TempDir dir;
    const auto r = ReadContainerFile(dir.file("none.C64R"), configFiles(), {dir.path(), {}});
    EXPECT_EQ(r.status, ContainerStatus::FileError);
    // The error text must carry a reason the caller can show.
    EXPECT_FALSE(r.error.isEmpty());
}

// A file that cannot be used as it is says why, with its name: not "Unknown
// error" for a device, a pipe or a folder, not "Invalid File Format" for one
// that is merely too large.
TEST(ContainerFile, UnusableFilesSayWhy)
{
    TempDir dir;
    const QString fifo = dir.file("pipe.C64R");
    // A named pipe, a folder with the container's extension, a file that inflates past the cap,
    // and a file larger than MaxContainerFileSize each fail with their own reason.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder.C64R");
    // Ten megabytes of zeros deflate to a few kilobytes: inflation stops at the cap.
    dir.write("bomb.C64R", encodeContainer({}, QByteArray(10 * 1024 * 1024, '\0'), ConfigVersion1C));
    dir.write("huge.C64R", QByteArray(MaxContainerFileSize + 1, 'x'));
    const struct {
        QString file;
        const char* reason;
    } cases[] = {{"/dev/zero", "Not a regular file."},
                 {fifo, "Not a regular file."},
                 {dir.file("folder.C64R"), "Not a regular file."},
                 {dir.file("bomb.C64R"), "Its content is too large"},
                 {dir.file("huge.C64R"), "The file is too large."}};
    for (const auto& c : cases) {
        const auto r = ReadContainerFile(c.file, configFiles(), {dir.path(), {}});
        EXPECT_EQ(r.status, ContainerStatus::FileError) << c.file.toStdString();
        // Every message starts with the quoted file name in this form, followed by the reason.
        EXPECT_TRUE(r.error.startsWith("Cannot open file \"" + c.file + "\". ")) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
    }
}

TEST(ContainerFile, DebugMarkerWritesDumpsWithoutThePassword)
{
    TempDir dir;
    const ContainerEnvironment env{dir.path(), {}};
    ASSERT_TRUE(WriteContainerFile(dir.file("a.C64R"), "BEEF", "payload", ConfigVersion1C, env));
    EXPECT_FALSE(QFile::exists(dir.file("CFGO.dmp")));

    // A file named debug in the environment's folder turns on dumps of what is written (CFGO) and
    // what is read (CFGI).
    dir.write("debug", {});
    ASSERT_TRUE(WriteContainerFile(dir.file("a.C64R"), "BEEF", "payload", ConfigVersion1C, env));
    ASSERT_EQ(ReadContainerFile(dir.file("a.C64R"), configFiles("BEEF"), env).status, ContainerStatus::Ok);
    for (const char* dump : {"CFGO.dmp", "CFGI.dmp"}) {
        const QByteArray d = dir.read(dump);
        // Both dumps hold the plain container with the four password bytes replaced by asterisks.
        EXPECT_EQ(d, QByteArray("\x01\x1C\x04\0\0\0****payload", 17)) << dump;
    }
}

// A configuration file saved on a full disk (here a size limit) is reported
// and the file saved before stays whole.
TEST(ContainerFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const QString file = dir.file("site.C64R");
    ASSERT_TRUE(WriteContainerFile(file, "", "old payload", ConfigVersion1C, {dir.path(), {}}));
    const QByteArray before = dir.read("site.C64R");
    QByteArray payload(60000, '\0');
    // A xorshift sequence gives 60000 bytes that DEFLATE cannot shrink below the 1024-byte limit,
    // so the write fails.
    quint32 x = 12345;
    for (char& c : payload) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    QString error;
    {
        // The limit lasts only for this scope, so reading the file back afterwards is not affected
        // by it.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(WriteContainerFile(file, "", payload, ConfigVersion1C, {dir.path(), {}}, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    // The earlier file must match byte for byte, which shows the failed write did not truncate or
    // overwrite it in place.
    EXPECT_EQ(dir.read("site.C64R"), before);
}
