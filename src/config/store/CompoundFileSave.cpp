// The store's file as a safe write puts it on disk: the checks that it is
// still the file the store read or last wrote, up to the moment the new file
// takes its place, and what the store keeps of the file it wrote.
#include "config/store/CompoundFileState.h"

#include "config/store/StoreFileWriter.h"
#include "config/store/StoreSaveTexts.h"
#include "platform/MessageTexts.h"
#include "platform/SafeFile.h"

#include <cstring>
#include <exception>
#include <optional>

namespace {

// Tells where the files are after a save whose refusal (or failure) could
// not be undone whole, `cause` being what its check raised, if anything.
[[noreturn]] void raiseAside(const QString& path, const platform::ReplaceAside& aside, const std::exception_ptr& cause)
{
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
    const QString text = store::savedAsideText(path, aside, unread, changed);
    // Another program's change met the save, whichever file is at the path now.
    if (aside.atPath != platform::ReplaceAside::AtPath::Nothing)
        throw EStoreChangedOutside(text);
    throw ECompoundFileError(changed ? store::Failure::ChangedOutside : store::Failure::IoError, text);
}

} // namespace

void TAbCompoundFile::verifyFile(const State& s) const
{
    const StoreFileCheck::Content asHeld = [&](qint64 at, const char* bytes, qint64 n) {
        return std::memcmp(s.image.bytes().constData() + at, bytes, size_t(n)) == 0;
    };
    s.onDisk.verify(s.fileName, *lock_, s.fat, s.image.isWhole() ? asHeld : nullptr);
    // The last write could not read its file back: once it reads, it must hold what was written.
    if (s.onDisk.contentUnconfirmed() && s.image.isWhole())
        s.onDisk.confirmContent(s.fileName, *lock_, s.image.bytes().size(), asHeld);
}

void TAbCompoundFile::commit(State& next, const StoreFileCheck& before, const TAbFATTable& beforeFat,
                             const StoreFileCheck::Content& asChecked, bool creating) const
{
    // The file is written whole: never from an image that could not be read whole.
    next.image.makeWhole();
    // Nor over a file another program wrote since: checked after all reading
    // is done, and again once the new file is flushed, right before it takes
    // the old one's place, and of what that took out of its place.
    before.verify(next.fileName, *lock_, beforeFat, asChecked);
    std::exception_ptr refused;
    std::optional<platform::WrittenFile> written;
    std::optional<platform::ReplaceAside> aside;
    bool putBack = false;
    platform::WriteOptions options;
    options.lock = lock_.get();
    options.putBack = &putBack;
    options.written = &written;
    options.mustBeNew = creating;
    if (before.knowsFile()) {
        options.aside = &aside;
        options.replaces = [&](const QString& file, platform::ReplaceCheck check) {
            try {
                switch (check) {
                case platform::ReplaceCheck::InPlace:
                    before.verify(next.fileName, *lock_, beforeFat, asChecked);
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
    // The file our save put back in its place is still the one it checked.
    if (putBack)
        before.takePutBack(next.fileName, *lock_);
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
