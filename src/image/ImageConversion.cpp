/*
 * Drives the whole conversion between a panel object's image and the section records. pack zeroes
 * the image, runs the block walkers in Pack mode, then stores each block's CRC in PcBlockCrc;
 * unpack runs the same walkers in Unpack mode. Version steps surround the walk: 1C decides the
 * expander boards first, and 1B hands the miscellaneous record's clock copy to the environment
 * before packing and writes the held clock back after unpacking. While tracing, both write a
 * masked dump; pack also traces both checksum sets, and unpack writes the offset listing.
 */
#include "image/ImageConversion.h"

#include "image/Crc16.h"
#include "image/FieldWalker.h"
#include "image/ImageBlocks.h"
#include "image/ImageEnvironment.h"
#include "image/PanelImage.h"
#include "platform/SafeFile.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

constexpr int ClockCopyOffset = 130; // MiscRecord's copy of the clock record
constexpr int UserEntriesOffset = 6;  // within block 2
constexpr int UserEntrySize = 8;
constexpr int PanelUserCount = 100;

// Blocks are walked in order 0 to 4, and block 5 is walked only when the layout has it, which is
// 1C alone.
void walkAll(FieldWalker& w, const ImageLayout& layout)
{
    WalkBlock0(w, layout.blocks[0].offset);
    WalkBlock1(w, layout.blocks[1].offset);
    WalkBlock2(w, layout.blocks[2].offset);
    WalkBlock3(w, layout.blocks[3].offset);
    WalkBlock4(w, layout.blocks[4].offset);
    if (layout.blockCount > 5)
        WalkBlock5(w, layout.blocks[5].offset);
}

// Each line is converted to Latin-1 and ended with CRLF.
QByteArray textFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toLatin1() + "\r\n";
    return bytes;
}

// The masked dump is written atomically to the program folder; a failed write is only traced.
void writeDump(const PANEL_BASE& panel, const char* fileName, const char* errorName)
{
    const QString path = QDir(image_env::programDir()).filePath(QString::fromLatin1(fileName));
    if (const platform::Outcome written = platform::writeFileAtomically(path, ImageConversion::maskedDump(panel));
        !written.isDone())
        image_env::trace(QStringLiteral("*** ERROR *** Open %1 - %2").arg(QLatin1String(errorName), written.reason()));
}

// The panel reports five block checksums; what the link compares a sixth
// block with is the start of the access code, which no trace may show.
constexpr int PanelReportedChecksums = 5;

// Blocks at or past shownBlocks print as [****]. Example: with 6 blocks and 5 shown, the sixth
// reads [****].
QString checksumLine(const char* label, int blocks, std::uint16_t (*crcOf)(int), int shownBlocks)
{
    QString line = QLatin1String(label);
    for (int i = 0; i < blocks; ++i)
        line += i < shownBlocks ? QString::asprintf(" [%04X]", static_cast<unsigned>(crcOf(i)))
                                : QStringLiteral(" [****]");
    return line;
}

int blocksToChecksum(const PANEL_BASE& panel)
{
    // BlockCount is limited to the range 0 to this panel's blockCount.
    return std::clamp(BlockCount, 0, panel.layout().blockCount);
}

} // namespace

namespace ImageConversion {

void pack(PANEL_BASE& panel)
{
    const ImageLayout& layout = panel.layout();
    // Zeroing first keeps any byte that no walker writes, such as the reserved pair in block 1, at
    // 0.
    std::memset(panel.panelImage, 0, static_cast<std::size_t>(panel.imageSize));

    FieldWalker w(FieldWalker::Mode::Pack, layout.dataVersion, panel.panelImage, panel.imageSize, imageRecords());
    // Run before the walk so that the miscellaneous byte it sets is the one that gets packed.
    if (layout.dataVersion == DataVersion1C)
        DecideExpanderBoards(w);
    if (layout.dataVersion == DataVersion1B) {
        ClockRecordBytes clock;
        std::copy_n(w.rec(RecordKind::Misc, 0) + ClockCopyOffset, clock.size(), clock.begin());
        image_env::setPanelClock(clock);
    }
    walkAll(w, layout);

    // Checksums over this object's own blocks; a BlockCount beyond the
    // variant's blocks would reach table entries an earlier object left.
    const int blocks = blocksToChecksum(panel);
    for (int i = 0; i < blocks; ++i) {
        const BlockSpan& span = layout.blocks[i];
        // PcBlockCrc[i] is the CRC-16 of block i's bytes in the freshly packed image.
        PcBlockCrc[i] = CalcCrc16(panel.panelImage + span.offset, static_cast<std::size_t>(span.size));
    }

    if (image_env::tracing()) {
        writeDump(panel, "Pack.dmp", "Pack.dmp");
        // The PC line shows every block; the panel line shows only the five checksums the panel
        // reports.
        image_env::trace(checksumLine("  QMX   :", blocks, [](int i) { return PcBlockCrc[i]; }, blocks));
        image_env::trace(checksumLine("  Panel :", blocks, [](int i) { return image_env::panelBlockCrc(i); },
                                     PanelReportedChecksums));
        image_env::trace(QStringLiteral("Now Packed"));
    }
}

void unpack(PANEL_BASE& panel)
{
    const ImageLayout& layout = panel.layout();
    if (image_env::tracing()) {
        writeDump(panel, "Unpack.dmp", "UnPack.dmp");
        // The 1B listing goes to the current folder; other versions use the program folder.
        const QString folder = layout.dataVersion == DataVersion1B ? image_env::currentDir() : image_env::programDir();
        // A listing that cannot be written is skipped.
        static_cast<void>(platform::writeFileAtomically(QDir(folder).filePath(QStringLiteral("Offsets.dta")),
                                                        textFile(offsetListing(layout.dataVersion, imageRecords()))));
    }

    FieldWalker w(FieldWalker::Mode::Unpack, layout.dataVersion, panel.panelImage, panel.imageSize, imageRecords());
    walkAll(w, layout);
    if (layout.dataVersion == DataVersion1B) {
        // After the walk, the held clock overwrites the record's clock copy at offset 130.
        const ClockRecordBytes clock = image_env::panelClock();
        std::copy(clock.begin(), clock.end(), w.rec(RecordKind::Misc, 0) + ClockCopyOffset);
    }

    // A 1A unpack writes no completion trace.
    if (layout.dataVersion != DataVersion1A)
        image_env::trace(QStringLiteral("Now UnPacked"));
}

QStringList offsetListing(std::uint8_t dataVersion, RecordBytes& records)
{
    const ImageLayout* layout = LayoutForDataVersion(dataVersion);
    // An unknown data version gives an empty listing.
    if (!layout)
        return {};
    // The list walker has no image buffer and works from the layout's size.
    FieldWalker w(FieldWalker::Mode::List, dataVersion, nullptr, layout->imageSize, records);
    walkAll(w, *layout);
    return w.listing();
}

QByteArray maskedDump(const PANEL_BASE& panel)
{
    QByteArray bytes(reinterpret_cast<const char*>(panel.panelImage), panel.imageSize);
    const auto blank = [&bytes](int offset, int size) {
        std::fill_n(bytes.begin() + offset, size, static_cast<char>(DumpMaskByte));
    };
    const ImageLayout& layout = panel.layout();
    blank(layout.blocks[1].offset, 8); // access code
    const int users = layout.blocks[2].offset;
    blank(users, 6); // installer code
    for (int i = 0; i < PanelUserCount; ++i) {
        const int entry = users + UserEntriesOffset + UserEntrySize * i;
        // A user's six code bytes are masked only when IsPinUser accepts the type byte stored at
        // entry + 1.
        if (IsPinUser(panel.dataVersion(), i, panel.panelImage[entry + 1]))
            blank(entry + 2, 6);
    }
    return bytes;
}

} // namespace ImageConversion
