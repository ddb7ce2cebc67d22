#pragma once
#include "operators/EntryStore.h"
#include <functional>

class TAbCompoundFile;

namespace operators {

// The operator list's view of the compound-file store: root entries read with
// the folder "\" and replaced in one write under "\" + the program name.
class CompoundEntryStore : public EntryStore {
public:
    // store gives the store object at the moment of use (the program's
    // CompoundStore unless told otherwise).
    explicit CompoundEntryStore(QString programName, std::function<TAbCompoundFile*()> store = {});

    std::optional<QByteArray> readEntry(const QString& name) override;
    bool replaceEntry(const QString& name, const QByteArray& data, QString* error) override;
    KeptEntry keepUnreadable(const QString& name) override;
    bool changedOutside() override;

private:
    TAbCompoundFile* store() const;

    QString programName_;
    std::function<TAbCompoundFile*()> store_;
};

} // namespace operators
