#pragma once
#include "config/entries/EntryStore.h"
#include <functional>

class TAbCompoundFile;

namespace entries {

// The program's compound-file store as the entries' owners see it: root
// entries read with the folder "\" and replaced in one write under "\" +
// the program name.
class CompoundEntryStore : public EntryStore {
public:
    // store gives the store object at the moment of use (the program's
    // CompoundStore unless told otherwise).
    explicit CompoundEntryStore(QString programName, std::function<TAbCompoundFile*()> store = {});

    store::EntryRead readEntry(const QString& name) override;
    store::StoreOutcome replaceEntry(const QString& name, const QByteArray& data) override;
    void replaceEntryThen(const QString& name, const QByteArray& data, store::WhenWritten written) override;
    KeptEntry keepUnreadable(const QString& name) override;
    bool changedOutside() override;

private:
    TAbCompoundFile* store() const;

    QString programName_;
    std::function<TAbCompoundFile*()> store_;
};

} // namespace entries
