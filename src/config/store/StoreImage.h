#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <unordered_map>

namespace platform { class FileLock; }

// The bytes of a store's file in memory. A store built in memory holds its
// file whole. An opened store holds only the blocks written since it was
// opened and reads any other block from the locked file when asked for it:
// opening reads what it checks (the system block, the allocation table and
// the directory), reading an entry reads that entry's blocks, and the file is
// read whole only when it is to be written, so a large store opens without
// reading its entries, and once open keeps no copy of what it read (the
// store's check keeps the blocks opening read until its first write).
class StoreImage {
public:
    StoreImage() = default; // whole and empty
    explicit StoreImage(QByteArray whole) : whole_(std::move(whole)) {}
    // The opened file of `size` bytes, read through the store's lock, which
    // holds the file open for as long as the store has it.
    StoreImage(const platform::FileLock& file, const QString& fileName, qint64 size);

    qsizetype size() const { return isWhole() ? whole_.size() : size_; }
    bool isWhole() const { return file_ == nullptr; }

    // The 512 bytes of a block within the image; the tail of a last block cut
    // short reads as zeros. The pointer holds until the next call on this
    // image. ECompoundFileError when the file does not give the block.
    const char* block(qint32 block);
    // Sets a whole block to n bytes of data followed by zeros; a block beyond
    // the end lengthens the image up to it, with zeros between.
    void writeBlock(qint32 block, const char* data, qsizetype n);
    // Drops what lies beyond `size` (a whole image only: undo of a change).
    void truncate(qsizetype size);

    // While on, each block read is kept until it is turned off: opening reads
    // the table and the directory and then compares them with what it writes
    // back, and so reads each block once.
    void keepReads(bool on);
    // Turns keeping off and hands over the blocks kept, as read from the
    // file: null for a block that was not.
    std::function<const char*(qint32 block)> takeKeptReads();

    // Reads the rest of the file, so that bytes() is the file as it will be written.
    void makeWhole();
    const QByteArray& bytes() const { return whole_; }

private:
    using Block = std::array<char, 512>;

    QByteArray whole_;
    // While not whole: the file, its name for messages, the image's size,
    // the blocks written, those read while kept, and the last block read.
    const platform::FileLock* file_ = nullptr;
    QString fileName_;
    qint64 fileSize_ = 0;
    qint64 size_ = 0;
    std::unordered_map<qint32, Block> written_;
    bool keepReads_ = false;
    std::unordered_map<qint32, Block> kept_;
    Block read_{};
};
