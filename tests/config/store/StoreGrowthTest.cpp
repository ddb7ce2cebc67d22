#include "StoreTestSupport.h"
#include "support/FileFaults.h"

#include "config/store/CompoundStore.h"
#include "platform/FileStamp.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace storetest;

namespace {

// Stands in for the disk, so a store can grow through a thousand writes
// quickly; the image of the last write is kept, put on disk and opened for real.
class MemoryWriter : public StoreFileWriter {
public:
    platform::Outcome replaceFile(const QString&, const QByteArray& bytes, const platform::WriteOptions&) override
    {
        if (keep)
            image = QByteArray(bytes.constData(), bytes.size());
        return platform::Outcome::done();
    }
    bool putsFileAtPath() const override { return false; }
    bool keep = true;
    QByteArray image;
};

QByteArray noise(int n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = seed * 2654435761u + 1;
    for (char& c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x >> 24);
    }
    return b;
}

// Reads a store file by the format's own rules, sharing no code with the store:
// the table from block 2 on, each further block found through the entries read
// so far; the directory and each file through their chains.
class FormatReader {
public:
    explicit FormatReader(QByteArray file) : f_(std::move(file)) {}

    bool readTable(std::string* why)
    {
        qint32 block = 2;
        for (;;) {
            if (qint64(block + 1) * 512 > f_.size())
                return *why = "table block " + std::to_string(block) + " lies outside the file", false;
            for (int i = 0; i < 128; ++i)
                fat_.push_back(int32At(f_, qsizetype(block) * 512 + 4 * i));
            if (size_t(block) >= fat_.size())
                return *why = "table block " + std::to_string(block) + " is described by a block not yet read", false;
            const qint32 next = fat_[size_t(block)];
            if (next == -1)
                return true;
            if (next < 3)
                return *why = "table block " + std::to_string(block) + " links to " + std::to_string(next), false;
            block = next;
        }
    }

    QByteArray chainBytes(qint32 first) const
    {
        QByteArray out;
        for (qint32 b = first, steps = 0; b != -1 && steps < qint32(fat_.size()); b = fat_[size_t(b)], ++steps)
            out += f_.mid(qsizetype(b) * 512, 512);
        return out;
    }

    struct Record {
        QByteArray name;
        qint32 id, parent, type, start, size, compressed;
    };
    std::vector<Record> records() const
    {
        std::vector<Record> out;
        const QByteArray dir = chainBytes(1);
        for (qsizetype off = 0; off + 64 <= dir.size(); off += 64) {
            if (dir[off] == 0)
                continue;
            const char* p = dir.constData() + off;
            out.push_back({QByteArray(p, int(qstrnlen(p, 28))), int32At(dir, off + 28), int32At(dir, off + 32),
                           int32At(dir, off + 36), int32At(dir, off + 44), int32At(dir, off + 56), int32At(dir, off + 60)});
        }
        return out;
    }

    QByteArray content(const Record& r) const
    {
        const QByteArray packed = chainBytes(r.start).left(r.compressed);
        z_stream zs{};
        inflateInit2(&zs, -15);
        QByteArray out(r.size, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
        zs.avail_in = uInt(packed.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        const int rc = inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        return rc == Z_STREAM_END ? out : QByteArray();
    }

    const std::vector<qint32>& table() const { return fat_; }

private:
    QByteArray f_;
    std::vector<qint32> fat_;
};

QString configName(int i)
{
    return QStringLiteral("Site %1.C64R").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

// A store holds as much as a user puts in it: a thousand configurations of
// 10 KB each (10 MB, an allocation table of 160 blocks) are written, replaced,
// reopened and read back, and a reader that knows only the format finds every
// table block and every chain.
TEST(StoreGrowth, AThousandConfigurationsAreWrittenAndReadBackByTheFormatsRules)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    constexpr int Count = 1000;
    constexpr int Size = 10 * 1024;
    MemoryWriter memory;
    {
        TKestoCompoundFile store(path, "QMX64", 512, fixedClock(&memory));
        store.AddFolder("Configurations");
        store.SetCurrentDirectory("\\QMX64\\Configurations");
        memory.keep = false;
        for (int i = 0; i < Count; ++i)
            store.AddFile(configName(i), noise(Size, quint32(i)), Size);
        // Replacing frees and reuses blocks among the others.
        for (int i = 0; i < Count; i += 97) {
            memory.keep = i + 97 >= Count;
            store.ReplaceFile(configName(i), noise(Size / 2, quint32(i + Count)), Size / 2);
        }
    }
    ASSERT_GE(memory.image.size(), 10 * 1024 * 1024);
    dir.write("QMX64.CF", memory.image);

    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(path);
    reopened.SetCurrentDirectory("\\QMX64\\Configurations");
    ASSERT_EQ(reopened.rootDir().currentFolder->childCount(), Count);
    for (int i = 0; i < Count; ++i) {
        QByteArray back;
        reopened.OpenFile(configName(i), back);
        ASSERT_EQ(back, i % 97 == 0 ? noise(Size / 2, quint32(i + Count)) : noise(Size, quint32(i))) << i;
    }

    FormatReader reader(dir.read("QMX64.CF"));
    std::string why;
    ASSERT_TRUE(reader.readTable(&why)) << why;
    EXPECT_GT(reader.table().size(), 20000u);
    int files = 0;
    for (const auto& r : reader.records()) {
        if (r.type == 0)
            continue;
        const int i = QByteArray(r.name).mid(5, 4).toInt();
        const QByteArray expected = i % 97 == 0 ? noise(Size / 2, quint32(i + Count)) : noise(Size, quint32(i));
        ASSERT_EQ(reader.content(r), expected) << r.name.constData();
        ++files;
    }
    EXPECT_EQ(files, Count);

    // The checks of a save read the file in large reads: the structure's
    // blocks, spread over the whole file, with the gaps between them, and the
    // file whole at the end. A read a block would be a thousand reads, each a
    // round trip on a network or FUSE folder.
    {
        int reads = 0;
        platform::FileCalls calls;
        calls.pread = [&](int fd, void* into, size_t n, off_t at) {
            ++reads;
            return ::pread(fd, into, n, at);
        };
        platform::for_tests::FileCallsOverride counting(calls);
        reopened.ReplaceFile(configName(1), noise(Size, 7), Size);
        const int megabytes = int(memory.image.size() >> 20) + 1;
        // Three checks of the structure, a read of the file whole to write it and two to compare it.
        EXPECT_LE(reads, 10 * megabytes);
        QByteArray back;
        reopened.OpenFile(configName(1), back);
        EXPECT_EQ(back, noise(Size, 7));
    }
}

// Opening is linear in the records: a store of many small entries in one
// folder opens in a moment (it took minutes when each record was inserted
// into a sorted list on its own).
TEST(StoreGrowth, AStoreOfManyRecordsOpens)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    MemoryWriter memory;
    constexpr int Count = 20000;
    {
        TKestoCompoundFile store(path, "QMX64", 512, fixedClock(&memory));
        store.AddFile("seed", "x", 1);
    }
    // Build the directory by hand: one folder of Count empty files, in reverse
    // order (a writer other than ours), which the reader puts in order once.
    QByteArray records;
    auto record = [&](const QByteArray& name, qint32 id, qint32 parent, qint32 type) {
        QByteArray r(64, '\0');
        std::memcpy(r.data(), name.constData(), size_t(name.size()));
        putInt32(r, 28, id);
        putInt32(r, 32, parent);
        putInt32(r, 36, type);
        putInt32(r, 40, type ? 0x20 : 0x10);
        putInt32(r, 44, -2);
        records += r;
    };
    record("QMX64", 1, -1, 0);
    for (int i = Count - 1; i >= 0; --i)
        record(QStringLiteral("e%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1(), Count + 1 - i, 1, 1);
    const qint32 dirBlocks = qint32((records.size() + 511) / 512);
    const qint32 tableBlocks = (3 + dirBlocks + 127) / 128 + 1;
    const qint32 blocks = 128 * tableBlocks;
    QByteArray f(qsizetype(blocks) * 512, '\0');
    f.replace(0, 512, memory.image.left(512));
    std::vector<qint32> fat(size_t(blocks), -2);
    fat[0] = -1;
    // Table: block 2, then blocks 3 up; directory: block 1, then the blocks after.
    std::vector<qint32> tableChain{2};
    for (qint32 b = 3; qint32(tableChain.size()) < tableBlocks; ++b)
        tableChain.push_back(b);
    std::vector<qint32> dirChain{1};
    for (qint32 b = tableChain.back() + 1; qint32(dirChain.size()) < dirBlocks; ++b)
        dirChain.push_back(b);
    for (const auto* chain : {&dirChain, &tableChain})
        for (size_t i = 0; i < chain->size(); ++i)
            fat[size_t((*chain)[i])] = i + 1 < chain->size() ? (*chain)[i + 1] : -1;
    for (size_t i = 0; i < dirChain.size(); ++i)
        f.replace(qsizetype(dirChain[i]) * 512, 512, records.mid(qsizetype(i) * 512, 512).leftJustified(512, '\0'));
    for (size_t i = 0; i < tableChain.size(); ++i)
        for (int e = 0; e < 128; ++e)
            putInt32(f, qsizetype(tableChain[i]) * 512 + 4 * e, fat[i * 128 + size_t(e)]);
    dir.write("QMX64.CF", f);

    TKestoCompoundFile reopened("", "", 512);
    reopened.Open(path);
    ASSERT_EQ(reopened.rootDir().root->childCount(), Count);
    EXPECT_EQ(reopened.rootDir().root->child(0)->name(), "e000000");
    QByteArray empty;
    EXPECT_EQ(reopened.OpenFile("e019999", empty), 0);
}

// A full disk, here a file-size limit, refuses the write: the file and the
// store object stay as they were and the caller gets the error.
TEST(StoreSafety, AWriteBeyondASizeLimitKeepsTheStoreWhole)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    TKestoCompoundFile store(path, "QMX64", 512, fixedClock());
    store.AddFile("default", noise(20000, 1), 20000);
    const QByteArray before = dir.read("QMX64.CF");
    {
        FileSizeLimit limit(before.size());
        EXPECT_THROW(store.ReplaceFile("default", noise(40000, 2), 40000), ECompoundFileError);
        EXPECT_THROW(store.AddFile("preferences", noise(30000, 3), 30000), ECompoundFileError);
    }
    EXPECT_EQ(dir.read("QMX64.CF"), before);
    EXPECT_EQ(readAll(store, "default").toLatin1(), noise(20000, 1));
    EXPECT_EQ(store.rootDir().root->childCount(), 1);
}

namespace {
// Another copy of the program opens the store in a process of its own: 0
// when that says it is in use, else the process's wait status (1: it opened).
int anotherCopyOpening(const QString& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        TKestoCompoundFile second("", "", 512);
        try {
            second.Open(path);
        } catch (const ECompoundFileError& e) {
            _exit(e.message().contains(platform::messageText(platform::own_text::FileInUse)) ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : status;
}
} // namespace

// While a store is open, another program cannot open it to write over it.
TEST(StoreSafety, AStoreInUseIsRefusedToAnotherProgram)
{
    TempDir dir;
    const QString path = dir.file("QMX64.CF");
    {
        TKestoCompoundFile created(path, "QMX64", 512);
        EXPECT_FALSE(lockableByAnotherProcess(path));
    }
    EXPECT_TRUE(lockableByAnotherProcess(path));
    TKestoCompoundFile store("", "", 512);
    store.Open(path);
    store.AddFile("default", "one", 3);
    EXPECT_FALSE(lockableByAnotherProcess(path)) << "the lock follows the file through a rewrite";
    EXPECT_EQ(anotherCopyOpening(path), 0);
}

// A store the user made read-only (mode 0444, in a folder they may write) is
// reserved as a writable one is: a second copy's open says it is in use. A
// save does not replace it, and says why; nor one made read-only while the
// store has it open, whether or not the file's times show the change of mode.
// Root, who could write the file, sees the same: its mode is what the user
// asked for.
TEST(StoreSafety, AReadOnlyStoreIsReservedAndNotReplaced)
{
    using platform::messageText;
    namespace text = platform::own_text;
    struct Case {
        const char* what;
        bool whileOpen;
        bool timesHidden;
    };
    const std::vector<Case> cases = {
        {"made read-only before the open", false, false},
        {"made read-only while open", true, false},
        {"made read-only while open, where the file's times show no change", true, true},
    };
    bool noOrdinaryUser = false;
    for (const Case& c : cases) {
        TempDir dir;
        const QString path = dir.file("QMX64.CF");
        {
            TKestoCompoundFile created(path, "QMX64", 512, fixedClock());
            created.AddFile("default", "kept", 4);
        }
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chmod(native.constData(), c.whileOpen ? 0644 : 0444), 0);
        const QByteArray before = dir.read("QMX64.CF");
        const QString readOnly = messageText(text::StoreNotWritten, {path, messageText(text::StoreFileReadOnly)});
        auto tryIt = [&]() -> std::string {
            std::optional<platform::for_tests::FileTimesHidden> hidden;
            if (c.timesHidden)
                hidden.emplace();
            TKestoCompoundFile s("", "", 512, fixedClock());
            try {
                s.Open(path);
            } catch (const ECompoundFileError& e) {
                return "the open failed: " + e.message().toStdString();
            }
            if (readAll(s, "default") != "kept")
                return "its entry does not read";
            if (const int status = anotherCopyOpening(path))
                return "a second copy's open did not say it is in use (" + std::to_string(status) + ")";
            if (c.whileOpen && ::chmod(native.constData(), 0444) != 0)
                return "it could not be made read-only";
            // Opened again, it is taken as it is now.
            for (const bool reopened : {false, true}) {
                if (reopened && !store::reopenStore(s).isDone())
                    return "it could not be opened again";
                try {
                    s.ReplaceFile("default", "saved", 5);
                    return "a save replaced it";
                } catch (const ECompoundFileError& e) {
                    if (e.message() != readOnly)
                        return "the save said: " + e.message().toStdString();
                }
            }
            QByteArray now;
            struct stat st {};
            if (!platform::readWholeFile(path, now) || now != before)
                return "the file changed";
            if (::stat(native.constData(), &st) != 0 || (st.st_mode & 07777) != 0444)
                return "its mode changed";
            return {};
        };
        EXPECT_EQ(tryIt(), "") << c.what << (geteuid() == 0 ? ", as root" : ", as this user");
        // The ordinary user's run makes it read-only again.
        ASSERT_EQ(::chmod(native.constData(), c.whileOpen ? 0644 : 0444), 0);
        const auto asUser = runAsOrdinaryUser(dir.path(), tryIt);
        noOrdinaryUser = !asUser;
        EXPECT_EQ(asUser.value_or(""), "") << c.what << ", as an ordinary user";
    }
    if (noOrdinaryUser) {
        GTEST_SKIP() << "no ordinary user to switch to: tried as " << (geteuid() == 0 ? "root" : "this user") << " only";
    }
}
