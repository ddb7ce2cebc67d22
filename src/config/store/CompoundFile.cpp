#include "config/store/CompoundFile.h"

#include "config/store/RawDeflate.h"
#include "config/store/StoreFileCheck.h"
#include "config/store/StoreFileWriter.h"
#include "config/store/StoreImage.h"
#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <atomic>
#include <exception>
#include <cstring>
#include <limits>

using store::kBlockSize;
using store::kEntriesPerBlock;

namespace {

// Every state a store takes on gets its own number, whichever store object holds it.
quint64 nextRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

qint64 blocksFor(qint64 bytes)
{
    return (bytes + kBlockSize - 1) / kBlockSize;
}

void checkName(const QString& name)
{
    bool ok = !name.isEmpty();
    for (QChar c : name)
        ok = ok && c.unicode() != 0 && c.unicode() <= 0xFF;
    if (!ok)
        throw ECompoundFileError(store::Failure::BadName, platform::messageText(platform::own_text::InvalidStoreFileName, {name}));
}

} // namespace

namespace store {

QString storedName(const QString& name)
{
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char(':')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1).left(kNameLength);
}

} // namespace store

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
        const qsizetype fullBlocks = image.size() / kBlockSize;
        undo = Undo{true, image.size(), std::vector<qint32>(size_t(fullBlocks), -1), {}, {}, {}};
        if (image.isWhole())
            undo.tail = image.bytes().mid(fullBlocks * kBlockSize);
    }

    void rollBack()
    {
        if (!undo.on)
            return;
        image.truncate(undo.size);
        for (size_t i = 0; i < undo.blocks.size(); ++i)
            image.writeBlock(undo.blocks[i], undo.bytes.constData() + qsizetype(i) * kBlockSize, kBlockSize);
        if (!undo.tail.isEmpty()) {
            image.writeBlock(qint32(undo.size / kBlockSize), undo.tail.constData(), undo.tail.size());
            image.truncate(undo.size);
        }
        undo = Undo{};
    }

    // Whether the n bytes from `at` (a whole number of blocks from a block's
    // start) are those of the image as it was when the undo started.
    bool heldBefore(qint64 at, const char* bytes, qint64 n)
    {
        if (!undo.on || !image.isWhole() || at % kBlockSize != 0 || at + n > undo.size)
            return false;
        for (qint64 done = 0; done < n; done += kBlockSize) {
            const qint32 block = qint32((at + done) / kBlockSize);
            const qint64 part = std::min<qint64>(kBlockSize, n - done);
            const char* was = size_t(block) >= undo.savedAt.size() ? undo.tail.constData()
                              : undo.savedAt[size_t(block)] < 0
                                  ? image.block(block)
                                  : undo.bytes.constData() + qsizetype(undo.savedAt[size_t(block)]) * kBlockSize;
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
            if (std::memcmp(image.block(undo.blocks[i]), undo.bytes.constData() + qsizetype(i) * kBlockSize,
                            size_t(kBlockSize)) != 0)
                return true;
        return false;
    }

    void writeBlock(qint32 block, const char* data, qsizetype n)
    {
        // A write that changes nothing is none: most blocks of the table and
        // the directory are rewritten as they were, and need no undo and no
        // place among the blocks an opened store holds.
        if (qsizetype(block + 1) * kBlockSize <= image.size() && holds(block, data, n))
            return;
        if (undo.on && size_t(block) < undo.savedAt.size() && undo.savedAt[size_t(block)] < 0) {
            undo.savedAt[size_t(block)] = qint32(undo.blocks.size());
            undo.blocks.push_back(block);
            undo.bytes.append(image.block(block), kBlockSize);
        }
        image.writeBlock(block, data, n);
    }

    // Whether the block holds the n bytes followed by zeros already.
    bool holds(qint32 block, const char* data, qsizetype n)
    {
        const char* p = image.block(block);
        const size_t used = size_t(std::clamp<qsizetype>(n, 0, kBlockSize));
        return std::memcmp(p, data, used) == 0
            && std::all_of(p + used, p + kBlockSize, [](char c) { return c == 0; });
    }

    void writeBlock(qint32 block, const QByteArray& bytes) { writeBlock(block, bytes.constData(), bytes.size()); }

    void writeChain(const std::vector<qint32>& chain, const QByteArray& bytes)
    {
        for (size_t i = 0; i < chain.size(); ++i) {
            const qsizetype from = qsizetype(i) * kBlockSize;
            writeBlock(chain[i], bytes.constData() + from, std::min<qsizetype>(kBlockSize, bytes.size() - from));
        }
    }
};

namespace {


// Reads a store file's bytes into its structures, refusing anything damaged:
// every block read must lie in the file, every chain must be finite, match its
// entry's size and share no block with another chain. Only the blocks it
// looks at are read from the file.
class StoreReader {
public:
    explicit StoreReader(StoreImage& image) : image_(image), blocksInFile_(image.size() / kBlockSize) {}

    void checkSignature()
    {
        if (image_.size() < 40 || store::readTextField(block(0), 40) != QLatin1String(store::kSignature))
            throw ECompoundFileError(store::Failure::NotAStore, QStringLiteral("Invalid compound file"));
    }

    TAbSystemBlock BuildSysBlock()
    {
        if (blocksInFile_ < 3)
            store::raiseDamaged(platform::messageText(platform::own_text::StoreCutShort));
        TAbSystemBlock sys = TAbSystemBlock::ReadFromBlock(block(0));
        if (sys.blockSize != kBlockSize)
            store::raiseDamaged(platform::messageText(platform::own_text::StoreBlockSize, {QString::number(sys.blockSize)}));
        return sys;
    }

    TAbFATTable BuildFat()
    {
        std::vector<qint32> entries;
        // One entry for each block of the file, as this system writes its table.
        entries.reserve(size_t((blocksInFile_ + kEntriesPerBlock - 1) / kEntriesPerBlock * kEntriesPerBlock));
        std::vector<qint32> fatBlocks;
        std::vector<bool> inChain(size_t(blocksInFile_), false);
        qint32 block = TAbFATTable::FatBlock;
        for (;;) {
            checkInFile(block);
            if (inChain[size_t(block)])
                store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainLoops));
            inChain[size_t(block)] = true;
            fatBlocks.push_back(block);
            const char* p = this->block(block);
            for (int i = 0; i < kEntriesPerBlock; ++i)
                entries.push_back(store::readInt32(p + 4 * i));
            // Each table block's own link must lie in the part of the table read so far.
            if (block >= qint32(entries.size()))
                store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainBroken));
            const qint32 next = entries[size_t(block)];
            if (next == TAbFATTable::EndOfChain)
                break;
            if (next < 1)
                store::raiseDamaged(platform::messageText(platform::own_text::StoreFatChainBroken));
            block = next;
        }
        TAbFATTable fat(std::move(entries));
        claim(fat, fatBlocks, [] { return platform::messageText(platform::own_text::StoreFatBlockShared); });
        return fat;
    }

    // `asWritten` (when given): whether this system's persistence steps
    // would write the directory and the table back byte for byte as read.
    std::unique_ptr<TAbRootDir> BuildRootDir(const TAbFATTable& fat, bool* asWritten = nullptr)
    {
        const std::vector<qint32> chain = fat.GetExistingChain(TAbFATTable::RootDirBlock);
        if (chain.empty())
            store::raiseDamaged(platform::messageText(platform::own_text::StoreNoDirectoryBlocks));
        claim(fat, chain, [] { return platform::messageText(platform::own_text::StoreDirectoryBlockShared); });
        for (qint32 block : chain)
            checkInFile(block);
        auto dir = TAbRootDir::BuildRootDir(qsizetype(chain.size()),
                                            [&](qsizetype i) { return image_.block(chain[size_t(i)]); }, asWritten);
        // And allocated afresh, the directory's and the table's chains come where they lie.
        if (asWritten)
            *asWritten = *asWritten && fat.structureIsWhereAllocationPutsIt();
        std::vector<qint32> data;
        for (const TMultiNode* node : dir->allNodes()) {
            if (node->isFolder())
                continue;
            const TAbDirectoryEntry& e = node->dirEntry;
            fat.existingChainInto(e.compressedSize > 0 ? e.startBlock : -2, data);
            if (qint64(data.size()) != blocksFor(e.compressedSize))
                store::raiseDamaged(platform::messageText(platform::own_text::StoreBlocksNotSize, {e.name}));
            claim(fat, data, [&] { return platform::messageText(platform::own_text::StoreEntryBlockShared, {e.name}); });
        }
        return dir;
    }

    // The data of a file's chain: 512 bytes of each block, the rest of the last one dropped.
    static QByteArray fileData(StoreImage& image, const TAbFATTable& fat, const TAbDirectoryEntry& e)
    {
        const std::vector<qint32> chain = fat.GetExistingChain(e.compressedSize > 0 ? e.startBlock : -2);
        if (qint64(chain.size()) != blocksFor(e.compressedSize))
            store::raiseDamaged(platform::messageText(platform::own_text::StoreBlocksNotSize, {e.name}));
        StoreReader reader(image);
        return reader.readChain(chain).left(e.compressedSize);
    }

private:
    void checkInFile(qint32 block) const
    {
        if (block < 0 || block >= blocksInFile_)
            store::raiseDamaged(platform::messageText(platform::own_text::StoreCutShort));
    }

    const char* block(qint32 block) { return image_.block(block); }

    QByteArray readChain(const std::vector<qint32>& chain)
    {
        for (qint32 block : chain)
            checkInFile(block);
        QByteArray out;
        out.reserve(qsizetype(chain.size()) * kBlockSize);
        for (qint32 block : chain)
            out.append(image_.block(block), kBlockSize);
        return out;
    }

    // The reason, which names the chain's owner, is made only when it is
    // raised: opening thousands of entries formats no name.
    template <class Reason>
    void claim(const TAbFATTable& fat, const std::vector<qint32>& chain, Reason sharedBlock)
    {
        if (owners_.empty())
            owners_.assign(size_t(fat.count()), false);
        for (qint32 block : chain) {
            checkInFile(block);
            if (size_t(block) >= owners_.size())
                owners_.resize(size_t(block) + 1, false);
            if (owners_[size_t(block)])
                store::raiseDamaged(sharedBlock());
            owners_[size_t(block)] = true;
        }
    }

    StoreImage& image_;
    qint64 blocksInFile_;
    std::vector<bool> owners_;
};


} // namespace

TAbCompoundFile::TAbCompoundFile(const QString& fileName, const QString& volumeLabel, qint32 blockSize,
                                 StoreEnvironment environment)
    : environment_(std::move(environment))
    , lock_(std::make_unique<platform::FileLock>())
{
    if (blockSize != kBlockSize)
        throw ECompoundFileError(store::Failure::BadRequest, platform::messageText(platform::own_text::StoreBlockSizeRefused, {QString::number(blockSize)}));
    auto s = std::make_unique<State>();
    s->systemBlock.volumeLabel = volumeLabel;
    s->rootDir = std::make_unique<TAbRootDir>(volumeLabel, now());
    if (!fileName.isEmpty()) {
        s->fileName = fileName;
        s->image = StoreImage(QByteArray(3 * kBlockSize, '\0'));
        PersistSystemBlock(*s);
        PersistRootDirBlock(*s);
        PersistFATBlock(*s);
        s->replaceChecked = platform::replacesOnlyWhatWasChecked(fileName);
        commit(*s, StoreFileCheck{}, s->fat, nullptr, environment_.onlyWhereNoFileIs);
    }
    adopt(std::move(s));
}

TAbCompoundFile::~TAbCompoundFile() = default;

void TAbCompoundFile::Open(const QString& fileName)
{
    // The lock is taken before the read, so what is read is what we hold. The
    // process holds one lock per file: one this object had on it goes first,
    // once this object holds all of that file's bytes.
    if (lock_->holds(fileName)) {
        // A file another program changed is not read into the old state: it is
        // out of date, and stays so (refusing) should this open fail. Nor is
        // one the user made read-only since, which this open takes as it is.
        try {
            verifyFile(*state_);
            state_->image.makeWhole();
        } catch (const EStoreChangedOutside&) {
        } catch (const EStoreReadOnly&) {
        } catch (const EStoreCheckUnread& e) {
            // Told as the open it failed.
            throw EStoreCheckUnread(
                platform::messageText(platform::own_text::StoreNotOpened, {state_->fileName, e.reason()}), e.reason());
        }
        lock_->release();
    }
    auto lock = std::make_unique<platform::FileLock>();
    QString why;
    qint64 size = -1;
    bool inUse = false;
    store::Failure kind = store::Failure::IoError;
    if (!lock->acquire(fileName, &why, &inUse))
        kind = inUse ? store::Failure::InUse : store::Failure::IoError;
    else if ((size = lock->size(&why)) > store::kMaxStoreBytes) {
        kind = store::Failure::TooLarge;
        why = platform::messageText(platform::own_text::FileTooLarge);
    }
    if (size < 0 || size > store::kMaxStoreBytes)
        throw ECompoundFileError(kind, platform::messageText(platform::own_text::StoreNotOpened, {fileName, why}));
    // Opening reads what it checks, not the entries' content (see StoreImage),
    // and every block of it is read before the persistence steps write any.
    auto s = std::make_unique<State>();
    s->fileName = fileName;
    s->replaceChecked = platform::replacesOnlyWhatWasChecked(fileName);
    // The stamp from before the read: a change while it reads is not taken in.
    const std::optional<platform::FileStamp> opened = lock->stamp();
    s->onDisk.take(opened);
    s->image = StoreImage(*lock, fileName, size);
    s->image.keepReads(true);
    StoreReader reader(s->image);
    reader.checkSignature();
    s->startUndo(); // keeps what the persistence steps overwrite, to compare
    s->systemBlock = reader.BuildSysBlock();
    PersistSystemBlock(*s);
    s->fat = reader.BuildFat();
    bool asWritten = false;
    s->rootDir = reader.BuildRootDir(s->fat, &asWritten);
    // A store this system wrote comes out of the steps that write its
    // directory and table byte for byte as it is: they are left out.
    if (!asWritten) {
        PersistFATBlock(*s);
        PersistRootDirBlock(*s);
        PersistFATBlock(*s);
    }
    bool rewritten = s->rewroteAnything();
    s->undo = State::Undo{};
    // Unchanged, the blocks kept are the file's: the check of the first
    // write takes its CRC from them, with no second read.
    if (!rewritten && opened)
        s->onDisk.takeRead(*opened, s->image.takeKeptReads());
    s->image.keepReads(false);
    // Unchanged, no write is needed. A store another system wrote is
    // rewritten, once its bytes as they are were had for the replace's
    // check; unless the user made it read-only, which no write replaces.
    if (!lock->writable())
        rewritten = false;
    QByteArray read;
    if (rewritten && !lock->readAll(read, store::kMaxStoreBytes, &why))
        throw ECompoundFileError(store::Failure::IoError, platform::messageText(platform::own_text::StoreNotOpened, {fileName, why}));
    std::swap(lock_, lock);
    try {
        if (rewritten)
            commit(*s, s->onDisk, s->fat, [&](qint64 at, const char* bytes, qint64 n) {
                return at + n <= read.size() && std::memcmp(read.constData() + at, bytes, size_t(n)) == 0;
            });
    } catch (...) {
        std::swap(lock_, lock);
        throw;
    }
    adopt(std::move(s));
}

bool TAbCompoundFile::isWholeStore(const QString& fileName)
{
    QByteArray bytes;
    if (!platform::readWholeFile(fileName, bytes, store::kMaxStoreBytes))
        return false;
    try {
        StoreImage image(std::move(bytes));
        StoreReader reader(image);
        reader.checkSignature();
        reader.BuildSysBlock();
        const TAbFATTable fat = reader.BuildFat();
        reader.BuildRootDir(fat);
        return true;
    } catch (const ECompoundFileError&) {
        return false;
    }
}

void TAbCompoundFile::adopt(std::unique_ptr<State> s)
{
    s->revision = nextRevision();
    state_ = std::move(s);
}

quint64 TAbCompoundFile::revision() const
{
    return state_->revision;
}

std::unique_ptr<TAbCompoundFile::State> TAbCompoundFile::copyOfState() const
{
    // The structures are copied; the image itself moves to the copy when the change starts.
    auto s = std::make_unique<State>();
    s->fileName = state_->fileName;
    s->replaceChecked = state_->replaceChecked;
    s->systemBlock = state_->systemBlock;
    s->fat = state_->fat;
    s->rootDir = state_->rootDir->clone();
    return s;
}

void TAbCompoundFile::verifyFile(const State& s) const
{
    s.onDisk.verify(s.fileName, *lock_, s.fat);
    // The last write could not read its file back: once it reads, it must hold what was written.
    if (s.onDisk.contentUnconfirmed() && s.image.isWhole())
        s.onDisk.confirmContent(s.fileName, *lock_, s.image.bytes().size(),
                                [&](qint64 at, const char* bytes, qint64 n) {
                                    return std::memcmp(s.image.bytes().constData() + at, bytes, size_t(n)) == 0;
                                });
}

namespace {

// Tells where the files are after a save whose refusal (or failure) could
// not be undone whole, `cause` being what its check raised, if anything.
[[noreturn]] void raiseAside(const QString& path, const platform::ReplaceAside& aside, const std::exception_ptr& cause)
{
    using platform::messageText;
    namespace text = platform::own_text;
    QString unread;
    bool changed = false;
    try {
        if (cause)
            std::rethrow_exception(cause);
    } catch (const EStoreCheckUnread& e) {
        unread = e.reason();
    } catch (const EStoreChangedOutside&) {
        changed = true;
    } catch (const ECompoundFileError&) {
    }
    const QString reasonNotWritten = unread.isEmpty() ? aside.reason : unread;
    const QString alsoKept =
        aside.alsoKept.isEmpty() ? QString() : QLatin1Char(' ') + messageText(text::StoreFileKeptAs, {aside.alsoKept});
    switch (aside.atPath) {
    case platform::ReplaceAside::AtPath::Ours:
        throw EStoreChangedOutside((unread.isEmpty() ? messageText(text::StoreChangedDuringSave, {path})
                                                     : messageText(text::StoreNotCheckedDuringSave, {path, unread}))
                                   + QLatin1Char(' ')
                                   + messageText(text::StoreSwapBackFailed, {aside.reason, path, aside.kept}));
    case platform::ReplaceAside::AtPath::Another:
        // Nothing kept: what came out is back in its place, put there by another program.
        throw EStoreChangedOutside((unread.isEmpty() ? messageText(text::StoreChangedOutside, {path})
                                                     : messageText(text::StoreNotWritten, {path, unread}))
                                   + (aside.kept.isEmpty()
                                          ? QString()
                                          : QLatin1Char(' ') + messageText(text::StoreFileKeptAs, {aside.kept}))
                                   + alsoKept);
    case platform::ReplaceAside::AtPath::Nothing:
        break;
    }
    throw ECompoundFileError(changed ? store::Failure::ChangedOutside : store::Failure::IoError,
                             (changed ? messageText(text::StoreChangedOutside, {path})
                                      : messageText(text::StoreNotWritten, {path, reasonNotWritten}))
                             + QLatin1Char(' ') + messageText(text::StoreFileNotPutBack, {aside.reason, aside.kept})
                             + alsoKept);
}

} // namespace

void TAbCompoundFile::commit(State& next, const StoreFileCheck& before, const TAbFATTable& beforeFat,
                             const StoreFileCheck::Content& asChecked, bool creating) const
{
    // The file is written whole: never from an image that could not be read whole.
    next.image.makeWhole();
    // Nor over a file another program wrote since: checked after all reading
    // is done, and again once the new file is flushed, right before it takes
    // the old one's place, and of what that took out of its place.
    before.verify(next.fileName, *lock_, beforeFat);
    std::exception_ptr refused;
    std::optional<platform::WrittenFile> written;
    std::optional<platform::ReplaceAside> aside;
    platform::WriteOptions options;
    options.lock = lock_.get();
    options.written = &written;
    options.mustBeNew = creating;
    if (before.knowsFile()) {
        options.aside = &aside;
        options.replaces = [&](const QString& file, platform::ReplaceCheck check) {
            try {
                switch (check) {
                case platform::ReplaceCheck::InPlace:
                    before.verify(next.fileName, *lock_, beforeFat);
                    break;
                case platform::ReplaceCheck::TakenOut:
                    before.verifyTakenOut(next.fileName, file, *lock_);
                    break;
                case platform::ReplaceCheck::Content:
                    before.verifyTakenOutContent(next.fileName, *lock_, asChecked);
                    break;
                }
                return true;
            } catch (const ECompoundFileError&) {
                refused = std::current_exception();
                return false;
            }
        };
    }
    StoreFileWriter* writer = environment_.forTests.writer;
    const platform::Outcome replaced = writer ? writer->replaceFile(next.fileName, next.image.bytes(), options)
                                              : platform::writeFileAtomically(next.fileName, next.image.bytes(), options);
    if (aside)
        raiseAside(next.fileName, *aside, refused);
    if (refused)
        std::rethrow_exception(refused);
    // Only our own check refuses, and it has raised its reason above.
    if (replaced.isRefused())
        throw EStoreChangedOutside(platform::messageText(platform::own_text::StoreChangedOutside, {next.fileName}));
    if (replaced.isFailed())
        throw ECompoundFileError(store::Failure::IoError,
                                 platform::messageText(platform::own_text::StoreNotWritten,
                                                       {next.fileName, replaced.reason()}));
    // What the next operation checks the file against: the file we wrote,
    // as we wrote it. One another program may have changed right after our
    // replace is not ours: the store refuses until it is opened again. One
    // that could not be read back is ours by its stamp, and read once it can be.
    if (writer && !writer->putsFileAtPath())
        next.onDisk.forget();
    else if (written)
        next.onDisk.take(written->stamp, next.fat, [&](qint32 block) { return next.image.block(block); },
                         written->unread.isEmpty());
    else
        next.onDisk.lose();
}

template <class Change>
void TAbCompoundFile::change(Change&& apply)
{
    if (!hasFile())
        throw ECompoundFileError(store::Failure::NotOpen, platform::messageText(platform::own_text::StoreNotOpen));
    // A store the user made read-only is kept as it is: one read-only when
    // opened here, and (its verify says so) one made read-only since.
    if (lock_->held() && !lock_->writable())
        throw EStoreReadOnly(state_->fileName);
    // Before any block is read for it, the file must still be the one this state holds.
    verifyFile(*state_);
    // A change rewrites blocks in place and then the file as a whole: it needs them all.
    state_->image.makeWhole();
    std::unique_ptr<State> next = copyOfState();
    next->image = std::move(state_->image);
    next->startUndo();
    auto giveBack = [&] {
        next->rollBack();
        state_->image = std::move(next->image);
    };
    try {
        next->systemBlock.BeginUpdate();
        if (!apply(*next)) {
            giveBack();
            return;
        }
        next->systemBlock.EndUpdate();
        commit(*next, state_->onDisk, state_->fat,
               [&](qint64 at, const char* bytes, qint64 n) { return next->heldBefore(at, bytes, n); });
    } catch (const EStoreCheckUnread&) {
        giveBack();
        // What came out of its place and could not be read to check it went
        // back by a rename, which moved its status-change time: still ours by
        // its stamp, it is read whole at the next operation.
        state_->onDisk.takePutBack(*lock_);
        throw;
    } catch (...) {
        giveBack();
        throw;
    }
    next->undo = State::Undo{};
    adopt(std::move(next));
}

void TAbCompoundFile::PersistSystemBlock(State& s)
{
    s.writeBlock(0, s.systemBlock.WriteToStream());
}

void TAbCompoundFile::PersistFileData(State& s, const std::vector<qint32>& chain, const QByteArray& bytes)
{
    s.writeChain(chain, bytes);
}

void TAbCompoundFile::PersistRootDirBlock(State& s)
{
    s.fat.ClearRootDirChain();
    const std::vector<qint32> chain = s.fat.GetNewRootDirChain(qint64(s.rootDir->nodeCount) * store::kRecordSize);
    // The records go into the chain's blocks as they come, a block at a time.
    char block[kBlockSize];
    qsizetype used = 0;
    size_t written = 0;
    auto writeNext = [&] {
        if (written == chain.size())
            throw ECompoundFileError(store::Failure::BadRequest, QStringLiteral("Index out of bounds"));
        s.writeBlock(chain[written++], block, used);
        used = 0;
    };
    s.rootDir->WriteToStream([&](const char* record) {
        std::memcpy(block + used, record, size_t(store::kRecordSize));
        used += store::kRecordSize;
        if (used == kBlockSize)
            writeNext();
    });
    if (used > 0 || written < chain.size())
        writeNext();
    if (written != chain.size())
        throw ECompoundFileError(store::Failure::BadRequest, QStringLiteral("Index out of bounds"));
}

void TAbCompoundFile::PersistFATBlock(State& s)
{
    std::vector<qint32> chain;
    // Allocating the table's own chain may lengthen the table; allocate again until it fits.
    for (int round = 0;; ++round) {
        s.fat.ClearFATChain();
        chain = s.fat.GetNewFATChain(qint64(s.fat.count()) * 4);
        if (qint64(chain.size()) * kBlockSize >= qint64(s.fat.count()) * 4)
            break;
        if (round > 8)
            throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
    }
    // A reader finds each further table block through the entries read before it;
    // refuse to write a table it could not follow rather than leave an unreadable store.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i] >= qint32(i + 1) * kEntriesPerBlock)
            throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
    char block[kBlockSize];
    for (size_t i = 0; i < chain.size(); ++i) {
        s.fat.WriteToStream(qint32(i), block);
        s.writeBlock(chain[i], block, kBlockSize);
    }
}

void TAbCompoundFile::applyDelete(State& s, TMultiNode* node)
{
    removeNode(s, node);
    PersistRootDirBlock(s);
    PersistFATBlock(s);
}

void TAbCompoundFile::removeNode(State& s, TMultiNode* node)
{
    std::vector<const TMultiNode*> stack{node};
    while (!stack.empty()) {
        const TMultiNode* n = stack.back();
        stack.pop_back();
        if (!n->isFolder() && n->dirEntry.compressedSize > 0)
            s.fat.ClearExistingChain(n->dirEntry.startBlock);
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    s.rootDir->DeleteFile(node->name());
}

void TAbCompoundFile::applyAdd(State& s, const QString& name, const QByteArray& data, qint32 size,
                               const QDateTime& now)
{
    TMultiNode* node = s.rootDir->AddFile(name, now);
    if (!node)
        return;
    node->dirEntry.size = size;
    const QByteArray compressed = store::rawDeflate(data);
    node->dirEntry.compressedSize = qint32(compressed.size());
    const std::vector<qint32> chain = s.fat.GetNewChain(compressed.size());
    node->dirEntry.startBlock = chain.front();
    PersistFileData(s, chain, compressed);
    PersistRootDirBlock(s);
    PersistFATBlock(s);
}

void TAbCompoundFile::AddFolder(const QString& name)
{
    const QString stored = store::storedName(name);
    checkName(stored);
    change([&](State& s) {
        if (qint64(s.image.size()) + kBlockSize > store::kMaxStoreBytes)
            throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
        if (!s.rootDir->AddFolder(stored, now()))
            return false;
        PersistRootDirBlock(s);
        PersistFATBlock(s);
        return true;
    });
}

static void checkAddedSize(qint64 fileSize, const QByteArray& data, qint32 size)
{
    if (fileSize + data.size() + 4 * kBlockSize > store::kMaxStoreBytes)
        throw ECompoundFileError(store::Failure::TooLarge, QStringLiteral("File size exceeds maximum allowable"));
    // The reader checks the content against the recorded size, so they must agree.
    if (size != data.size())
        throw ECompoundFileError(store::Failure::BadRequest, platform::messageText(platform::own_text::StoreEntrySizeMismatch, {QString::number(size), QString::number(data.size())}));
}

void TAbCompoundFile::AddFile(const QString& name, const QByteArray& data, qint32 size)
{
    const QString stored = store::storedName(name);
    checkName(stored);
    change([&](State& s) {
        checkAddedSize(s.image.size(), data, size);
        if (s.rootDir->currentFolder && s.rootDir->currentFolder->findChild(stored))
            return false;
        applyAdd(s, stored, data, size, now());
        return true;
    });
}

void TAbCompoundFile::AddFile(const QString& name, QIODevice& data, qint32 size)
{
    if (!data.seek(0))
        throw ECompoundFileError(store::Failure::IoError, platform::messageText(platform::own_text::StoreEntryNotRead));
    AddFile(name, data.readAll(), size);
}

void TAbCompoundFile::ReplaceFile(const QString& name, const QByteArray& data, qint32 size)
{
    ReplaceFiles({{name, data, size}});
}

void TAbCompoundFile::ReplaceFiles(const std::vector<NamedContent>& files)
{
    std::vector<QString> stored;
    for (const NamedContent& f : files) {
        stored.push_back(store::storedName(f.name));
        checkName(stored.back());
    }
    change([&](State& s) {
        for (size_t i = 0; i < files.size(); ++i) {
            checkAddedSize(s.image.size(), files[i].data, files[i].size);
            if (!s.rootDir->currentFolder)
                throw ECompoundFileError(store::Failure::NotFound, QStringLiteral("File/Directory not found"));
            if (TMultiNode* old = s.rootDir->currentFolder->findChild(stored[i])) {
                if (old->isFolder())
                    throw ECompoundFileError(store::Failure::BadName, platform::messageText(platform::own_text::StoreNameIsFolder, {stored[i]}));
                // The add writes the directory and the table that the delete leaves.
                removeNode(s, old);
            }
            applyAdd(s, stored[i], files[i].data, files[i].size, now());
        }
        return !files.empty();
    });
}

void TAbCompoundFile::DeleteFile(const QString& name)
{
    change([&](State& s) {
        TMultiNode* node = s.rootDir->currentFolder ? s.rootDir->currentFolder->findChild(name) : nullptr;
        if (!node)
            throw ECompoundFileError(store::Failure::NotFound, QStringLiteral("File/Directory not found"));
        applyDelete(s, node);
        return true;
    });
}

namespace {
const TMultiNode* storedFile(const TAbRootDir& dir, const QString& name)
{
    const TMultiNode* folder = dir.currentFolder;
    const TMultiNode* node = folder ? folder->findChild(name) : nullptr;
    if (!node || node->isFolder())
        throw ECompoundFileError(store::Failure::NotFound, QStringLiteral("File/Directory not found"));
    return node;
}
} // namespace

QByteArray TAbCompoundFile::ReadStoredData(const QString& name) const
{
    // The image may read the entry's blocks from the file: it changes, the
    // store does not. One look at its stamp tells.
    if (!state_->image.isWhole())
        state_->onDisk.verifyStamp(state_->fileName);
    return StoreReader::fileData(state_->image, state_->fat, storedFile(*state_->rootDir, name)->dirEntry);
}

qint32 TAbCompoundFile::OpenFile(const QString& name, QByteArray& output) const
{
    const qint64 room =
        std::min<qint64>(environment_.forTests.maxEntryBytes, std::numeric_limits<qint32>::max() - output.size());
    output += store::rawInflateBounded(ReadStoredData(name), room);
    return qint32(output.size());
}

qint32 TAbCompoundFile::OpenFile(const QString& name, QIODevice& output) const
{
    QByteArray content;
    OpenFile(name, content);
    if (output.write(content) != content.size())
        throw ECompoundFileError(store::Failure::IoError, platform::messageText(platform::own_text::StoreEntryNotStored));
    return qint32(output.size());
}

void TAbCompoundFile::SetCurrentDirectory(const QString& path)
{
    state_->rootDir->ChangeDir(path);
}

QString TAbCompoundFile::GetCurrentDirectory() const
{
    const TMultiNode* folder = state_->rootDir->currentFolder;
    return folder ? folder->name() : QString();
}

bool TAbCompoundFile::hasFile() const { return !state_->fileName.isEmpty(); }
bool TAbCompoundFile::replacesOnlyWhatItChecked() const { return state_->replaceChecked; }

bool TAbCompoundFile::fileChangedOutside() const
{
    try {
        verifyFile(*state_);
        return false;
    } catch (const EStoreChangedOutside&) {
        return true;
    } catch (const ECompoundFileError&) {
        return false; // it cannot be read to tell: the next write says so
    }
}
QString TAbCompoundFile::fileName() const { return state_->fileName; }
const TAbSystemBlock& TAbCompoundFile::systemBlock() const { return state_->systemBlock; }
const TAbFATTable& TAbCompoundFile::fat() const { return state_->fat; }
const TAbRootDir& TAbCompoundFile::rootDir() const { return *state_->rootDir; }

QDateTime TAbCompoundFile::now() const
{
    return environment_.forTests.now ? environment_.forTests.now() : QDateTime::currentDateTime();
}
