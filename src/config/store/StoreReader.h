#pragma once
#include "config/store/FatTable.h"
#include "config/store/RootDir.h"
#include "config/store/StoreImage.h"
#include "config/store/StoreRecords.h"

#include <QByteArray>
#include <memory>
#include <vector>

// Reads a store file's bytes into its structures, refusing anything damaged:
// every block read must lie in the file, every chain must be finite, match its
// entry's size and share no block with another chain. Only the blocks it
// looks at are read from the file. Blocks beyond the file's end raise
// EStoreCutShort; a read that ends early, EStoreReadEndedEarly.
class StoreReader {
public:
    explicit StoreReader(StoreImage& image);

    void checkSignature();
    TAbSystemBlock BuildSysBlock();
    TAbFATTable BuildFat();
    // `asWritten` (when given): whether this system's persistence steps
    // would write the directory and the table back byte for byte as read.
    std::unique_ptr<TAbRootDir> BuildRootDir(const TAbFATTable& fat, bool* asWritten = nullptr);
    // The data of a file's chain: 512 bytes of each block, the rest of the last one dropped.
    static QByteArray fileData(StoreImage& image, const TAbFATTable& fat, const TAbDirectoryEntry& e);

private:
    void checkInFile(qint32 block) const;
    const char* block(qint32 block);
    QByteArray readChain(const std::vector<qint32>& chain);
    // The reason, which names the chain's owner, is made only when it is
    // raised: opening thousands of entries formats no name.
    template <class Reason>
    void claim(const TAbFATTable& fat, const std::vector<qint32>& chain, Reason sharedBlock);

    StoreImage& image_;
    qint64 blocksInFile_;
    std::vector<bool> owners_;
};
