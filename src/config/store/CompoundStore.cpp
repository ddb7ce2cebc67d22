#include "config/store/CompoundStore.h"

#include "platform/SafeFile.h"
#include "platform/MessageTexts.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

TKestoCompoundFile* CompoundStore = nullptr;

namespace store {

namespace {
std::unique_ptr<TKestoCompoundFile>& storeHolder()
{
    static std::unique_ptr<TKestoCompoundFile> holder;
    return holder;
}

ChangedOutsideHandler& changedOutsideHandler()
{
    static ChangedOutsideHandler handler;
    return handler;
}

bool tellChangedOutside(TAbCompoundFile& store, const QString& message)
{
    const ChangedOutsideHandler& handler = changedOutsideHandler();
    return handler && handler(store, message);
}

UnreadHandler& unreadHandler()
{
    static UnreadHandler handler;
    return handler;
}
} // namespace

void setChangedOutsideHandler(ChangedOutsideHandler handler)
{
    changedOutsideHandler() = std::move(handler);
}

void setUnreadHandler(UnreadHandler handler)
{
    unreadHandler() = std::move(handler);
}

StoreOutcome reopenStore(TAbCompoundFile& store)
{
    try {
        store.Open(store.fileName());
        return StoreOutcome::done();
    } catch (const ECompoundFileError& e) {
        return e.outcome();
    }
}

QStringList defaultStoreFolders()
{
    return {QStringLiteral("Configurations"), QStringLiteral("Events"), QStringLiteral("Languages")};
}

namespace {

// Where no store file is, a save killed while it had the old file out of its
// place left that one beside it: it goes back first, so no empty store is
// made in its stead. Returns the name it had.
QString putBackWhatAKilledSaveLeft(const QString& path)
{
    using platform::MovedOutFile;
    using platform::messageText;
    namespace text = platform::own_text;
    const MovedOutFile out = platform::putBackMovedOut(path, &TAbCompoundFile::isWholeStore);
    switch (out.outcome) {
    case MovedOutFile::Outcome::PutBack:
        return out.file;
    case MovedOutFile::Outcome::InUse:
        throw ECompoundFileError(store::Failure::InUse, messageText(text::StoreNotOpened, {path, messageText(text::FileInUse)}));
    case MovedOutFile::Outcome::Failed:
        throw ECompoundFileError(store::Failure::IoError, messageText(text::StoreNotOpened, {path, out.reason}));
    case MovedOutFile::Outcome::NoneThere:
    case MovedOutFile::Outcome::Taken:
        break;
    }
    return {};
}

// Another copy's save (through another mount, whose locks do not reach
// here) has the old file out of its place for a moment, under the name a
// killed save leaves too: the store's file is waited for, briefly, before
// that file is taken for one a killed save left.
bool cameBackWhileASaveReplacedIt(const QString& path, const StoreEnvironment& environment)
{
    const QFileInfo file(path);
    const QStringList movedOut = QDir(file.absolutePath())
                                     .entryList({file.fileName() + QStringLiteral(".old-*")},
                                                QDir::Files | QDir::Hidden | QDir::System);
    if (movedOut.isEmpty())
        return false;
    for (const int ms : kLookAgainPausesMs) {
        pauseBeforeLookingAgain(environment, ms);
        if (QFileInfo::exists(path))
            return true;
    }
    return false;
}

} // namespace

StoreOutcome openCompoundStore(const QString& folder, const QStringList& newStoreFolders,
                               StoreEnvironment environment, QString* notice)
{
    auto& holder = storeHolder();
    holder.reset();
    CompoundStore = nullptr;
    const QString path = QDir(folder).filePath(QString::fromLatin1(kStoreFileName));
    StoreOutcome opened = StoreOutcome::done();
    QString putBackFrom;
    auto openIt = [&] {
        holder = std::make_unique<TKestoCompoundFile>(QString(), QString(), kBlockSize, environment);
        holder->Open(path);
    };
    try {
        if (!QFileInfo::exists(path) && !cameBackWhileASaveReplacedIt(path, environment))
            putBackFrom = putBackWhatAKilledSaveLeft(path);
        if (QFileInfo::exists(path)) {
            openIt();
        } else {
            bool created = true;
            try {
                StoreEnvironment onlyNew = environment;
                onlyNew.onlyWhereNoFileIs = true;
                holder = std::make_unique<TKestoCompoundFile>(path, QString::fromLatin1(kStoreLabel), kBlockSize,
                                                              onlyNew);
            } catch (const ECompoundFileError&) {
                // A new store is made only where no file is: one that came
                // meanwhile (another copy's, or one a save put back) is opened.
                if (!QFileInfo::exists(path))
                    throw;
                created = false;
                openIt();
            }
            for (int i = 0; created && i < newStoreFolders.size(); ++i)
                holder->AddFolder(newStoreFolders[i]);
        }
    } catch (const ECompoundFileError& e) {
        opened = e.outcome();
        // Go on without a file: reads fall back to their defaults and nothing is written.
        holder = std::make_unique<TKestoCompoundFile>(QString(), QString(), kBlockSize, environment);
    }
    CompoundStore = holder.get();
    if (notice) {
        QStringList told;
        if (!putBackFrom.isEmpty())
            told << platform::messageText(platform::own_text::StorePutBack, {path, putBackFrom});
        if (opened.isDone() && !storeNotice(CompoundStore).isEmpty())
            told << storeNotice(CompoundStore);
        *notice = told.join(QLatin1Char('\n'));
    }
    return opened;
}

QString storeNotice(const TAbCompoundFile* store)
{
    if (!store || !store->hasFile() || store->replacesOnlyWhatItChecked())
        return {};
    return platform::messageText(platform::own_text::StoreReplaceUnchecked, {store->fileName()});
}

EntryRead readRootEntry(TAbCompoundFile* store, const QString& name, bool keepFolder)
{
    EntryRead read;
    if (!store)
        return read;
    const QString previous = store->GetCurrentDirectory();
    // One more read at most, from what the file holds once it is opened again.
    for (int tries = 0, again = 1; again && tries < 2; ++tries) {
        again = 0;
        read.unread = false;
        try {
            store->SetCurrentDirectory(QStringLiteral("\\"));
            QByteArray bytes;
            store->OpenFile(name, bytes);
            read.content = std::move(bytes);
        } catch (const EStoreChangedOutside&) {
            // Told as what it is: nothing was read (the store's own words are a write's).
            read.unread = true;
            again = tellChangedOutside(
                *store, platform::messageText(platform::own_text::StoreChangedOutsideNotRead, {store->fileName()}));
        } catch (const ECompoundFileError& e) {
            // Missing or damaged: the owner falls back to its defaults. A file
            // that could not be read may hold the entry whole: nothing goes
            // over it, and the user learns why.
            if (e.outcome().failure() == Failure::IoError) {
                read.unread = true;
                if (const UnreadHandler& tell = unreadHandler())
                    tell(platform::messageText(platform::own_text::StoreEntryUnread, {name, e.message()}));
            }
        }
    }
    if (keepFolder)
        store->SetCurrentDirectory(previous);
    return read;
}

StoreOutcome replaceRootEntry(TAbCompoundFile* store, const QString& programName, const QString& name,
                              const QByteArray& data)
{
    return replaceRootEntries(store, programName, {{name, data, qint32(data.size())}});
}

StoreOutcome replaceRootEntries(TAbCompoundFile* store, const QString& programName,
                                const std::vector<TAbCompoundFile::NamedContent>& entries)
{
    try {
        if (!store)
            throw ECompoundFileError(Failure::NotOpen, platform::messageText(platform::own_text::StoreNotOpen));
        store->SetCurrentDirectory(QStringLiteral("\\") + programName);
        store->ReplaceFiles(entries);
        return StoreOutcome::done();
    } catch (const EStoreChangedOutside& e) {
        // The one box names the entry not written, whichever answer it gets:
        // left refused, or opened again with what the file holds now, into
        // which this write was not made either.
        QStringList names;
        for (const TAbCompoundFile::NamedContent& entry : entries)
            names << entry.name;
        if (!tellChangedOutside(*store, entryNotWrittenText(names.join(QStringLiteral(", ")), e.message())))
            return StoreOutcome::refused(Failure::ChangedOutside);
        return StoreOutcome::refused(Failure::OpenedAgain);
    } catch (const ECompoundFileError& e) {
        return e.outcome();
    }
}

namespace {
HeldRootEntries*& openHold()
{
    static HeldRootEntries* hold = nullptr;
    return hold;
}
} // namespace

void replaceRootEntryThen(TAbCompoundFile* store, const QString& programName, const QString& name,
                          const QByteArray& data, WhenWritten written)
{
    if (HeldRootEntries* hold = openHold())
        hold->add(store, programName, name, data, std::move(written));
    else
        written(replaceRootEntry(store, programName, name, data));
}

HeldRootEntries::HeldRootEntries()
{
    if (!openHold())
        openHold() = this;
}

HeldRootEntries::~HeldRootEntries()
{
    write();
    if (openHold() == this)
        openHold() = nullptr;
}

void HeldRootEntries::add(TAbCompoundFile* store, const QString& programName, const QString& name,
                          const QByteArray& data, WhenWritten written)
{
    if (!held_.empty() && (store != store_ || programName != programName_))
        write();
    store_ = store;
    programName_ = programName;
    held_.push_back({name, data, qint32(data.size())});
    written_.push_back(std::move(written));
}

void HeldRootEntries::write()
{
    if (held_.empty())
        return;
    const std::vector<TAbCompoundFile::NamedContent> entries = std::exchange(held_, {});
    const std::vector<WhenWritten> told = std::exchange(written_, {});
    const StoreOutcome outcome = replaceRootEntries(store_, programName_, entries);
    for (const WhenWritten& t : told)
        t(outcome);
}

KeptEntry keepUnreadableRootEntry(TAbCompoundFile* store, const QString& name)
{
    KeptEntry kept;
    if (!store || !store->hasFile())
        return kept;
    const QString previous = store->GetCurrentDirectory();
    store->SetCurrentDirectory(QStringLiteral("\\"));
    QByteArray bytes;
    bool found = true;
    try {
        bytes = store->ReadStoredData(name);
        try {
            QByteArray content;
            store->OpenFile(name, content);
            bytes = content;
        } catch (const EStoreChangedOutside&) {
            throw;
        } catch (const ECompoundFileError&) {
            // The stored stream does not inflate: keep it as it is.
        }
    } catch (const ECompoundFileError& e) {
        // A file another program changed, or one that could not be read, is
        // no missing entry: nothing may go over it.
        if (const Failure kind = e.outcome().failure(); kind == Failure::ChangedOutside || kind == Failure::IoError) {
            store->SetCurrentDirectory(previous);
            kept.outcome = KeptEntry::Failed;
            kept.error = e.message();
            return kept;
        }
        found = false;
    }
    store->SetCurrentDirectory(previous);
    if (!found)
        return kept;

    const QString base = store->fileName() + QLatin1Char('.') + storedName(name);
    QString file = base + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bad");
    if (const platform::Outcome written = platform::writeFileAtomically(file, bytes); !written.isDone()) {
        kept.outcome = KeptEntry::Failed;
        kept.error = written.reason();
        kept.file = file;
        return kept;
    }
    kept.outcome = KeptEntry::Kept;
    kept.file = file;
    return kept;
}

QString entryNotWrittenText(const QString& name, const QString& reason)
{
    const QString text = platform::messageText(platform::own_text::StoreEntryNotWritten, {name});
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

} // namespace store

QString KeptEntry::logText(const QString& entryName) const
{
    switch (outcome) {
    case Kept:
        return platform::messageText(platform::own_text::StoreEntryKept, {entryName, file});
    case Failed:
        return platform::messageText(platform::own_text::StoreEntryLeft, {entryName, error});
    case NoEntry:
        break;
    }
    return {};
}
