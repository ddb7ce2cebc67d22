// The image read and write end to end: the link and the transfer on a
// virtual clock against the in-process simulated panel.
#include "SimHarness.h"

#include "image/FieldWalker.h"
#include "image/PanelImage.h"
#include "config/model/SectionRegistry.h"
#include "image/RecordBytes.h"
#include "link/PanelImageTransfer.h"
#include "link/TransferHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace panellink;

namespace {

class RecordingTransferHost : public TransferHost {
public:
    bool editing = true;
    int showAllPages_ = 0;
    int pageChanges = 0;
    int configDataVersion = -1;
    bool configPresent = false;
    int progress = -1;
    bool notice = false;

    void setEditingEnabled(bool on) override { editing = on; }
    void showAllPages() override { ++showAllPages_; }
    void pageChangeAfterRead() override { ++pageChanges; }
    void setConfigDataVersion(std::uint8_t dv) override { configDataVersion = dv; }
    void setConfigPresent() override { configPresent = true; }
    void setProgress(int p) override { progress = p; }
    void setNoticePending(bool on) override { notice = on; }
};

QByteArray imageBytes(const PANEL_BASE& p)
{
    return QByteArray(reinterpret_cast<const char*>(p.panelImage), p.imageSize);
}

// The link with the transfer wired in, the configuration model held as
// plain records, and a panel whose image is a valid configuration.
class TransferRig {
public:
    explicit TransferRig(std::uint8_t dv) : sim(dv), transfer(sim.link.state(), sim.trace, host)
    {
        sim.link.setImageTransfer(&transfer);
        // The panel's image: random bytes put through the field maps until
        // they are what a configuration model in its factory state unpacks
        // and packs back.
        PANEL_BASE* p = ReplaceCurrentPanel(dv);
        std::mt19937 rng(dv);
        for (int i = 0; i < p->imageSize; ++i)
            p->panelImage[i] = static_cast<std::uint8_t>(rng());
        for (int round = 0; round < 2; ++round) {
            InitialiseAllSections(true);
            p->Unpack();
            p->Pack();
        }
        sim.panel.image() = imageBytes(*p);
        sim.panel.recomputeChecksums();
        ReleaseCurrentPanel();
        InitialiseAllSections(true);
    }
    ~TransferRig()
    {
        ReleaseCurrentPanel();
        InitialiseAllSections(true);
    }

    // Requests of one letter the panel received since the record was cleared.
    std::vector<panelsim::ReceivedRequest> requestsOf(char letter) const
    {
        std::vector<panelsim::ReceivedRequest> out;
        for (const auto& r : sim.panel.requests())
            if (r.letter == letter)
                out.push_back(r);
        return out;
    }

    bool idle() const { return sim.link.state().ActiveCommand == 0 && sim.link.state().PendingCommand == 0; }

    // Runs a read and waits until the link is idle again.
    bool read()
    {
        if (!transfer.startRead())
            return false;
        return sim.stepUntil([this] { return idle(); }, 20000);
    }
    bool write()
    {
        if (!transfer.startWrite())
            return false;
        return sim.stepUntil([this] { return idle(); }, 20000);
    }

    SimHarness sim;
    RecordingTransferHost host;
    PanelImageTransfer transfer;
    RecordBytes& model = imageRecords();
};

// Every record of the configuration model, byte for byte.
std::vector<QByteArray> modelSnapshot()
{
    std::vector<QByteArray> out;
    for (int k = 0; k <= static_cast<int>(RecordKind::Misc); ++k) {
        const auto kind = static_cast<RecordKind>(k);
        const RecordShape shape = ShapeOf(kind);
        for (int i = 0; i < shape.count; ++i)
            out.emplace_back(reinterpret_cast<const char*>(imageRecords().record(kind, i)), shape.size);
    }
    return out;
}

} // namespace

class FullRead : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(FullRead, LandsInTheModelFieldForFieldAndBecomesTheBaseline)
{
    const std::uint8_t dv = GetParam();
    TransferRig rig(dv);
    ASSERT_TRUE(rig.sim.connect());
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.read());

    ASSERT_NE(CurrentPanel, nullptr);
    EXPECT_EQ(CurrentPanel->dataVersion(), dv);
    EXPECT_EQ(imageBytes(*CurrentPanel), rig.sim.panel.image());
    EXPECT_EQ(std::memcmp(CurrentPanel->baseline, CurrentPanel->panelImage, CurrentPanel->imageSize), 0);

    // Every record field holds what the panel's bytes unpack to.
    const auto afterRead = modelSnapshot();
    InitialiseAllSections(true);
    std::memcpy(CurrentPanel->panelImage, rig.sim.panel.image().constData(), CurrentPanel->imageSize);
    CurrentPanel->Unpack();
    const auto expected = modelSnapshot();
    ASSERT_EQ(afterRead.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(afterRead[i], expected[i]) << "record " << i;
    EXPECT_NE(expected, (InitialiseAllSections(true), modelSnapshot())); // the panel's data is not the factory state

    // Whole chunks of 64 from the image start, the last one shorter.
    const auto reads = rig.requestsOf('E');
    const int size = CurrentPanel->imageSize;
    ASSERT_EQ(static_cast<int>(reads.size()), (size + 63) / 64);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].address, rig.sim.panel.imageStart() + 64 * i);
        EXPECT_EQ(reads[i].n, std::min(64, size - 64 * static_cast<int>(i)));
    }
    const LinkState& st = rig.sim.link.state();
    EXPECT_TRUE(st.ImageExchanged);
    EXPECT_EQ(rig.host.configDataVersion, dv);
    EXPECT_TRUE(rig.host.configPresent);
    EXPECT_EQ(rig.host.progress, 100);
    EXPECT_EQ(rig.host.pageChanges, 1);
    EXPECT_TRUE(rig.host.editing);
    // Polling resumes.
    rig.sim.panel.clearRecord();
    rig.sim.step(40);
    const auto polls = rig.sim.panel.requestLetters();
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(std::count(polls.begin(), polls.end(), 'N'), static_cast<long>(polls.size()));
}

INSTANTIATE_TEST_SUITE_P(DataVersions, FullRead, ::testing::Values(0x1A, 0x1B, 0x1C));

TEST(ImageRead, SecondReadSkipsMatchingBlocksAndReadsOnlyTheChangedOne)
{
    TransferRig rig(0x1B);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.read());

    // Matching checksums: completes on the transmit side, no request at all.
    rig.sim.panel.clearRecord();
    rig.host.pageChanges = 0;
    ASSERT_TRUE(rig.read());
    EXPECT_TRUE(rig.requestsOf('E').empty());
    EXPECT_EQ(rig.host.progress, 100);
    EXPECT_EQ(rig.host.pageChanges, 0);

    // The panel's block 2 changes (and it says so in the next identify).
    const auto blocks = rig.sim.panel.blocks();
    const auto [offset2, size2] = blocks[2];
    rig.sim.panel.image()[offset2 + 100] = char(rig.sim.panel.image()[offset2 + 100] ^ 0x01);
    rig.sim.panel.recomputeChecksums();
    rig.sim.link.state().Identity.blockCrc[2] = rig.sim.panel.blockChecksums()[2];
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.read());
    const auto reads = rig.requestsOf('E');
    ASSERT_FALSE(reads.empty());
    const int start = rig.sim.panel.imageStart();
    EXPECT_EQ(reads.front().address, start + offset2);
    int bytes = 0;
    for (const auto& r : reads) {
        EXPECT_GE(r.address, start + offset2);
        EXPECT_LT(r.address, start + offset2 + size2); // a chunk may run on into block 3, none starts there
        bytes += r.n;
    }
    EXPECT_EQ(bytes, (size2 + 63) / 64 * 64);
    EXPECT_EQ(imageBytes(*CurrentPanel), rig.sim.panel.image());
}

TEST(ImageRead, SixthBlockOfA1CComparesWithTheBytesAfterTheFiveChecksums)
{
    TransferRig rig(0x1C);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.read());
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.read());
    // The panel reports no sixth checksum: block 5 (7 bytes) is read again.
    const auto reads = rig.requestsOf('E');
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].address, rig.sim.panel.imageStart() + 2806);
    EXPECT_EQ(reads[0].n, 7);
}

TEST(ImageRead, NeverReadsPastTheImageObjectWhateverSizeThePanelReports)
{
    TransferRig rig(0x1B);
    ASSERT_TRUE(rig.sim.connect());
    rig.sim.link.state().Identity.imageSize = 0xFFFF;
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.read());
    int bytes = 0;
    for (const auto& r : rig.requestsOf('E'))
        bytes += r.n;
    EXPECT_EQ(bytes, CurrentPanel->imageSize);
    EXPECT_EQ(imageBytes(*CurrentPanel), rig.sim.panel.image());
}

TEST(ImageWrite, AfterARead_OnlyTheRunAtTheChangedUserCodeGoesOutThenTheChecksumRequest)
{
    TransferRig rig(0x1C);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.read());

    // User 50 becomes a code user with a new code.
    std::uint8_t* user = rig.model.record(RecordKind::User, 50);
    user[115] = 0;
    WriteRecordText(user + 101, 6, "918273");
    PANEL_BASE& p = *CurrentPanel;
    const QByteArray before = imageBytes(p);
    p.Pack();
    int firstChanged = -1, lastChanged = -1;
    for (int i = 0; i < p.imageSize; ++i)
        if (p.panelImage[i] != static_cast<std::uint8_t>(before[i])) {
            if (firstChanged < 0)
                firstChanged = i;
            lastChanged = i;
        }
    ASSERT_GE(firstChanged, 0);
    ASSERT_LT(lastChanged - firstChanged, 32);

    ASSERT_FALSE(rig.transfer.checkWrite(0x1C).has_value());
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.write());

    const auto writes = rig.requestsOf('e');
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, rig.sim.panel.imageStart() + firstChanged);
    EXPECT_EQ(writes[0].n, 32);
    EXPECT_EQ(writes[0].data, imageBytes(p).mid(firstChanged, 32));
    const auto letters = rig.sim.panel.requestLetters();
    ASSERT_GE(letters.size(), 2u);
    EXPECT_EQ(letters[letters.size() - 2], 'e');
    EXPECT_EQ(letters.back(), 's');
    const auto forces = rig.requestsOf('s');
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].data, QByteArray(reinterpret_cast<const char*>(rig.sim.link.state().Identity.Sec_Code.data()), 8));

    EXPECT_EQ(rig.sim.panel.image(), imageBytes(p));
    EXPECT_TRUE(rig.host.notice);
    EXPECT_EQ(std::memcmp(p.baseline, p.panelImage, p.imageSize), 0);
    // The panel's new checksums replace the five of the session.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(rig.sim.link.state().Identity.blockCrc[k], rig.sim.panel.blockChecksums()[k]) << k;
}

TEST(ImageWrite, FirstWriteOfASessionSendsEveryByteOfEachDifferingBlock)
{
    TransferRig rig(0x1B);
    ASSERT_TRUE(rig.sim.connect());
    // A configuration that differs from the panel in every block.
    ReplaceCurrentPanel(0x1B);
    rig.sim.panel.clearRecord();
    ASSERT_TRUE(rig.write());
    int bytes = 0;
    for (const auto& r : rig.requestsOf('e')) {
        EXPECT_LE(r.n, 32);
        bytes += r.n;
    }
    EXPECT_EQ(bytes, CurrentPanel->imageSize);
    EXPECT_EQ(rig.sim.panel.image(), imageBytes(*CurrentPanel));
    EXPECT_EQ(rig.requestsOf('s').size(), 1u);
}

TEST(ImageWrite, RefusedUnlessTheConfigurationFitsThePanel)
{
    const struct {
        std::uint8_t config, panel;
        int message; // 0: allowed
    } cases[] = {
        {0x1C, 0x1C, 0}, {0x1B, 0x1C, 0}, {0x1C, 0x1B, 0},
        {0x1A, 0x1B, 349}, {0x1A, 0x1A, 348}, {0x1C, 0x1A, 348}, {0x00, 0x1C, 349},
    };
    for (const auto& c : cases) {
        TransferRig rig(c.panel);
        rig.sim.link.state().Identity.dataVersion = c.panel;
        ReplaceCurrentPanel(c.panel);
        const auto refusal = rig.transfer.checkWrite(c.config);
        if (c.message == 0) {
            EXPECT_FALSE(refusal.has_value()) << int(c.config) << "/" << int(c.panel);
        } else {
            ASSERT_TRUE(refusal.has_value()) << int(c.config) << "/" << int(c.panel);
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_EQ(refusal->caption, 43);
        }
    }
}

// Each fault of the panel line during a read: the repeat recovers it, or the
// session ends; a read never completes with bytes other than the panel's.
TEST(ImageTransferFaults, EachKnobRecoversOrEndsTheSession)
{
    using K = panelsim::Fault::Kind;
    const struct {
        const char* name;
        panelsim::Fault fault;
        bool recovers;
    } cases[] = {
        {"drop", {K::Drop, 'E', 3, 0}, true},
        {"duplicate", {K::Duplicate, 'E', 5, 0}, true},
        {"corrupt", {K::Corrupt, 'E', 3, 0}, true},
        {"noise", {K::Noise, 'E', 3, 0}, true},
        {"late", {K::Delay, 'E', 2, 50}, true},
        {"late write", {K::Delay, 'e', 2, 50}, true},
        {"dropped write", {K::Drop, 'e', 2, 0}, true},
        {"dropped checksum reply", {K::Drop, 's', 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig rig(0x1B);
        ASSERT_TRUE(rig.sim.connect());
        rig.sim.panel.addFault(c.fault);
        const bool writing = c.fault.letter != 'E';
        if (writing)
            ReplaceCurrentPanel(0x1B); // differs from the panel in every block
        ASSERT_TRUE(writing ? rig.write() : rig.read());
        EXPECT_TRUE(rig.sim.link.state().InSession);
        EXPECT_EQ(imageBytes(*CurrentPanel), rig.sim.panel.image());
        EXPECT_TRUE(rig.sim.link.state().ImageExchanged);
    }
}

TEST(ImageTransferFaults, SilenceEndsTheSessionWithoutCompletingAndFreesTheEditor)
{
    TransferRig rig(0x1B);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.transfer.startRead());
    rig.host.editing = false; // the read button disables the editor
    rig.sim.step(100);        // a few chunks arrive
    rig.sim.panel.setSilent(true);
    ASSERT_TRUE(rig.sim.stepUntil([&] { return rig.sim.link.state().SessionEnded; }, 1000));
    EXPECT_EQ(rig.host.configDataVersion, -1);
    EXPECT_FALSE(rig.host.configPresent);
    EXPECT_FALSE(rig.sim.link.state().ImageExchanged);
    EXPECT_NE(imageBytes(*CurrentPanel), rig.sim.panel.image());
    EXPECT_EQ(rig.sim.host.count("offlineControls"), 1);
    // Reported as not completed, after the session's own end.
    EXPECT_EQ(rig.sim.host.calls.back(), "notCompleted E");
}

// A transfer the end of the session cuts off, or one Stop gives up (in
// flight or still queued), is reported once when the session has ended,
// with what cut it off; one that completed before is not.
TEST(ImageTransferFaults, AnUnfinishedTransferIsReportedOnceWithWhatCutItOff)
{
    enum class End { Silence, Stop, StopUnanswered };
    const struct {
        const char* name;
        bool writing;
        int ticksBefore; // of the transfer before its end
        End end;
        const char* report;
    } cases[] = {
        {"silent during a read", false, 100, End::Silence, "notCompleted E"},
        {"silent during a write", true, 100, End::Silence, "notCompleted e"},
        {"stopped during a read", false, 100, End::Stop, "notCompleted E by Stop"},
        {"stopped during a write", true, 100, End::Stop, "notCompleted e by Stop"},
        {"stopped before the write went out", true, 0, End::Stop, "notCompleted e by Stop"},
        {"stopped during a write, the quit unanswered", true, 100, End::StopUnanswered, "notCompleted e by Stop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferRig rig(0x1B);
        ASSERT_TRUE(rig.sim.connect());
        if (c.writing)
            ReplaceCurrentPanel(0x1B); // differs from the panel in every block
        ASSERT_TRUE(c.writing ? rig.transfer.startWrite() : rig.transfer.startRead());
        rig.sim.step(c.ticksBefore);
        if (c.end == End::Silence || c.end == End::StopUnanswered)
            rig.sim.panel.setSilent(true);
        if (c.end != End::Silence)
            rig.sim.link.requestStop();
        ASSERT_TRUE(rig.sim.stepUntil([&] { return rig.sim.link.state().SessionEnded; }, 1000));
        int reports = 0;
        for (const auto& call : rig.sim.host.calls)
            reports += call.rfind("notCompleted", 0) == 0;
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(rig.sim.host.calls.back(), c.report);
        const std::vector<char> sent = rig.sim.sentLetters();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 's'), 0) << "a write cut off never asks for new checksums";
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 'e') > 0, c.writing && c.ticksBefore > 0);
    }
    // Completed, then silence or Stop: the session ends without a report.
    for (const End end : {End::Silence, End::Stop}) {
        TransferRig rig(0x1B);
        ASSERT_TRUE(rig.sim.connect());
        ReplaceCurrentPanel(0x1B);
        ASSERT_TRUE(rig.write());
        ASSERT_TRUE(rig.read());
        if (end == End::Silence)
            rig.sim.panel.setSilent(true);
        else
            rig.sim.link.requestStop();
        ASSERT_TRUE(rig.sim.stepUntil([&] { return rig.sim.link.state().SessionEnded; }, 1000));
        for (const auto& call : rig.sim.host.calls)
            EXPECT_NE(call.rfind("notCompleted", 0), 0u) << call;
    }
}

TEST(ImageTransferFaults, StaleChunkReplyNeverShiftsTheImage)
{
    TransferRig rig(0x1B);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.transfer.startRead());
    // A reply for an address other than the one asked, and one carrying more
    // than was asked, arrive before every real chunk reply.
    const std::uint16_t start = rig.sim.panel.imageStart();
    for (int i = 0; i < 5; ++i) {
        rig.sim.step(10);
        rig.sim.panel.sendUnsolicited('E', start, 64, QByteArray(64, '\x77'), rig.sim.clock.now());
        rig.sim.panel.sendUnsolicited('E', start + 64 * 40, 64, QByteArray(64, '\x66'), rig.sim.clock.now());
    }
    ASSERT_TRUE(rig.sim.stepUntil([&] { return rig.idle(); }, 20000));
    EXPECT_EQ(imageBytes(*CurrentPanel), rig.sim.panel.image());
}

TEST(ImageTransferTrace, LinesOfAReadAndAWriteWithTheAccessCodeMasked)
{
    TempDir dir;
    TransferRig rig(0x1C);
    rig.sim.trace.setPath(dir.file(QStringLiteral("QMX64.LOG")));
    rig.sim.trace.setEnabled(true);
    ASSERT_TRUE(rig.sim.connect());
    ASSERT_TRUE(rig.read());
    ASSERT_TRUE(rig.read());
    ASSERT_TRUE(rig.write());
    const QString log = QString::fromLatin1(dir.read(QStringLiteral("QMX64.LOG")));
    auto lineCount = [&](const QString& text) { return log.count(QStringLiteral(" - ") + text); };
    EXPECT_EQ(lineCount(QStringLiteral("VQ >> PC Start\n")), 2);
    EXPECT_EQ(lineCount(QStringLiteral("Transfer VQ > PC Complete\n")), 2); // the second reads block 5 again
    EXPECT_EQ(lineCount(QStringLiteral("CRC-In 0 Match\n")), 1);
    EXPECT_EQ(lineCount(QStringLiteral("PC >> VQ Start\n")), 1);
    EXPECT_EQ(lineCount(QStringLiteral("Force CRC Generation on Panel\n")), 1);
    // The first read: every block differs, each with both checksums.
    const auto crcs = rig.sim.panel.blockChecksums();
    EXPECT_TRUE(log.contains(QStringLiteral("CRC-Out 2 Mismatch [")));
    EXPECT_TRUE(log.contains(QString::asprintf(" - %04X]\n", crcs[2])));
    // Block 5 of a 1C compares with access-code bytes, which stay out of the trace.
    EXPECT_TRUE(log.contains(QStringLiteral("CRC-Out 5 Mismatch [")));
    EXPECT_TRUE(log.contains(QStringLiteral(" - ****]\n")));
    const auto& code = rig.sim.link.state().Identity.Sec_Code;
    EXPECT_FALSE(log.contains(QString::asprintf("%02X%02X]", code[1], code[0])));
}
