#include "config/store/CompoundFile.h"
#include "platform/FolderSupport.h"
#include "config/store/CompoundFileState.h"

#include "config/store/RawDeflate.h"
#include "config/store/StoreFileCheck.h"
#include "config/store/StoreReader.h"
#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <atomic>
#include <exception>
#include <cstring>
#include <limits>
#include <thread>

using store::kBlockSize;
using store::kEntriesPerBlock;

namespace {

// Every state a store takes on gets its own number, whichever store object holds it.
quint64 nextRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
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

template <class Read>
auto TAbCompoundFile::readingAgainAtAnEarlyEnd(Read&& read) const
{
    for (size_t attempt = 0;; ++attempt) {
        try {
            return read();
        } catch (const EStoreReadEndedEarly&) {
            if (attempt == std::size(store::kLookAgainPausesMs))
                throw;
        }
        pause(store::kLookAgainPausesMs[attempt]);
    }
}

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
            readingAgainAtAnEarlyEnd([&] { state_->image.makeWhole(); });
        } catch (const EStoreChangedOutside&) {
        } catch (const EStoreReadOnly&) {
        } catch (const EStoreCheckUnread& e) {
            // Told as the open it failed.
            throw EStoreCheckUnread(
                platform::messageText(platform::own_text::StoreNotOpened, {state_->fileName, e.reason()}), e.reason());
        }
        lock_->release();
    }
    // What a folder may show for a moment is looked at again, a bounded few
    // times: a file away while another copy's save replaces it, a read that
    // ends early, and, where the folder may serve a size out of date, blocks
    // beyond the file's end. What stays so is told as a file not read.
    // Asked only of a store that ends before its blocks, not at every open.
    const auto sizesMayBeStale = [&] {
        return environment_.forTests.sizesMayBeStale ? environment_.forTests.sizesMayBeStale(fileName)
                                                     : platform::folder_support::sizesMayBeStale(fileName);
    };
    for (size_t attempt = 0;; ++attempt) {
        const bool last = attempt == std::size(store::kLookAgainPausesMs);
        try {
            openOnce(fileName, attempt == 0);
            return;
        } catch (const EStoreFileAway&) {
            if (last)
                throw;
        } catch (const EStoreReadEndedEarly&) {
            if (last)
                throw;
        } catch (const EStoreCutShort&) {
            if (!sizesMayBeStale())
                throw;
            if (last)
                throw ECompoundFileError(
                    store::Failure::IoError,
                    platform::messageText(platform::own_text::StoreNotOpened,
                                          {fileName, platform::messageText(platform::own_text::StoreEndsBeforeItsBlocks)}));
        }
        pause(store::kLookAgainPausesMs[attempt]);
    }
}

void TAbCompoundFile::openOnce(const QString& fileName, bool firstLook)
{
    auto lock = std::make_unique<platform::FileLock>();
    QString why;
    qint64 size = -1;
    bool inUse = false;
    store::Failure kind = store::Failure::IoError;
    if (!lock->acquire(fileName, &why, &inUse)) {
        kind = inUse ? store::Failure::InUse : store::Failure::IoError;
        // No file of that name now, or perhaps none when it was opened and
        // one again now: the first failure is looked at again at once.
        if (!inUse && (firstLook || !QFileInfo::exists(fileName)))
            throw EStoreFileAway(platform::messageText(platform::own_text::StoreNotOpened, {fileName, why}));
    }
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
    // One look by name, as every later check takes it.
    const std::optional<platform::FileStamp> opened = lock->stampAtName(fileName);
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
    try {
        readingAgainAtAnEarlyEnd([&] { state_->image.makeWhole(); });
    } catch (const EStoreReadEndedEarly&) {
        throw ECompoundFileError(store::Failure::IoError,
                                 platform::messageText(platform::own_text::StoreNotWritten,
                                                       {state_->fileName, platform::messageText(platform::own_text::StoreReadEndedEarly)}));
    }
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
        state_->onDisk.takePutBack(state_->fileName, *lock_);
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
    return readingAgainAtAnEarlyEnd([&] {
        // The image may read the entry's blocks from the file: it changes, the
        // store does not. One look at its stamp tells.
        if (!state_->image.isWhole())
            state_->onDisk.verifyStamp(state_->fileName, *lock_, state_->fat);
        return StoreReader::fileData(state_->image, state_->fat, storedFile(*state_->rootDir, name)->dirEntry);
    });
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

void TAbCompoundFile::pause(int milliseconds) const
{
    store::pauseBeforeLookingAgain(environment_, milliseconds);
}

void store::pauseBeforeLookingAgain(const StoreEnvironment& environment, int milliseconds)
{
    if (environment.forTests.pause)
        environment.forTests.pause(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QDateTime TAbCompoundFile::now() const
{
    return environment_.forTests.now ? environment_.forTests.now() : QDateTime::currentDateTime();
}
