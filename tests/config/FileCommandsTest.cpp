/*
 * Runs ConfigFileCommands against FakeFileHost and real files in a temporary folder to check
 * saving, loading, export, the save-before-discard question and the default entry held in the
 * store. The configuration lives in global sections and header variables, which SetUp resets.
 * Tests that loop over cases call SetUp again themselves, because the framework runs it only once
 * per test. everything() takes a byte snapshot of all that global state plus the host's header
 * fields, so equal snapshots before and after a refused load show that nothing was partly applied.
 */
#include "FakeFileHost.h"

#include "config/files/ConfigFileCommands.h"
#include "config/files/ConfigState.h"
#include "config/files/ContainerFile.h"
#include "config/model/SectionRegistry.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"

#include <QDir>

#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace files;

namespace {

// Read by appendCopies and set by everything, so the template can skip the reference copy without
// an extra parameter.
bool withReference = true;

template <typename Section>
void appendCopies(QByteArray& out, const Section& s)
{
    // Each copy is appended as its raw bytes in the order current, reference, saved. When
    // withReference is false the reference copy is left out, so the snapshot ignores what the
    // Default buttons would restore.
    for (const auto* copy : {&s.Current(), &s.Reference(), &s.Saved()})
        if (withReference || copy != &s.Reference())
            out.append(reinterpret_cast<const char*>(copy->data()), qsizetype(sizeof(*copy)));
}

// Every byte of every section's copies, the notes and the state kept beside them.
QByteArray everything(const FakeFileHost& host, bool reference = true)
{
    // Must be set before the appends, because appendCopies reads the global.
    withReference = reference;
    QByteArray out;
    appendCopies(out, Users);
    appendCopies(out, AccessGroups);
    appendCopies(out, ZoneGroups);
    appendCopies(out, Zones);
    appendCopies(out, Areas);
    appendCopies(out, Outputs);
    appendCopies(out, Keypads);
    appendCopies(out, TimeZones);
    appendCopies(out, PhoneNumbers);
    appendCopies(out, Scenarios);
    appendCopies(out, DiallerOptions);
    appendCopies(out, MiscOptions);
    // The notes are added as text after the records, so a change to them also changes the
    // snapshot.
    out.append(QByteArray::fromStdString(MiscOptions.Notes().Text()));
    // Each flag and version goes in as a single char.
    out.append(char(ConfigModified)).append(char(ConfigPresent)).append(char(ConfigDataVersion)).append(char(PanelFormatFlags));
    // Raw copies of a fixed number of bytes, so any change in the site code, stored clock or
    // carried header parts shows in the comparison.
    out.append(reinterpret_cast<const char*>(SiteCode.data()), 8);
    out.append(reinterpret_cast<const char*>(StoredClock.data()), 14);
    out.append(reinterpret_cast<const char*>(&ConfigHeaderCarry.readSignature), 4);
    out.append(reinterpret_cast<const char*>(ConfigHeaderCarry.fileChecksums.data()), 12);
    out.append(reinterpret_cast<const char*>(ConfigHeaderCarry.reserved716.data()), 716);
    const HeaderFields& f = host.fields;
    // The header texts are joined with bars so that moving text from one field to the next still
    // changes the snapshot, and the account-naming flag is added as one final char.
    out.append(f.location + '|' + f.phone + '|' + f.areaLetters + '|' + f.keypadName + '|' + f.account + '|'
               + f.siteCodeText + char(f.namesFromAccount));
    return out;
}

// Changes in every section and in the header fields, all of which data version 1A carries too.
void editEverySection(FakeFileHost& host)
{
    Users.RecordAt(4)->name() = "Alice";
    Users.RecordAt(4)->accessCode() = "4321";
    AccessGroups.RecordAt(1)->name() = "Cleaners";
    ZoneGroups.RecordAt(2)->name() = "Perimeter";
    Zones.RecordAt(63)->name() = "Back door";
    Areas.RecordAt(3)->setU8(101, 'Z');
    Outputs.RecordAt(7)->setU8(0, 3);
    Keypads.RecordAt(5)->setU8(10, 0x5A);
    TimeZones.RecordAt(6)->setU8(0, 4);
    PhoneNumbers.RecordAt(2)->setU8(5, 7);
    Scenarios.RecordAt(1)->setU8(3, 9);
    DiallerOptions.RecordAt(0)->setU8(DiallerRecord::AutoAnswerRings, 9);
    MiscOptions.RecordAt(0)->text1() = "Banner";
    // CRLF line ends in the notes check that the line endings survive a save and load unchanged.
    MiscOptions.Notes().SetText("first line\r\nsecond line\r\n");
    host.fields.location = "Corner Shop";
    host.fields.phone = "0123 456";
    host.fields.siteCodeText = "90BC";
}

class FileCommands : public ::testing::Test {
protected:
    // Puts the global configuration back to defaults with nothing modified, no site code, no
    // carried header bytes and the 1C data version choice. It also clears the site code text that
    // some tests set.
    void SetUp() override
    {
        commands.SetDefaultConfigHeader();
        InitialiseAllSections(true);
        ConfigModified = false;
        ConfigPresent = false;
        SiteCode = noSiteCode();
        ConfigHeaderCarry = {};
        DataVersionChoice = files::ChoiceFor1C;
        host.fields.siteCodeText.clear();
    }

    // Queues the name for the save dialog and sets the data version item. The file is checked with
    // EXPECT, not ASSERT, so a failed save still returns the full path for the checks that follow.
    QString save(const QString& name, int item = 2)
    {
        DataVersionChoice = item;
        host.fileNames.push_back(dir.file(name));
        EXPECT_TRUE(commands.Save());
        return dir.file(name);
    }

    // Declaration order is construction order: the folder exists before the host that takes its
    // path, and the host exists before the commands that hold it.
    TempDir dir;
    FakeFileHost host{dir.path()};
    ConfigFileCommands commands{host};
};

} // namespace

TEST_F(FileCommands, SavedConfigurationLoadsBackInEveryDataVersion)
{
    struct Case {
        int item;
        const char* name;
        const char* label;
    };
    // Item 0 writes a .C64 file labelled 1A. Items 1 and 2 both write .C64R files that are
    // labelled "1C/2" on loading.
    for (const Case& c : {Case{0, "a.C64", "1A"}, Case{1, "b.C64R", "1C/2"}, Case{2, "c.C64R", "1C/2"}}) {
        SetUp();
        editEverySection(host);
        const QString file = save(c.name, c.item);
        // Loading never touches the reference copies (the Default buttons' records).
        const QByteArray saved = everything(host, false);
        // A successful save marks every section as unchanged.
        EXPECT_TRUE(AllSectionsUnchanged()) << c.name;

        // Back to the defaults, then the file brings every edit back.
        commands.SetDefaultConfigHeader();
        // The configuration is wiped first, so every value checked afterwards must have come from
        // the file.
        InitialiseAllSections(true);
        ASSERT_TRUE(commands.LoadConfigFile(file)) << c.name;
        EXPECT_EQ(Users.RecordAt(4)->name().str(), "Alice");
        EXPECT_EQ(MiscOptions.Notes().Text(), "first line\r\nsecond line\r\n");
        EXPECT_EQ(host.fields.siteCodeText, QByteArray("90BC"));
        EXPECT_EQ(SiteCode, siteCodeFromText("90BC"));
        EXPECT_EQ(host.dataVersionLabel, QString(c.label));
        if (c.item != 0) {
            // 1B and 1C carry every byte: the whole configuration is as it was saved.
            EXPECT_EQ(everything(host, false), saved) << c.name;
        } else {
            // 1A drops a few fields on the way; a second round trip changes nothing more.
            const QByteArray once = everything(host);
            // Saves again over the same file, with the data version item still 0 from the first
            // save.
            host.fileNames.push_back(file);
            ASSERT_TRUE(commands.Save());
            ASSERT_TRUE(commands.LoadConfigFile(file));
            EXPECT_EQ(everything(host), once);
            EXPECT_EQ(ConfigDataVersion, 0x1A);
            EXPECT_EQ(PanelFormatFlags, 0);
        }
    }
}

TEST_F(FileCommands, SavedFileDecodesWithTheDocumentedLayout)
{
    // The password is set so that its text appears in the saved header.
    host.password = "0A1B";
    host.fields.location = "Depot";
    host.fields.phone = "999";
    host.fields.siteCodeText = "1234";
    Users.RecordAt(0)->name() = "Zed";
    const QString file = save("d.C64R");

    // Independent decoding: reverse the bytes, inflate raw DEFLATE, read the header.
    QByteArray bytes;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    // The file holds the compressed stream back to front. The negative window bits passed to
    // inflateInit2 select raw DEFLATE with no zlib header.
    std::reverse(bytes.begin(), bytes.end());
    // The 256 KiB buffer must hold the whole payload. A larger payload would stop inflate short of
    // Z_STREAM_END and fail the assertion.
    QByteArray plain(256 * 1024, '\0');
    uLongf len = uLongf(plain.size());
    z_stream zs{};
    ASSERT_EQ(inflateInit2(&zs, -15), Z_OK);
    zs.next_in = reinterpret_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(plain.data());
    zs.avail_out = uInt(len);
    ASSERT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    // Trims the buffer to the bytes inflate actually produced.
    plain.resize(qsizetype(zs.total_out));
    inflateEnd(&zs);

    // The first ten bytes are compared as one block, which ends with the password text, and later
    // offsets are counted from the end of that block.
    EXPECT_EQ(plain.left(10), QByteArray("\x01\x1C\x04\0\0\0" "0A1B", 10));
    const QByteArray s = plain.mid(10);
    EXPECT_EQ(quint8(s[20]), 0x1C);
    EXPECT_EQ(s.mid(21, 4), QByteArray("QMX\x02"));
    EXPECT_EQ(s.mid(25, 8), QByteArray("\x01\x02\x03\x04\xFF\xFF\xFF\xFF"));
    EXPECT_EQ(quint8(s[749]), 1);
    // The explicit length of 47 keeps the embedded NUL bytes, where the literal alone would end at
    // the first one.
    const QByteArray texts("Depot\0" "999\0" "ABCDEFGHIJKLMNOP\0" "      TUVEN 64\0" "\0" "\0\0\0\0", 47);
    EXPECT_EQ(s.mid(764, texts.size()), texts);
    // The users' chunk follows: user 1's name as a length byte and its characters.
    EXPECT_EQ(s.mid(764 + texts.size(), 4), QByteArray("\x03Zed"));
    EXPECT_EQ(host.log.last(), "Password Protected Configuration File (" + file + ") Saved");
}

TEST_F(FileCommands, DamagedOrRefusedFilesChangeNothing)
{
    host.password = "BEEF";
    editEverySection(host);
    const QString good = save("good.C64R");
    const QByteArray goodBytes = dir.read("good.C64R");
    QByteArray flipped = goodBytes;
    // Because the file is reversed, its last byte is the first byte of the compressed stream, and
    // two bits are set in it here.
    flipped[flipped.size() - 1] = char(flipped.back() | 0x06);

    // A valid container whose stream ends inside the sections.
    const auto plain = ReadContainerFile(good, {"BEEF", ConfigVersion1A, ConfigVersion1C, false}, {dir.path(), {}});
    ASSERT_EQ(plain.status, ContainerStatus::Ok);
    // Re-encodes only the first 5000 payload bytes, giving a well-formed container whose sections
    // end early.
    const QByteArray shortStream = encodeContainer("BEEF", plain.payload.left(5000), ConfigVersion1C);

    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray password;
        const char* message;
    };
    // Damage to the container or stream is reported as "Invalid File Format". A wrong password, a
    // foreign version number or an event file version is reported as "Password Protected".
    const Case cases[] = {
        {"cut.C64R", goodBytes.left(goodBytes.size() / 2), "BEEF", "Invalid File Format"},
        {"flip.C64R", flipped, "BEEF", "Invalid File Format"},
        {"short.C64R", shortStream, "BEEF", "Invalid File Format"},
        {"wrong.C64R", goodBytes, "1234", "Password Protected"},
        {"version.C64R", encodeContainer({}, plain.payload, 0x1B05), "BEEF", "Password Protected"},
        {"events.E64R", encodeContainer({}, plain.payload, EventFileVersion), "BEEF", "Password Protected"},
        {"empty.C64R", QByteArray(), "BEEF", "Invalid File Format"},
    };

    // A different configuration is in memory when the bad files are offered.
    InitialiseAllSections(true);
    // A configuration different from the file's is put in memory and marked modified, so any
    // partial load would change the snapshot.
    commands.SetDefaultConfigHeader();
    host.fields.location = "Current";
    ConfigModified = true;
    const QByteArray before = everything(host);
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        host.password = c.password;
        // Cleared for each case, so exactly one box per bad file is required.
        host.boxes.clear();
        host.imageObjects.clear();
        EXPECT_FALSE(commands.LoadConfigFile(dir.file(c.name))) << c.name;
        ASSERT_EQ(host.boxes.size(), 1) << c.name;
        EXPECT_EQ(host.boxes[0], QString(c.message) + "|Error") << c.name;
        EXPECT_EQ(everything(host), before) << c.name;
        // A refused load must not create an image object.
        EXPECT_TRUE(host.imageObjects.empty()) << c.name;
    }
    host.password = "BEEF";
    // A missing file is reported through showError rather than a message box.
    EXPECT_FALSE(commands.LoadConfigFile(dir.file("missing.C64R")));
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_EQ(everything(host), before);
}

TEST_F(FileCommands, RandomDamageNeverHalfLoads)
{
    editEverySection(host);
    const QByteArray good = dir.read(QFileInfo(save("g.C64R")).fileName());
    InitialiseAllSections(true);
    // The fixed seed gives the same 150 damaged files on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 150; ++i) {
        QByteArray bad = good;
        // Flips one random bit at a random position in the good file.
        bad[qsizetype(rng() % bad.size())] ^= char(1 << (rng() % 8));
        dir.write("bad.C64R", bad);
        const QByteArray before = everything(host);
        // A flip that still loads is accepted. Only a load that fails must leave the snapshot
        // exactly as it was.
        if (!commands.LoadConfigFile(dir.file("bad.C64R")))
            EXPECT_EQ(everything(host), before) << i;
    }
}

TEST_F(FileCommands, SaveQuestionPaths)
{
    struct Case {
        const char* name;
        int answer;
        bool dialogGivesName;
        bool proceeds;
        bool written;
    };
    // Cancel stops at once, No goes on without saving, and Yes saves, unless the file dialog is
    // then cancelled, which also stops.
    const Case cases[] = {
        {"cancel", msgbox::Answer::Cancel, false, false, false},
        {"no", msgbox::Answer::No, false, true, false},
        {"yes and saved", msgbox::Answer::Yes, true, true, true},
        {"yes, dialog cancelled", msgbox::Answer::Yes, false, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The case name serves as both the unsaved change and the name of the file it may be saved
        // to.
        Zones.RecordAt(0)->name() = c.name;
        host.boxAnswers = {c.answer};
        host.fileNames.clear();
        if (c.dialogGivesName)
            host.fileNames.push_back(dir.file(QString("%1.C64R").arg(c.name)));
        EXPECT_EQ(commands.ConfirmSaveChanges(), c.proceeds) << c.name;
        // The question is asked in every case, whatever the answer.
        EXPECT_EQ(host.boxes.last(), "Do you want to SAVE the existing data first?|Query");
        EXPECT_EQ(QFile::exists(dir.file(QString("%1.C64R").arg(c.name))), c.written) << c.name;
        // Unless it was written, the change still counts as unsaved.
        EXPECT_EQ(AllSectionsUnchanged(), c.written) << c.name;
        EXPECT_EQ(Zones.RecordAt(0)->name().str(), c.name);
    }

    // Nothing changed: no question at all.
    SetUp();
    host.boxes.clear();
    EXPECT_TRUE(commands.ConfirmSaveChanges());
    EXPECT_TRUE(host.boxes.isEmpty());
}

TEST_F(FileCommands, FailedWriteKeepsTheConfigurationUnsaved)
{
    Zones.RecordAt(0)->name() = "Hall";
    host.boxAnswers = {msgbox::Answer::Yes};
    // A folder in place of the file: the rename over it fails.
    QDir(dir.path()).mkpath("blocked.C64R/inside");
    host.fileNames.push_back(dir.file("blocked.C64R"));
    EXPECT_FALSE(commands.ConfirmSaveChanges());
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(ConfigModified);
    // The change is still counted as unsaved, so the question comes again, and Cancel makes the
    // call return false.
    host.boxAnswers = {msgbox::Answer::Cancel};
    EXPECT_FALSE(commands.ConfirmSaveChanges()); // still asks
    // No "Saved" line is logged for the failed write.
    EXPECT_TRUE(host.log.isEmpty());
}

// Each save of the configuration model that the disk refuses is told with
// the file or entry it was for and the reason.
TEST_F(FileCommands, RefusedSavesNameWhatAndWhy)
{
    Zones.RecordAt(0)->name() = "Hall";
    const QString file = dir.file("big.C64R");
    host.fileNames.push_back(file);
    {
        // The size limit applies only inside this block and is lifted at its closing brace.
        FileSizeLimit limit(512);
        EXPECT_FALSE(commands.SaveConfigFile(file));
    }
    ASSERT_EQ(host.errors.size(), 1);
    // The message names the file with native separators, so the expected path is converted the
    // same way.
    EXPECT_TRUE(host.errors[0].contains(QDir::toNativeSeparators(file))) << host.errors[0].toStdString();
    EXPECT_TRUE(host.errors[0].contains(platform::messageText(platform::own_text::FileSizeLimit))) << host.errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(file));

    host.storeWritable = false;
    commands.SaveAsDefaults();
    // Removing the entry makes LoadOrBuildDefaults build the defaults and try to write them.
    host.storeEntry.reset();
    commands.LoadOrBuildDefaults(); // rebuilt, and its write refused too
    ASSERT_EQ(host.errors.size(), 3);
    // Both refused writes name the entry "default" and give the host's refusal text.
    for (int i : {1, 2})
        EXPECT_EQ(host.errors[i], "Cannot write the store entry default: the disk is full");
}

TEST_F(FileCommands, SaveChecksNameAndRemembersFolder)
{
    // The default name and extension follow the account or location and the data version.
    DataVersionChoice = 0;
    // No name is queued, so the dialog cancels and Save fails, but the request is still recorded.
    EXPECT_FALSE(commands.Save());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].defaultName, "untitled");
    EXPECT_EQ(host.dialogs[0].defaultExtension, "C64");
    // The dialog opens in a Config folder under the current directory, which Save creates if it is
    // absent.
    EXPECT_EQ(host.dialogs[0].folder, QDir(dir.path()).filePath("Config"));
    EXPECT_TRUE(QDir(dir.file("Config")).exists());

    host.fields.account = "ACC1";
    host.fields.location = "Loc";
    // With namesFromAccount set, the account is preferred over the location as the default name.
    host.fields.namesFromAccount = true;
    DataVersionChoice = 2;
    // A .C64 name with the C64R item chosen is refused before anything is written.
    host.fileNames.push_back(dir.file("x.C64"));
    EXPECT_FALSE(commands.Save());
    EXPECT_EQ(host.dialogs.back().defaultName, "ACC1");
    EXPECT_EQ(host.boxes.last(), "Invalid File Extension - File not Saved|Error");
    EXPECT_FALSE(QFile::exists(dir.file("x.C64")));

    QDir(dir.path()).mkpath("sub");
    host.fileNames.push_back(dir.file("sub/x.C64R"));
    EXPECT_TRUE(commands.Save());
    // The remembered folder becomes the folder of the file just saved.
    EXPECT_EQ(host.lastFolder, dir.file("sub"));
    EXPECT_EQ(host.log.last(), "Configuration File (" + dir.file("sub/x.C64R") + ") Saved");
}

TEST_F(FileCommands, ExportWritesNoPasswordAndResetsOnEveryPath)
{
    // Export ignores this password, so the file opens under any other password.
    host.password = "CAFE";
    host.fileNames.push_back(dir.file("e.C64R"));
    ASSERT_TRUE(commands.Export());
    EXPECT_EQ(host.log.last(), "Configuration File (" + dir.file("e.C64R") + ") Saved");
    // An exported file opens under any file password and is logged as unprotected.
    host.password = "1111";
    ASSERT_TRUE(commands.LoadConfigFile(dir.file("e.C64R")));
    EXPECT_EQ(host.log.last(), "Configuration File (" + dir.file("e.C64R") + ") Loaded");

    // A cancelled export leaves the next save protected.
    EXPECT_FALSE(commands.Export());
    host.fileNames.push_back(dir.file("p.C64R"));
    ASSERT_TRUE(commands.Save());
    host.password = "2222";
    // A wrong password refuses the load unless the host grants the override right.
    EXPECT_FALSE(commands.LoadConfigFile(dir.file("p.C64R")));
    host.overrideRight = true;
    EXPECT_TRUE(commands.LoadConfigFile(dir.file("p.C64R")));
    EXPECT_EQ(host.log.last(), "Password Protected Configuration File (" + dir.file("p.C64R") + ") Loaded");
}

TEST_F(FileCommands, LoadDuringSessionKeepsThePanelsImageLayout)
{
    save("s.C64R", 2);
    // While a session is open, the image object follows the session's data version, not the
    // file's.
    host.session = SessionPanel{107.0f, 0x1A};
    ASSERT_TRUE(commands.LoadConfigFile(dir.file("s.C64R")));
    EXPECT_EQ(host.imageObjects, std::vector<int>{0x1A});
    EXPECT_EQ(ConfigDataVersion, 0x1C);
    // A load clears the accepted site code, marks a configuration file as loaded and refreshes
    // user rights once.
    EXPECT_FALSE(host.siteCodeAccepted);
    EXPECT_TRUE(host.configFileLoaded);
    EXPECT_EQ(host.rightsRefreshes, 1);

    host.session.reset();
    host.imageObjects.clear();
    ASSERT_TRUE(commands.LoadConfigFile(dir.file("s.C64R")));
    // Without a session, the image object follows the file's data version.
    EXPECT_EQ(host.imageObjects, std::vector<int>{0x1C});
}

TEST_F(FileCommands, SaveInSessionStoresThePanelsVersion)
{
    host.session = SessionPanel{210.0f, 0x1B};
    const QString file = save("v.C64R");
    host.session.reset();
    ASSERT_TRUE(commands.LoadConfigFile(file));
    EXPECT_EQ(host.panelVersionLabel, "2.10");
    EXPECT_EQ(ConfigDataVersion, 0x1C); // a 1B file is taken as 1C
    // The session's panel version is carried through the file, as shown by the "2.10" label from
    // 210.
    EXPECT_EQ(ConfigHeaderCarry.sessionPanelVersion, 210.0f);
}

TEST_F(FileCommands, DefaultEntryIsBuiltWhenMissingOrForeign)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> entry;
    };
    // The entry is rebuilt when it is absent, when it starts with other version bytes, or when it
    // is too short to hold the sections.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"foreign version", QByteArray("\x01\x1A") + QByteArray(20000, '\0')},
        {"cut short", QByteArray("\x01\x1C", 2) + QByteArray(900, '\0')},
    };
    for (const Case& c : cases) {
        SetUp();
        host.storeEntry = c.entry;
        // A stale name proves the sections were replaced by factory defaults.
        Users.RecordAt(0)->name() = "stale";
        commands.LoadOrBuildDefaults();
        EXPECT_EQ(Users.RecordAt(0)->name().str(), "User 1") << c.name;
        ASSERT_TRUE(host.storeEntry) << c.name;
        // The rebuilt entry is written back to the store in the 1C layout.
        EXPECT_EQ(host.storeEntry->left(2), QByteArray("\x01\x1C", 2));
        EXPECT_EQ(host.storeEntry->mid(23, 4), QByteArray("QMX\x02"));
        EXPECT_EQ(host.fields.keypadName, QByteArray("      TUVEN 64"));
    }
}

// A default entry the store refused to read, or could not read for its file,
// may be whole: the defaults only stand in for it, and nothing is written.
TEST_F(FileCommands, DefaultEntryTheStoreCouldNotReadIsNotWrittenOver)
{
    const QByteArray theirs("their default configuration");
    host.storeEntry = theirs;
    host.storeUnread = true;
    Users.RecordAt(0)->name() = "stale";
    commands.LoadOrBuildDefaults();
    EXPECT_EQ(Users.RecordAt(0)->name().str(), "User 1");
    // The unreadable entry is left as it was, with no write and no error.
    EXPECT_EQ(host.storeEntry, theirs);
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(FileCommands, SaveAsDefaultsFeedsNewAndTheDefaultButtons)
{
    Users.RecordAt(2)->name() = "Kept";
    SiteCode = siteCodeFromText("77");
    host.fields.siteCodeText = "77";
    ConfigDataVersion = 0x1A; // the entry is 1C whatever is being edited
    commands.SaveAsDefaults();
    EXPECT_EQ(host.log.last(), "New Defaults Saved");
    EXPECT_EQ(host.storeEntry->left(2), QByteArray("\x01\x1C", 2));

    Users.RecordAt(2)->name() = "Changed";
    host.boxAnswers = {msgbox::Answer::No}; // to the save question
    // New asks the save question, which is answered No, and then loads the sections from the
    // stored entry.
    commands.New();
    EXPECT_EQ(Users.RecordAt(2)->name().str(), "Kept");
    // The reference copies are refreshed as well, so the Default buttons restore what was stored.
    EXPECT_EQ(Users.Reference()[2].name().str(), "Kept");
    EXPECT_EQ(host.fields.siteCodeText, QByteArray("77"));
    EXPECT_EQ(host.log.last(), "Defaults Loaded");
    EXPECT_FALSE(ConfigModified);
    EXPECT_FALSE(ConfigPresent);

    // A failed store write keeps the configuration counted as changed.
    host.storeWritable = false;
    commands.SaveAsDefaults();
    EXPECT_TRUE(ConfigModified);
    EXPECT_EQ(host.errors.size(), 1);
}

TEST_F(FileCommands, StoreEntryDumpsOnlyWithTheDebugMarker)
{
    commands.SaveAsDefaults();
    // Without a marker file, no dump is written.
    EXPECT_FALSE(QFile::exists(dir.file("CFOUT.dmp")));
    // An empty file named "debug" in the program folder turns on the dumps for both the write and
    // the read.
    dir.write("debug", {});
    commands.SaveAsDefaults();
    commands.LoadOrBuildDefaults();
    EXPECT_TRUE(QFile::exists(dir.file("CFOUT.dmp")));
    EXPECT_TRUE(QFile::exists(dir.file("CFIN.dmp")));
    EXPECT_FALSE(dir.read("CFOUT.dmp").contains("736154")); // the installer's default code
}
