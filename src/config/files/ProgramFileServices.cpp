#include "config/files/ProgramFileServices.h"

#include "config/store/CompoundStore.h"
#include "image/PanelImage.h"

namespace files {

void packCurrentImage()
{
    if (CurrentPanel)
        CurrentPanel->Pack();
}

BlockChecksums currentBlockChecksums()
{
    BlockChecksums crc{};
    for (std::size_t i = 0; i < crc.size(); ++i)
        crc[i] = PcBlockCrc[i];
    return crc;
}

void setCurrentBlockChecksums(const BlockChecksums& crc)
{
    for (std::size_t i = 0; i < crc.size(); ++i)
        PcBlockCrc[i] = crc[i];
}

void replaceImageFor(std::uint8_t dataVersion)
{
    ReplaceCurrentPanel(dataVersion);
}

std::optional<QByteArray> readStoreRootEntry(const QString& name)
{
    return store::readRootEntry(CompoundStore, name, true);
}

KeptEntry keepStoreRootEntry(const QString& name)
{
    return store::keepUnreadableRootEntry(CompoundStore, name);
}

bool writeStoreRootEntry(const QString& programName, const QString& name, const QByteArray& bytes, QString* error)
{
    return store::replaceRootEntry(CompoundStore, programName, name, bytes, error);
}

} // namespace files
