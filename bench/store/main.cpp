// Adds, reads and replaces configurations in a store growing to 1,000
// entries, and prints the cost of each at 10, 100 and 1,000 entries beside
// a plain atomic write (temporary file, flush, rename) of a file the size of
// the store. The goal: a save in the 1,000-entry store costs at most 3 times
// that plain write.
#include "config/store/CompoundFile.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Repeats = 7;

// About what a configuration stream is: 30 KB, mostly fixed-size records with
// little in them, so it deflates to a few kilobytes.
QByteArray configuration(int seed)
{
    QByteArray b(30 * 1024, '\0');
    quint32 x = quint32(seed) * 2654435761u + 7;
    for (qsizetype i = 0; i < b.size(); i += 7) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x & 0x3F);
    }
    return b;
}

QString entryName(int i)
{
    return QStringLiteral("Site %1.C64R").arg(i, 4, 10, QLatin1Char('0'));
}

double millisecondsPer(int n, const std::function<void(int)>& op)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        op(i);
    return double(t.nsecsElapsed()) / 1e6 / n;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMX64.CF"));
    TKestoCompoundFile store(path, QStringLiteral("QMX64"), 512);
    store.AddFolder(QStringLiteral("Configurations"));
    store.SetCurrentDirectory(QStringLiteral("\\QMX64\\Configurations"));

    std::printf("%8s %10s %10s %10s %10s %12s %8s\n", "entries", "file KB", "add ms", "read ms", "save ms",
                "plain ms", "ratio");
    int count = 0;
    double ratio = 0;
    for (int target : {10, 100, 1000}) {
        while (count < target - Repeats)
            store.AddFile(entryName(count), configuration(count), 30 * 1024), ++count;
        const double add = millisecondsPer(Repeats, [&](int) {
            store.AddFile(entryName(count), configuration(count), 30 * 1024);
            ++count;
        });
        const double read = millisecondsPer(Repeats, [&](int i) {
            QByteArray out;
            store.OpenFile(entryName((i * 7919) % count), out);
        });
        const double save = millisecondsPer(Repeats, [&](int i) {
            store.ReplaceFile(entryName((i * 104729) % count), configuration(count + i), 30 * 1024);
        });
        const QByteArray same(QFileInfo(path).size(), 'x');
        const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
        const double plain = millisecondsPer(Repeats, [&](int) { platform::writeFileAtomically(plainPath, same); });
        ratio = save / plain;
        std::printf("%8d %10lld %10.2f %10.2f %10.2f %12.2f %8.2f\n", count, (long long)(same.size() / 1024), add,
                    read, save, plain, ratio);
    }
    std::printf("save in the 1000-entry store / plain atomic write of its size: %.2f (goal: at most 3)\n", ratio);
    return 0;
}
