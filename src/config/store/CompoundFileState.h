#pragma once
// The state of a TAbCompoundFile: its structures, the image of its file and
// what it read or wrote of that file. Private to the store's own sources.
#include "config/store/CompoundFile.h"
#include "config/store/StoreFileCheck.h"
#include "config/store/StoreImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

struct TAbCompoundFile::State {
    QString fileName;
    TAbSystemBlock systemBlock;
    TAbFATTable fat;
    std::unique_ptr<TAbRootDir> rootDir;
    StoreImage image; // the file as it is (or will be) on disk
    StoreFileCheck onDisk; // the file as this state read or wrote it
    bool replaceChecked = true; // the file system lets a save replace only the file it checked
    quint64 revision = 0;

    // An operation changes the image in place and keeps what it changed, so a
    // failure puts the image back without a copy of the whole file.
    struct Undo {
        bool on = false;
        qsizetype size = 0;
        std::vector<qint32> savedAt; // per block: where its old bytes are kept, or -1
        std::vector<qint32> blocks; // in the order their old bytes were kept
        QByteArray bytes;
        QByteArray tail; // the bytes of a last block cut short, which a write overwrites
    } undo;

    void startUndo()
    {
        const qsizetype fullBlocks = image.size() / store::kBlockSize;
        undo = Undo{true, image.size(), std::vector<qint32>(size_t(fullBlocks), -1), {}, {}, {}};
        if (image.isWhole())
            undo.tail = image.bytes().mid(fullBlocks * store::kBlockSize);
    }

    void rollBack()
    {
        if (!undo.on)
            return;
        image.truncate(undo.size);
        for (size_t i = 0; i < undo.blocks.size(); ++i)
            image.writeBlock(undo.blocks[i], undo.bytes.constData() + qsizetype(i) * store::kBlockSize, store::kBlockSize);
        if (!undo.tail.isEmpty()) {
            image.writeBlock(qint32(undo.size / store::kBlockSize), undo.tail.constData(), undo.tail.size());
            image.truncate(undo.size);
        }
        undo = Undo{};
    }

    // Whether the n bytes from `at` (a whole number of blocks from a block's
    // start) are those of the image as it was when the undo started.
    bool heldBefore(qint64 at, const char* bytes, qint64 n)
    {
        if (!undo.on || !image.isWhole() || at % store::kBlockSize != 0 || at + n > undo.size)
            return false;
        for (qint64 done = 0; done < n; done += store::kBlockSize) {
            const qint32 block = qint32((at + done) / store::kBlockSize);
            const qint64 part = std::min<qint64>(store::kBlockSize, n - done);
            const char* was = size_t(block) >= undo.savedAt.size() ? undo.tail.constData()
                              : undo.savedAt[size_t(block)] < 0
                                  ? image.block(block)
                                  : undo.bytes.constData() + qsizetype(undo.savedAt[size_t(block)]) * store::kBlockSize;
            if (std::memcmp(bytes + done, was, size_t(part)) != 0)
                return false;
        }
        return true;
    }

    // Whether the image differs from what it was when the undo started.
    bool rewroteAnything()
    {
        if (image.size() != undo.size)
            return true;
        for (size_t i = 0; i < undo.blocks.size(); ++i)
            if (std::memcmp(image.block(undo.blocks[i]), undo.bytes.constData() + qsizetype(i) * store::kBlockSize,
                            size_t(store::kBlockSize)) != 0)
                return true;
        return false;
    }

    void writeBlock(qint32 block, const char* data, qsizetype n)
    {
        // A write that changes nothing is none: most blocks of the table and
        // the directory are rewritten as they were, and need no undo and no
        // place among the blocks an opened store holds.
        if (qsizetype(block + 1) * store::kBlockSize <= image.size() && holds(block, data, n))
            return;
        if (undo.on && size_t(block) < undo.savedAt.size() && undo.savedAt[size_t(block)] < 0) {
            undo.savedAt[size_t(block)] = qint32(undo.blocks.size());
            undo.blocks.push_back(block);
            undo.bytes.append(image.block(block), store::kBlockSize);
        }
        image.writeBlock(block, data, n);
    }

    // Whether the block holds the n bytes followed by zeros already.
    bool holds(qint32 block, const char* data, qsizetype n)
    {
        const char* p = image.block(block);
        const size_t used = size_t(std::clamp<qsizetype>(n, 0, store::kBlockSize));
        return std::memcmp(p, data, used) == 0
            && std::all_of(p + used, p + store::kBlockSize, [](char c) { return c == 0; });
    }

    void writeBlock(qint32 block, const QByteArray& bytes) { writeBlock(block, bytes.constData(), bytes.size()); }

    void writeChain(const std::vector<qint32>& chain, const QByteArray& bytes)
    {
        for (size_t i = 0; i < chain.size(); ++i) {
            const qsizetype from = qsizetype(i) * store::kBlockSize;
            writeBlock(chain[i], bytes.constData() + from, std::min<qsizetype>(store::kBlockSize, bytes.size() - from));
        }
    }
};

