#pragma once
// Stores full of configurations for the benchmarks, built in memory and
// written once, so that a store of 5,000 entries does not take 5,000 writes.
#include "config/store/CompoundFile.h"
#include "config/store/StoreFileWriter.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QString>

namespace benchstore {

constexpr qint32 ConfigurationBytes = 30 * 1024;

// About what a configuration stream is: 30 KB, mostly fixed-size records with
// little in them, so it deflates to a few kilobytes.
inline QByteArray configuration(int seed)
{
    QByteArray b(ConfigurationBytes, '\0');
    quint32 x = quint32(seed) * 2654435761u + 7;
    for (qsizetype i = 0; i < b.size(); i += 7) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0x3F);
    }
    return b;
}

inline QString entryName(int i)
{
    return QStringLiteral("Site %1.C64R").arg(i, 4, 10, QLatin1Char('0'));
}

// Drops every write of the store's file but the one asked for, which goes
// where asked. (Keeping each image would copy the whole file at every add.)
class DroppingFileWriter : public StoreFileWriter {
public:
    platform::Outcome replaceFile(const QString&, const QByteArray& bytes, const platform::WriteOptions&) override
    {
        if (target_.isEmpty())
            return platform::Outcome::done();
        const platform::Outcome written = platform::writeFileAtomically(target_, bytes);
        target_.clear();
        return written;
    }
    void writeNextTo(const QString& path) { target_ = path; }
    bool putsFileAtPath() const override { return false; }

private:
    QString target_;
};

// A store with the folder "Configurations", filled in memory; fillTo()
// writes it to the path given once it holds that many entries.
class StoreFiller {
public:
    explicit StoreFiller(const QString& scratchPath)
        : store_(scratchPath, QStringLiteral("QMX64"), 512, writingTo(writer_))
    {
        store_.AddFolder(QStringLiteral("Configurations"));
        store_.SetCurrentDirectory(QStringLiteral("\\QMX64\\Configurations"));
    }
    bool fillTo(int entries, const QString& path)
    {
        for (; count_ < entries; ++count_) {
            if (count_ == entries - 1)
                writer_.writeNextTo(path);
            try {
                store_.AddFile(entryName(count_), configuration(count_), ConfigurationBytes);
            } catch (const ECompoundFileError&) {
                return false;
            }
        }
        return QFile::exists(path);
    }

private:
    static StoreEnvironment writingTo(StoreFileWriter& writer)
    {
        StoreEnvironment e;
        e.forTests.writer = &writer;
        return e;
    }

    DroppingFileWriter writer_;
    TKestoCompoundFile store_;
    int count_ = 0;
};

} // namespace benchstore
