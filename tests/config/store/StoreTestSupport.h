#pragma once
#include "support/QStringPrinter.h"
#include "config/store/CompoundFile.h"
#include "config/store/StoreFileWriter.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <cstring>
#include <ostream>

namespace storetest {

// Every store in the tests is stamped with this moment: 43832.5 days after 1899-12-30.
inline QDateTime fixedNow() { return QDateTime(QDate(2020, 1, 2), QTime(12, 0)); }
constexpr double kFixedDays = 43832.5;

inline qint32 int32At(const QByteArray& bytes, qsizetype offset)
{
    qint32 v = 0;
    std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

inline void putInt32(QByteArray& bytes, qsizetype offset, qint32 v) { std::memcpy(bytes.data() + offset, &v, 4); }

// FAT entry n (below 256) as stored: block 2 holds entries 0-127, the block it links to 128-255.
inline qint32 storedFat(const QByteArray& file, qint32 n)
{
    const qint32 block = n < 128 ? 2 : int32At(file, 512 * 2 + 4 * 2);
    return int32At(file, 512 * block + 4 * (n % 128));
}

inline QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(gen.generate() & 0xFF);
    return b;
}

// Refuses the chosen write (1-based count of writes) and passes the others to disk.
class FailingWriter : public StoreFileWriter {
public:
    explicit FailingWriter(int failOn) : failOn_(failOn) {}
    platform::Outcome replaceFile(const QString& path, const QByteArray& bytes,
                                  const platform::WriteOptions& options) override
    {
        if (++calls_ == failOn_)
            return platform::Outcome::failed(QStringLiteral("disk full"));
        return platform::writeFileAtomically(path, bytes, options);
    }
    void failOn(int n) { failOn_ = n; calls_ = 0; }
    int calls() const { return calls_; }

private:
    int failOn_;
    int calls_ = 0;
};

inline StoreEnvironment fixedClock(StoreFileWriter* writer = nullptr)
{
    StoreEnvironment env;
    env.forTests.writer = writer;
    env.forTests.now = fixedNow;
    env.forTests.pause = [](int) {};
    return env;
}

inline QString readAll(const TAbCompoundFile& store, const QString& name)
{
    QByteArray out;
    store.OpenFile(name, out);
    return QString::fromLatin1(out);
}

// The names directly below the current folder, in stored order.
inline QStringList childNames(const TAbCompoundFile& store)
{
    QStringList names;
    const TMultiNode* folder = store.rootDir().currentFolder;
    for (int i = 0; folder && i < folder->childCount(); ++i)
        names << folder->child(i)->name();
    return names;
}

} // namespace storetest
