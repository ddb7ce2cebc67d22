#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

namespace platform { class FileLock; }

// The bytes of a store's file in memory. A store built in memory holds its
// file whole. An opened store holds only the blocks it has used: opening
// reads what it checks (the system block, the allocation table and the
// directory), reading an entry reads that entry's blocks, and the file is
// read whole only when it is to be written, so a large store opens without
// reading its entries. A block read or written is kept: what this image
// holds of a block is what the file will hold.
class StoreImage {
public:
    StoreImage() = default; // whole and empty
    explicit StoreImage(QByteArray whole) : whole_(std::move(whole)) {}
    // The opened file of `size` bytes, read through the store's lock, which
    // holds the file open for as long as the store has it.
    StoreImage(const platform::FileLock& file, const QString& fileName, qint64 size);

    qsizetype size() const { return isWhole() ? whole_.size() : size_; }
    bool isWhole() const { return file_ == nullptr; }

    // The 512 bytes of a block within the image, read from the file when not
    // held yet; the tail of a last block cut short reads as zeros. The pointer
    // holds until the next write. ECompoundFileError when the file does not give them.
    const char* block(qint32 block);
    // Reads those of the blocks not held yet, each run of consecutive ones in one read.
    void read(const std::vector<qint32>& blocks);
    // Sets a whole block to n bytes of data followed by zeros; a block beyond
    // the end lengthens the image up to it, with zeros between.
    void writeBlock(qint32 block, const char* data, qsizetype n);
    // Drops what lies beyond `size` (a whole image only: undo of a change).
    void truncate(qsizetype size);

    // Reads the rest of the file, so that bytes() is the file as it will be written.
    void makeWhole();
    const QByteArray& bytes() const { return whole_; }

private:
    using Block = std::array<char, 512>;
    Block& held(qint32 block); // the block's slot, made (unread) when missing
    void readRun(qint32 first, qint32 end); // blocks [first, end), none held
    bool isHeld(qint32 block) const { return slots_.count(block) != 0; }

    QByteArray whole_;
    // While not whole: the file, its name for messages, the image's size and the blocks held.
    const platform::FileLock* file_ = nullptr;
    QString fileName_;
    qint64 fileSize_ = 0;
    qint64 size_ = 0;
    std::unordered_map<qint32, Block*> slots_;
    std::deque<Block> blocks_; // a deque keeps each block where it is as more are added
};
