// Dump files, the field listing and the trace lines written while tracing.
#include "ImageTestSupport.h"

#include "image/ImageConversion.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Same offset as in the rules test: the installer code, followed by 8-byte user entries.
constexpr int B2 = 1437;

class ImageTrace : public ImageFixture {
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        // Set after the base SetUp, which resets the whole environment; dumps go to programDir and
        // the 1B listing to currentDir.
        imageEnvironment().programDir = [this] { return programDir.path(); };
        imageEnvironment().currentDir = [this] { return currentDir.path(); };
    }
    TempDir programDir;
    TempDir currentDir;
};

} // namespace

TEST_F(ImageTrace, TracingOffWritesNothing)
{
    ReplaceCurrentPanel(0x1C);
    CurrentPanel->Pack();
    CurrentPanel->Unpack();
    EXPECT_TRUE(QDir(programDir.path()).isEmpty());
    EXPECT_TRUE(traceLines.isEmpty());
}

TEST_F(ImageTrace, PackDumpsTheImageWithCodesMaskedAndTracesTheChecksums)
{
    tracing = true;
    accessCode = {1, 2, 3, 4, 5, 6, 7, 8};
    Users.Current()[100].accessCode() = std::string("736154");
    Users.Current()[30].accessCode() = std::string("4711");
    Users.Current()[31].setU8(UserRecord::UserType, 1);
    Users.Current()[31].fill(UserRecord::PendantCode, 6, 0x77);
    // Five blocks, so each checksum line lists five values.
    BlockCount = 5;
    ReplaceCurrentPanel(0x1B)->Pack();

    const QByteArray dump = programDir.read("Pack.dmp");
    // The dump holds the whole 1B image, 2806 bytes.
    ASSERT_EQ(dump.size(), 2806);
    const QByteArray masked(6, char(ImageConversion::DumpMaskByte));
    // The dump masks the access code at 681 and the installer and keypad users' codes, but not a
    // type 1 user's radio code.
    EXPECT_EQ(dump.mid(681, 8), QByteArray(8, char(ImageConversion::DumpMaskByte))) << "access code";
    EXPECT_EQ(dump.mid(B2, 6), masked) << "installer code";
    EXPECT_EQ(dump.mid(B2 + 6 + 8 * 30 + 2, 6), masked) << "keypad user code";
    EXPECT_EQ(dump.mid(B2 + 6 + 8 * 31 + 2, 6), QByteArray(6, char(0x77))) << "a radio code is no secret";
    EXPECT_EQ(dump.mid(0, 681), QByteArray(reinterpret_cast<const char*>(CurrentPanel->panelImage), 681));
    // User record 100 supplies the installer code, so its first digit 7 sits unmasked at B2 in the
    // image.
    EXPECT_EQ(CurrentPanel->panelImage[B2], 7) << "the image itself is not masked";

    QString qmx = "  QMX   :";
    for (int i = 0; i < 5; ++i)
        qmx += QString::asprintf(" [%04X]", PcBlockCrc[i]);
    // QMX lists PcBlockCrc, Panel the environment's values, here 0x1100 + block.
    EXPECT_EQ(traceLines, (QStringList{qmx, "  Panel : [1100] [1101] [1102] [1103] [1104]", "Now Packed"}));
}

TEST_F(ImageTrace, PackTraceOf1CMasksTheSixthBlocksCodeBytes)
{
    tracing = true;
    // What the link compares a sixth block with: the first two access-code bytes.
    imageEnvironment().panelBlockCrc = [](int block) {
        // Blocks 0 to 4 report as before and the sixth reports 0x0201, which the trace must not
        // show.
        return static_cast<std::uint16_t>(block < 5 ? 0x1100 + block : 0x0201);
    };
    BlockCount = 6;
    ReplaceCurrentPanel(0x1C)->Pack();
    ASSERT_EQ(traceLines.size(), 3);
    EXPECT_EQ(traceLines[1], "  Panel : [1100] [1101] [1102] [1103] [1104] [****]");
    EXPECT_FALSE(traceLines[1].contains("0201"));
}

TEST_F(ImageTrace, UnpackDumpsAndListsAndSays1B1CUnpacked)
{
    tracing = true;
    for (std::uint8_t version : {0x1A, 0x1B, 0x1C}) {
        SCOPED_TRACE(int(version));
        traceLines.clear();
        // Both listing files are removed so the existence check sees only this pass's output.
        QFile::remove(programDir.file("Offsets.dta"));
        QFile::remove(currentDir.file("Offsets.dta"));
        ReplaceCurrentPanel(version);
        CurrentPanel->panelImage[5] = 0x42;
        CurrentPanel->Unpack();
        EXPECT_EQ(programDir.read("Unpack.dmp").at(5), 0x42);
        // 1B writes Offsets.dta to the current directory, 1A and 1C to the program directory; only
        // 1B and 1C trace "Now UnPacked".
        const TempDir& listed = version == 0x1B ? currentDir : programDir;
        EXPECT_TRUE(QFile::exists(listed.file("Offsets.dta")));
        EXPECT_EQ(traceLines, version == 0x1A ? QStringList{} : QStringList{"Now UnPacked"});
    }
}

TEST_F(ImageTrace, DumpThatCannotBeWrittenIsTracedAndSkipped)
{
    tracing = true;
    // A folder that does not exist makes both dump files fail to open.
    imageEnvironment().programDir = [this] { return programDir.file("missing/folder"); };
    ReplaceCurrentPanel(0x1C);
    CurrentPanel->Unpack();
    CurrentPanel->Pack();
    // Six lines: each failed dump gives one error line and the work goes on, Unpack adding "Now
    // UnPacked" and Pack its two checksum lines and "Now Packed".
    ASSERT_EQ(traceLines.size(), 6);
    EXPECT_TRUE(traceLines[0].startsWith("*** ERROR *** Open UnPack.dmp - ")) << traceLines[0].toStdString();
    EXPECT_EQ(traceLines[1], "Now UnPacked");
    EXPECT_TRUE(traceLines[2].startsWith("*** ERROR *** Open Pack.dmp - ")) << traceLines[2].toStdString();
    EXPECT_EQ(traceLines[5], "Now Packed");
}

TEST(OffsetListing, LinesNameFieldsInImageOrder)
{
    const QStringList v1B = ImageConversion::offsetListing(0x1B, imageRecords());
    ASSERT_FALSE(v1B.isEmpty());
    EXPECT_EQ(v1B.first(), "CRC0_DATA,Dummy           : 0000");
    // Character for character the documented line form: the colon in the 27th column.
    EXPECT_TRUE(v1B.contains("CRC0_DATA,Exit_Delay      : 0002"));
    EXPECT_TRUE(v1B.contains("   EE_KDATA,Kbd_In[0]     : 0092"));
    EXPECT_TRUE(v1B.contains("   EE_KDATA,LEDs_Off_Pwr  : 00B1"));
    EXPECT_TRUE(v1B.contains("CRC0_DATA,ZoneInf         : 0114 (00)"));
    EXPECT_TRUE(v1B.contains("   EE_PDATA,OptionsA      : 00C7"));
    EXPECT_TRUE(v1B.contains("EEPROM,Crc1_Data          : 02A9"));
    EXPECT_TRUE(v1B.contains("  USER_STORE,Users        : 05A3 (00)"));
    EXPECT_TRUE(v1B.contains("    UGROUP_STORE,TZ       : 094E"));
    EXPECT_TRUE(v1B.contains("EEPROM,Crc4_Data          : 0ACF"));
    EXPECT_EQ(v1B.last(), "CRC4_DATA,Opt_Tamper      : 0AF5");

    int previous = -1;
    for (const QString& line : v1B) {
        // Reads the four hex digits after " : "; "0114 (00)" gives 0x114, and each offset must be
        // at least the one before.
        const int offset = line.mid(line.indexOf(" : ") + 3, 4).toInt(nullptr, 16);
        EXPECT_GE(offset, previous) << line.toStdString();
        previous = offset;
    }

    const auto count = [](const QStringList& lines, const char* heading) {
        // Counts lines whose heading is followed by spaces, a colon, four hex digits and " (", the
        // form of indexed entries such as "ZoneInf : 0114 (00)".
        return lines.filter(QRegularExpression(QString("%1 +: [0-9A-F]{4} \\(").arg(heading))).size();
    };
    const QStringList v1A = ImageConversion::offsetListing(0x1A, imageRecords());
    // 1A lists ten zone groups, sixty radios and a hundred users, 1B twenty zone groups and 1C
    // sixty-four radios.
    EXPECT_EQ(count(v1A, "ZoneInf"), 10);
    EXPECT_EQ(count(v1B, "ZoneInf"), 20);
    EXPECT_EQ(count(v1A, "Radios"), 60);
    EXPECT_EQ(count(ImageConversion::offsetListing(0x1C, imageRecords()), "Radios"), 64);
    EXPECT_EQ(count(v1A, "Users"), 100);
    EXPECT_FALSE(v1A.filter("HeartBeat").size());
}
