/*
 * Checks the bytes a new compound store writes and how its blocks grow. A fixture creates a store
 * with 512-byte blocks in a temporary folder. Each test drives it through AddFile, AddFolder,
 * DeleteFile or SetCurrentDirectory, then compares fields at fixed offsets in the raw file with
 * the expected layout. The layout is a header block, a directory of 64-byte records and a table of
 * 32-bit block links. Most tests then reopen the file with a second store object to prove that
 * what was written reads back.
 */
#include "StoreTestSupport.h"

#include "config/store/RawDeflate.h"
#include "platform/RawDeflate.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

struct NewStore : ::testing::Test {
    TempDir dir;
    QString path = dir.file("QMX64.CF");
    // Constructing the object writes the new store to disk at once; the fixed clock stamps the
    // root with kFixedDays, so whole files can be compared byte for byte.
    TKestoCompoundFile store{path, "QMX64", 512, fixedClock()};
    QByteArray file() const { return dir.read("QMX64.CF"); }
};

// Expected bytes come from the layout tables, not from the code.
QByteArray expectedNewStore()
{
    QByteArray b(3 * 512, '\0');
    std::memcpy(b.data(), "AbCompoundFile", 14);
    std::memcpy(b.data() + 40, "QMX64", 5);
    putInt32(b, 80, 512);
    std::memcpy(b.data() + 84, "3.1", 3);
    char* root = b.data() + 512;
    std::memcpy(root, "QMX64", 5);
    // The root's id 1 is the parentId that its children carry, as the Configurations record shows.
    putInt32(b, 512 + 28, 1);
    putInt32(b, 512 + 32, -1);
    putInt32(b, 512 + 36, 0);
    putInt32(b, 512 + 40, 0x10);
    putInt32(b, 512 + 44, -2);
    const double days = kFixedDays;
    std::memcpy(root + 48, &days, 8);
    // Entries 0 to 2 end the one-block chains of header, directory and table with -1; every other
    // entry is -2, free.
    for (int n = 0; n < 128; ++n)
        putInt32(b, 1024 + 4 * n, n < 3 ? -1 : -2);
    return b;
}

} // namespace

TEST_F(NewStore, IsExactlyTheThreeBlocksOfTheLayout)
{
    EXPECT_EQ(file(), expectedNewStore());
    EXPECT_EQ(store.GetCurrentDirectory(), "QMX64");
}

TEST_F(NewStore, ContentOfExactlyOneAndTwoFullBlocksReadsBackWhole)
{
    for (int blocks : {1, 2}) {
        // Incompressible data of the length that deflates to exactly 512 * blocks bytes.
        QByteArray data;
        // Random bytes deflate to a little more than their length, so counting down from the block
        // total finds an input whose stream exactly fills the blocks; such an exact fit must not
        // take one more block.
        for (int n = 512 * blocks; n > 0 && data.isEmpty(); --n) {
            QByteArray candidate = randomBytes(n, 7);
            if (store::rawDeflate(candidate).size() == 512 * blocks)
                data = candidate;
        }
        ASSERT_FALSE(data.isEmpty());
        const QString name = QString("full%1").arg(blocks);
        store.AddFile(name, data, data.size());
        const TMultiNode* node = store.rootDir().root->findChild(name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->dirEntry.compressedSize, 512 * blocks);
        EXPECT_EQ(store.fat().GetExistingChain(node->dirEntry.startBlock).size(), size_t(blocks));

        TKestoCompoundFile reopened("", "", 512);
        reopened.Open(path);
        QByteArray back;
        EXPECT_EQ(reopened.OpenFile(name, back), data.size());
        EXPECT_EQ(back, data);
    }
}

// An entry's data is one raw DEFLATE stream at whatever level it was made:
// stores this program wrote at zlib's default level and at its fastest both read back.
TEST_F(NewStore, AnEntryDeflatedAtEitherLevelReadsBack)
{
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content += "zone " + QByteArray::number(i % 64) + " area " + QByteArray::number(i * 7 % 13) + "\n";
    store.AddFile("entry", content, qint32(content.size()));
    const QByteArray stored = file();
    // The record is found by its NUL-ended name: its start block sits at offset 44 and its
    // compressed size at 60, so the data begins at start * 512.
    const qsizetype record = stored.indexOf(QByteArray("entry\0", 6));
    ASSERT_GT(record, 0);
    const qsizetype data = qsizetype(int32At(stored, record + 44)) * 512;
    ASSERT_EQ(store.fat().GetExistingChain(int32At(stored, record + 44)).size(), 1u);
    const QByteArray streams[] = {platform::rawDeflate(content, platform::DefaultDeflateLevel),
                                  platform::rawDeflate(content, platform::FastestDeflateLevel)};
    // Different streams are required, or the loop would test one stream twice.
    ASSERT_NE(streams[0], streams[1]);
    for (const QByteArray& stream : streams) {
        ASSERT_LE(stream.size(), 512); // one block, as the entry's chain has
        QByteArray f = stored;
        // The stream overwrites the entry's block, padded with zeros, and the size field is set to
        // its length so the reader inflates exactly those bytes.
        f.replace(data, 512, stream.leftJustified(512, '\0'));
        putInt32(f, record + 60, qint32(stream.size()));
        dir.write("QMX64.CF", f);
        TKestoCompoundFile reopened("", "", 512);
        reopened.Open(path);
        QByteArray back;
        EXPECT_EQ(reopened.OpenFile("entry", back), content.size());
        EXPECT_EQ(back, content);
    }
}

TEST_F(NewStore, NinthRecordGivesTheDirectoryTheLowestFreeBlock)
{
    // A block holds eight 64-byte records, so after the root and seven folders block 1 is full,
    // and its table entry still ends the chain.
    for (int i = 0; i < 7; ++i)
        store.AddFolder(QString("F%1").arg(i)); // root + 7 = 8 records: one block
    EXPECT_EQ(int32At(file(), 1024 + 4), -1);
    store.AddFolder("F7");
    const QByteArray f = file();
    // The ninth record extends the directory chain: entry 1 now links to block 3, the lowest free
    // block, which ends the chain and grows the file to four blocks. F7 sorts last, so its record
    // is the one placed there.
    EXPECT_EQ(int32At(f, 1024 + 4 * 1), 3);
    EXPECT_EQ(int32At(f, 1024 + 4 * 3), -1);
    EXPECT_EQ(f.size(), 4 * 512);
    EXPECT_EQ(QByteArray(f.constData() + 3 * 512, 2), QByteArray("F7")); // ninth record opens block 3
}

TEST_F(NewStore, AllocationPastBlock127LengthensTheTableAndLinksItsTwoBlocks)
{
    const QByteArray big = randomBytes(130 * 512, 3);
    store.AddFile("big", big, big.size());
    const QByteArray f = file();
    // One table block maps blocks 0 to 127, and 130 blocks of incompressible data pass that limit,
    // so the table grows to 256 entries.
    ASSERT_EQ(store.fat().count(), 256);
    const qint32 secondFatBlock = int32At(f, 1024 + 4 * 2);
    const qint32 dataStart = store.rootDir().root->findChild("big")->dirEntry.startBlock;
    EXPECT_EQ(dataStart, 3);
    // The data took 3 onwards; the table's second block is the lowest block left free.
    const auto chain = store.fat().GetExistingChain(3);
    // The table's second block is taken right after the data; entry 2 links to it, and its own
    // entry is -1.
    EXPECT_EQ(secondFatBlock, chain.back() + 1);
    EXPECT_EQ(storedFat(f, secondFatBlock), -1);
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        ASSERT_EQ(storedFat(f, chain[i]), chain[i + 1]);
    EXPECT_EQ(storedFat(f, chain.back()), -1);

    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(path);
    QByteArray back;
    reopened.OpenFile("big", back);
    EXPECT_EQ(back, big);
}

TEST_F(NewStore, NamesAreUniqueIgnoringCaseAndCutTo28Characters)
{
    store.AddFile("Default", "one", 3);
    // A name that differs only in case counts as a duplicate, so the first entry's content stays.
    store.AddFile("default", "two", 3);
    EXPECT_EQ(childNames(store), QStringList{"Default"});
    EXPECT_EQ(readAll(store, "DEFAULT"), "one");

    const QString name28 = QString(28, 'n');
    store.AddFile("C:\\some\\folder\\" + name28 + "xyz", "long", 4);
    EXPECT_EQ(readAll(store, name28), "long");
    // Only the text after the last backslash is kept, cut to 28 characters, which fills the field
    // with no NUL. It is the third record (512 + 128) because Default sorts first.
    EXPECT_EQ(QByteArray(file().constData() + 512 + 64 * 2, 28), name28.toLatin1()); // no NUL in the field

    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(path);
    EXPECT_EQ(childNames(reopened), (QStringList{"Default", name28}));
}

TEST_F(NewStore, ChildrenAreStoredInCaseInsensitiveOrder)
{
    for (const char* n : {"preferences", "Events", "default", "ModemParams", "Configurations"})
        store.AddFolder(n);
    EXPECT_EQ(childNames(store), (QStringList{"Configurations", "default", "Events", "ModemParams", "preferences"}));
    const QByteArray f = file();
    // Records follow case-insensitive order, and ids follow that stored order: Configurations,
    // added last, is the first child record and gets id 2 under the root's id 1.
    EXPECT_EQ(QByteArray(f.constData() + 512 + 64, 14), QByteArray("Configurations"));
    EXPECT_EQ(int32At(f, 512 + 64 + 28), 2);  // entryId
    EXPECT_EQ(int32At(f, 512 + 64 + 32), 1);  // parentId
}

TEST_F(NewStore, FolderPathsResolveOrLeaveTheCurrentFolder)
{
    store.AddFolder("Events");
    store.SetCurrentDirectory("Events");
    store.AddFolder("Sub");
    store.SetCurrentDirectory("\\");
    store.AddFile("note", "x", 1);

    // Each case starts from one folder and applies one path. Paths match without regard to case,
    // and dots and doubled separators are skipped. A .. at the root stays at the root, and a path
    // that is missing or names a file leaves the current folder unchanged.
    struct Case { const char* from; const char* path; const char* reached; } cases[] = {
        {"\\", "\\", "QMX64"},
        {"\\Events\\Sub", "\\QMX64", "QMX64"},
        {"\\", "EVENTS\\sub", "Sub"},
        {"\\Events\\Sub", "..", "Events"},
        {"\\", "..", "QMX64"},
        {"\\Events", ".\\Sub\\.", "Sub"},
        {"\\Events", "\\Missing", "Events"},
        {"\\Events", "Sub\\Nothing", "Events"},
        {"\\", "note", "QMX64"}, // a file is not a folder
        {"\\", "\\\\Events\\\\", "Events"},
    };
    for (const Case& c : cases) {
        store.SetCurrentDirectory(c.from);
        store.SetCurrentDirectory(c.path);
        EXPECT_EQ(store.GetCurrentDirectory(), c.reached) << c.from << " + " << c.path;
    }
}

TEST_F(NewStore, ASmallerFileReusesTheLowestFreedBlocks)
{
    const QByteArray big = randomBytes(3 * 512, 1);
    // The incompressible data takes several blocks, with b placed after them; deleting a frees the
    // lowest blocks, which c then takes without growing the file.
    store.AddFile("a", big, big.size());
    const qint32 aStart = store.rootDir().root->findChild("a")->dirEntry.startBlock;
    store.AddFile("b", "bbbb", 4);
    store.DeleteFile("a");
    const QByteArray before = file();
    store.AddFile("c", "small", 5);
    EXPECT_EQ(store.rootDir().root->findChild("c")->dirEntry.startBlock, aStart);
    EXPECT_EQ(file().size(), before.size()); // the file never shrinks and here does not grow
    EXPECT_EQ(readAll(store, "b"), "bbbb");
}
