#include "FakeFileHost.h"

#include "config/files/ConfigFileCommands.h"
#include "config/files/ConfigState.h"
#include "config/files/ProgramFileServices.h"
#include "config/model/SectionRegistry.h"
#include "config/store/CompoundStore.h"
#include "image/PanelImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace files;

namespace {

// The scripted window, but with the real store and image object behind it.
class RealServicesHost : public FakeFileHost {
public:
    using FakeFileHost::FakeFileHost;
    void packImageIfAny() override
    {
        if (CurrentPanel)
            CurrentPanel->Pack();
    }
    BlockChecksums pcBlockCrc() override
    {
        BlockChecksums crc{};
        std::copy_n(PcBlockCrc.begin(), crc.size(), crc.begin());
        return crc;
    }
    void setPcBlockCrc(const BlockChecksums& c) override { std::copy(c.begin(), c.end(), PcBlockCrc.begin()); }
    void replaceImageObject(std::uint8_t v) override { ReplaceCurrentPanel(v); }
    store::EntryRead readStoreEntry(const QString& n) override { return readStoreRootEntry(n); }
    store::StoreOutcome writeStoreEntry(const QString& n, const QByteArray& b) override
    {
        return writeStoreRootEntry("QMX64", n, b);
    }
    KeptEntry keepUnreadableStoreEntry(const QString& n) override { return keepStoreRootEntry(n); }
};

} // namespace

TEST(ProgramFileServices, DefaultsGoThroughTheStoreAndChecksumsThroughTheImage)
{
    TempDir dir;
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    RealServicesHost host(dir.path());
    ConfigFileCommands commands(host);

    // No entry yet: factory defaults are built and stored; the next start reads them.
    commands.LoadOrBuildDefaults();
    ASSERT_TRUE(readStoreRootEntry("default").content);
    Users.RecordAt(1)->name() = "Stored";
    commands.SaveAsDefaults();
    Users.RecordAt(1)->name() = "Other";
    commands.LoadOrBuildDefaults();
    EXPECT_EQ(Users.RecordAt(1)->name().str(), "Stored");

    // A file saved while an image object exists carries its block checksums.
    ReplaceCurrentPanel(0x1C);
    host.fileNames.push_back(dir.file("c.C64R"));
    ASSERT_TRUE(commands.Save());
    const BlockChecksums packed = host.pcBlockCrc();
    EXPECT_NE(packed, BlockChecksums{});
    ReleaseCurrentPanel();
    ASSERT_TRUE(commands.LoadConfigFile(dir.file("c.C64R")));
    EXPECT_EQ(host.pcBlockCrc(), packed);
    ASSERT_NE(CurrentPanel, nullptr);
    EXPECT_EQ(CurrentPanel->imageSize, 2813);
    EXPECT_EQ(BlockCount, 6);
    ReleaseCurrentPanel();
}

// A "default" entry that cannot be read is kept beside the store before the
// factory defaults replace it, and the system log says where.
TEST(ProgramFileServices, AnUnreadableDefaultEntryIsKeptBeforeItIsReplaced)
{
    TempDir dir;
    ASSERT_TRUE(store::openCompoundStore(dir.path()).isDone());
    ASSERT_TRUE(writeStoreRootEntry("QMX64", "default", "\x01\x1c damaged").isDone());
    RealServicesHost host(dir.path());
    ConfigFileCommands commands(host);
    commands.LoadOrBuildDefaults();

    EXPECT_EQ(dir.read("QMX64.CF.default.bad"), QByteArray("\x01\x1c damaged"));
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains("QMX64.CF.default.bad")) << host.log[0].toStdString();
    const auto rebuilt = readStoreRootEntry("default").content;
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(*rebuilt, QByteArray("\x01\x1c damaged"));

    // A missing entry is simply built: nothing to keep, nothing logged.
    host.log.clear();
    CompoundStore->SetCurrentDirectory("\\");
    CompoundStore->DeleteFile("default");
    commands.LoadOrBuildDefaults();
    EXPECT_TRUE(host.log.isEmpty());
}
