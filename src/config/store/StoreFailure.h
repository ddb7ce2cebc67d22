#pragma once
#include "platform/Outcome.h"

#include <functional>

namespace store {

// The kind of failure a store operation met, carried beside the text the user
// reads: whoever decides what to do next decides by this, never by the text,
// which the language files translate.
enum class Failure {
    None,           // nothing failed
    NotOpen,        // the program runs without a store file: told when it would not open
    NotAStore,      // the file is not a compound file
    Damaged,        // the file's structures, or an entry's data, are damaged
    NotFound,       // no entry or folder of that name
    ChangedOutside, // another program changed the file since it was read or last written: nothing was written
    OpenedAgain,    // opened again at the user's word meanwhile: nothing was written into what it holds now
    NotReadHere,    // what is held only stands in for an entry never read from the file as it is now
    InUse,          // another holder has the file
    ReadOnly,       // the user made the file read-only
    IoError,        // the system could not read, write or check the file
    TooLarge,       // the file, or an entry, would pass its bound
    BadName,        // a name the store cannot hold, or one that names a folder
    BadRequest,     // a request the store does not take (a size that is not the data's, a block size, an index out of bounds)
};

// What a store operation did, and of what kind its failure is.
class [[nodiscard]] StoreOutcome : public platform::Outcome {
public:
    static StoreOutcome done() { return StoreOutcome(platform::Outcome::done(), Failure::None); }
    // Refused, and told already (the store's box for a file another program changed).
    static StoreOutcome refused(Failure kind) { return StoreOutcome(platform::Outcome::refused(), kind); }
    static StoreOutcome failed(Failure kind, const QString& reason)
    {
        return StoreOutcome(platform::Outcome::failed(reason), kind);
    }

    Failure failure() const { return failure_; }
    // The program runs without a store file, whose failure to open was told at the start.
    bool withoutStore() const { return failure_ == Failure::NotOpen; }

private:
    StoreOutcome(platform::Outcome outcome, Failure kind) : platform::Outcome(std::move(outcome)), failure_(kind) {}

    Failure failure_;
};

// Told how a write went, once it was made.
using WhenWritten = std::function<void(const StoreOutcome&)>;

} // namespace store
