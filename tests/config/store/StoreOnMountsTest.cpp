// The store on the folders users keep the program in: real FUSE mounts of a
// local folder (bindfs, bindfs with hard_remove, sshfs to an sftp-server of
// our own, rclone's VFS with its write cache). They cache attributes, hide an
// unlinked open file, renumber a renamed one and serve stale sizes, which no
// refusal injected into the file calls imitates. On every mount: each save of
// one copy alone is done, nothing is told "changed", "read-only" or
// "damaged" that is not, no save told done between two copies is lost, and
// the store's file never leaves its name.
//
// The gaps between the steps are real time, since the caches they meet are;
// every mount runs each step in turn, so the waits are shared. Each fault is
// named with its mount, case and text, and a table of them ends the run.
#include "ScratchProgram.h"
#include "config/files/ConfigFileCommands.h"
#include "config/store/CompoundStore.h"
#include "link/modem/ModemTableEntry.h"
#include "operators/OperatorStore.h"
#include "platform/MessageTexts.h"
#include "support/FuseMount.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

const QString StoreName = QString::fromLatin1(store::kStoreFileName);

// One kind of mount: a local folder and two views of it (two mounts, whose
// caches and locks do not meet).
struct Site {
    const char* name;
    QString source;
    FuseMount views[2];
    QString problem; // why it could not be mounted; empty when it was

    bool mounted() const { return problem.isEmpty(); }
    QString view(int i, const QString& folder) const { return views[i].path() + '/' + folder; }
};

// What the run found on one mount in one case, for the table at its end.
struct Finding {
    QStringList faults;
    QStringList notes; // what was told that is true: not faults, but shown
};

std::map<std::string, std::map<std::string, Finding>>& findings()
{
    static std::map<std::string, std::map<std::string, Finding>> all;
    return all;
}

// The folder every mount of the run is under, which texts name as "…".
QString& workRoot()
{
    static QString root;
    return root;
}

QString shortened(QString text)
{
    return workRoot().isEmpty() ? text : text.replace(workRoot(), QStringLiteral("…"));
}

void fault(const Site& site, const char* what, const QString& text)
{
    findings()[site.name][what].faults << shortened(text);
    ADD_FAILURE() << site.name << ": " << what << ": " << shortened(text).toStdString();
}

void note(const Site& site, const char* what, const QString& text)
{
    findings()[site.name][what].notes << shortened(text);
    std::cout << site.name << ": " << what << ": " << shortened(text).toStdString() << "\n";
}

void passed(const Site& site, const char* what)
{
    findings()[site.name][what]; // a row even when nothing was found
}

QByteArray content(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char(gen.generate() & 0xFF); // nothing to deflate: every save changes the file's size
    return b;
}

void pause(double seconds)
{
    QThread::msleep(ulong(seconds * 1000));
}

// One copy of the program's store: its own store object on the file at `path`.
class Copy {
public:
    explicit Copy(QString path) : path_(std::move(path)) {}

    store::StoreOutcome open()
    {
        store_ = std::make_unique<TKestoCompoundFile>(QString(), QString(), 512);
        return attempt([&] { store_->Open(path_); });
    }
    store::StoreOutcome save(const QString& entry, const QByteArray& data)
    {
        return attempt([&] { store_->ReplaceFile(entry, data, qint32(data.size())); });
    }
    store::StoreOutcome read(const QString& entry, QByteArray& out)
    {
        out.clear();
        return attempt([&] { store_->OpenFile(entry, out); });
    }
    store::StoreOutcome reopen() { return store::reopenStore(*store_); }
    bool has(const QString& entry) const
    {
        const TMultiNode* root = store_->rootDir().root.get();
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->name() == entry)
                return true;
        return false;
    }
    void close() { store_.reset(); }

private:
    template <class Step> static store::StoreOutcome attempt(Step step)
    {
        try {
            step();
            return store::StoreOutcome::done();
        } catch (const ECompoundFileError& e) {
            return e.outcome();
        }
    }

    QString path_;
    std::unique_ptr<TKestoCompoundFile> store_;
};

// The entries one case saved on one mount, and where.
struct Saved {
    QString folder; // under the mount's source and views
    std::map<QString, QByteArray> entries;
};

// The folders of the cases, each holding a store the user copied there with
// one entry. They are made on the local disk before the folder is mounted: a
// mount that lists a folder may not see what appears in it beside it for
// minutes (rclone), and the cases look at what their mount does.
const char* const CaseFolders[] = {"gaps", "reopen", "second", "views"};
const char* const CopiedEntry = "copied";
const QByteArray CopiedContent = "as the user copied it";

void copyStoreInto(const QString& folder)
{
    QDir().mkpath(folder);
    TKestoCompoundFile made(folder + '/' + StoreName, QString::fromLatin1(store::kStoreLabel), 512);
    made.AddFile(CopiedEntry, CopiedContent, qint32(CopiedContent.size()));
}

struct StoreOnMounts : ::testing::Test {
    static std::unique_ptr<TempDir> work;
    static std::vector<std::unique_ptr<Site>> sites;
    static SftpServer sftp;

    static void SetUpTestSuite()
    {
        if (!fuseUnavailable().isEmpty())
            return;
        work = std::make_unique<TempDir>();
        workRoot() = work->path();
        const QString sftpProblem = sftp.start(work->file("socat.log"));
        const std::pair<const char*, FuseMount::Kind> kinds[] = {
            {"bindfs", FuseMount::Kind::Bindfs},
            {"bindfs -o hard_remove", FuseMount::Kind::BindfsHardRemove},
            {"sshfs", FuseMount::Kind::Sshfs},
            {"rclone --vfs-cache-mode writes", FuseMount::Kind::Rclone},
        };
        int n = 0;
        for (const auto& [name, kind] : kinds) {
            auto site = std::make_unique<Site>();
            site->name = name;
            site->source = work->file(QStringLiteral("source%1").arg(n));
            for (const char* folder : CaseFolders)
                copyStoreInto(site->source + '/' + folder);
            if (kind == FuseMount::Kind::Sshfs && !sftpProblem.isEmpty())
                site->problem = sftpProblem;
            for (int v = 0; v < 2 && site->mounted(); ++v)
                site->problem = site->views[v].mount(kind, site->source, work->file(QStringLiteral("view%1-%2").arg(n).arg(v)),
                                                     work->path(), &sftp);
            sites.push_back(std::move(site));
            ++n;
        }
    }

    static void TearDownTestSuite()
    {
        for (auto& site : sites)
            for (FuseMount& view : site->views)
                if (const QString left = view.unmount(); !left.isEmpty())
                    ADD_FAILURE() << site->name << ": " << left.toStdString();
        sites.clear();
        sftp = SftpServer();
        work.reset();
        printTable();
    }

    static void printTable()
    {
        if (findings().empty())
            return;
        std::cout << "\nStore on real mounts (mount | case | result):\n";
        for (const auto& [site, cases] : findings())
            for (const auto& [what, found] : cases) {
                QString result = found.faults.isEmpty()
                    ? QStringLiteral("ok")
                    : QStringLiteral("FAIL (%1): %2").arg(found.faults.size()).arg(found.faults.first());
                if (!found.notes.isEmpty())
                    result += QStringLiteral("; told (%1): %2").arg(found.notes.size()).arg(found.notes.first());
                std::cout << "  " << site << " | " << what << " | " << result.toStdString() << "\n";
            }
    }

    void SetUp() override
    {
        if (const QString no = fuseUnavailable(); !no.isEmpty())
            GTEST_SKIP() << no.toStdString();
    }

    // The mounts that were made; those that were not fail EveryMountIsMade.
    static std::vector<Site*> mounted()
    {
        std::vector<Site*> made;
        for (auto& site : sites)
            if (site->mounted())
                made.push_back(site.get());
        return made;
    }

    // A fault when the store's file is no longer under its name in the view.
    static void expectStoreAtItsName(const Site& site, const char* what, const QString& folder, const QString& after)
    {
        const QString dir = site.view(0, folder);
        if (!QFileInfo::exists(dir + '/' + StoreName))
            fault(site, what, QStringLiteral("after %1 the store left its name; the folder holds: %2")
                                  .arg(after, QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).join(", ")));
    }

    // Once every copy is closed: a fresh copy through each view reads every
    // save told done, byte for byte, and nothing of a save is left beside the
    // store. Where two views' caches do not meet, a view that cannot give the
    // file (an input/output error) is shown, not a fault: `views` 2.
    static void expectSavesKept(const Site& site, const char* what, const Saved& saved, int views = 1)
    {
        for (int v = 0; v < views; ++v) {
            const QString dir = site.view(v, saved.folder);
            Copy fresh(dir + '/' + StoreName);
            if (const store::StoreOutcome opened = fresh.open(); !opened.isDone()) {
                const QString text = QStringLiteral("a fresh copy through view %1 cannot open the store: %2").arg(v).arg(opened.reason());
                if (views > 1 && opened.failure() == store::Failure::IoError)
                    note(site, what, text);
                else
                    fault(site, what, text);
                continue;
            }
            QStringList lost, unread, others;
            QString firstUnread;
            for (const auto& [entry, bytes] : saved.entries) {
                QByteArray back;
                if (!fresh.has(entry)) {
                    lost << entry;
                } else if (const store::StoreOutcome read = fresh.read(entry, back); !read.isDone()) {
                    unread << entry;
                    if (firstUnread.isEmpty())
                        firstUnread = read.reason();
                } else if (back != bytes) {
                    others << entry;
                }
            }
            if (!lost.isEmpty())
                fault(site, what, QStringLiteral("saves told done and lost (view %1): %2").arg(v).arg(lost.join(", ")));
            if (!unread.isEmpty())
                fault(site, what, QStringLiteral("a fresh copy through view %1 cannot read %2: %3")
                                      .arg(v).arg(unread.join(", "), firstUnread));
            if (!others.isEmpty())
                fault(site, what, QStringLiteral("a fresh copy through view %1 reads other bytes in %2").arg(v).arg(others.join(", ")));
            QStringList beside = QDir(dir).entryList({StoreName + ".*"}, QDir::Files | QDir::Hidden | QDir::System);
            if (!beside.isEmpty())
                fault(site, what, QStringLiteral("left beside the store: %1").arg(beside.join(", ")));
        }
    }

    // What each mount's case saved, from the store the user copied into `folder`.
    static std::vector<Saved> fromTheCopiedStore(size_t sites, const char* folder)
    {
        Saved copied;
        copied.folder = folder;
        copied.entries[CopiedEntry] = CopiedContent;
        return std::vector<Saved>(sites, copied);
    }

    // One copy on each mount's store of the case, opened through its first view.
    static std::vector<std::unique_ptr<Copy>> openCopies(const std::vector<Site*>& on, const std::vector<Saved>& saved,
                                                          const char* what)
    {
        std::vector<std::unique_ptr<Copy>> copies;
        for (size_t s = 0; s < on.size(); ++s) {
            copies.push_back(std::make_unique<Copy>(on[s]->view(0, saved[s].folder) + '/' + StoreName));
            expectDone(*on[s], what, "open", copies[s]->open());
        }
        return copies;
    }

    // A save that must be done: kept in `saved` when it is, a fault when not;
    // either way the store is still at its name.
    static void expectSaved(const Site& site, const char* what, const QString& step, Copy& copy, Saved& saved,
                            const QString& entry, const QByteArray& data)
    {
        const store::StoreOutcome outcome = copy.save(entry, data);
        expectDone(site, what, step, outcome);
        if (outcome.isDone())
            saved.entries[entry] = data;
        expectStoreAtItsName(site, what, saved.folder, step);
    }

    // A read of what a save told done must give it back.
    static void expectReadBack(const Site& site, const char* what, const QString& step, Copy& copy, const Saved& saved,
                               const QString& entry)
    {
        if (!saved.entries.count(entry))
            return;
        QByteArray back;
        const store::StoreOutcome read = copy.read(entry, back);
        expectDone(site, what, step, read);
        if (read.isDone() && back != saved.entries.at(entry))
            fault(site, what, step + ": it is not what was saved");
    }

    // Once the case's copies are closed, what each mount's case saved is there.
    static void endCase(const std::vector<Site*>& on, const char* what, const std::vector<Saved>& saved, int views = 1)
    {
        for (size_t s = 0; s < on.size(); ++s) {
            expectSavesKept(*on[s], what, saved[s], views);
            passed(*on[s], what);
        }
    }

    static void expectDone(const Site& site, const char* what, const QString& step, const store::StoreOutcome& outcome)
    {
        if (!outcome.isDone())
            fault(site, what, QStringLiteral("%1: %2").arg(step, outcome.reason()));
    }
};

std::unique_ptr<TempDir> StoreOnMounts::work;
std::vector<std::unique_ptr<Site>> StoreOnMounts::sites;
SftpServer StoreOnMounts::sftp;

} // namespace

// A mount that could not be made is a failure that names it and why, never a
// case quietly left out.
TEST_F(StoreOnMounts, EveryMountIsMade)
{
    ASSERT_EQ(sites.size(), 4u);
    for (const auto& site : sites)
        EXPECT_TRUE(site->mounted()) << site->name << " could not be mounted: " << site->problem.toStdString();
}

// One copy alone saves again and again, at gaps that meet the mounts'
// attribute caches (bindfs and sshfs keep a name's attributes about a second,
// sshfs its sizes longer): every save is done and kept.
TEST_F(StoreOnMounts, OneCopyAloneSavesAtEveryGap)
{
    const char* what = "one copy's saves at gaps 0-5 s";
    const double gaps[] = {0, 0, 0.3, 1, 2.5, 5};
    const std::vector<Site*> on = mounted();
    std::vector<Saved> saved = fromTheCopiedStore(on.size(), "gaps");
    std::vector<std::unique_ptr<Copy>> copies = openCopies(on, saved, what);
    for (size_t i = 0; i < std::size(gaps); ++i) {
        pause(gaps[i]);
        const QString step = QStringLiteral("save %1 (%2 s after the last)").arg(i).arg(gaps[i]);
        for (size_t s = 0; s < on.size(); ++s)
            expectSaved(*on[s], what, step, *copies[s], saved[s], QStringLiteral("save %1").arg(i),
                        content(1500 + 700 * int(i), quint32(i)));
    }
    copies.clear();
    endCase(on, what, saved);
}

// A copy saves, opens its store again (the user's answer to a box), reads
// what it saved and saves again, right away and after a pause: the open
// again finds the store whole, never "damaged" from a stale size.
TEST_F(StoreOnMounts, ASaveAnOpenAgainAReadAndASave)
{
    const char* what = "save, open again, read, save";
    const double pauses[] = {0, 0, 0.5, 2};
    const std::vector<Site*> on = mounted();
    std::vector<Saved> saved = fromTheCopiedStore(on.size(), "reopen");
    std::vector<std::unique_ptr<Copy>> copies = openCopies(on, saved, what);
    for (size_t r = 0; r < std::size(pauses); ++r) {
        const QString first = QStringLiteral("round %1 first").arg(r);
        for (size_t s = 0; s < on.size(); ++s)
            expectSaved(*on[s], what, QStringLiteral("round %1: save").arg(r), *copies[s], saved[s], first,
                        content(2000 + 900 * int(r), quint32(100 + r)));
        pause(pauses[r]);
        const QString round = QStringLiteral("round %1 (%2 s after the save): ").arg(r).arg(pauses[r]);
        for (size_t s = 0; s < on.size(); ++s) {
            expectDone(*on[s], what, round + "open again", copies[s]->reopen());
            expectReadBack(*on[s], what, round + "read", *copies[s], saved[s], first);
            expectSaved(*on[s], what, round + "save after the read", *copies[s], saved[s],
                        QStringLiteral("round %1 second").arg(r), content(600, quint32(200 + r)));
        }
    }
    copies.clear();
    endCase(on, what, saved);
}

// A copy saves and ends; another starts 1 to 10 s later, while the mount
// still serves what it cached of the file before the save: it opens the
// store whole, reads the save and saves in its turn.
TEST_F(StoreOnMounts, ASecondCopyOpensSecondsAfterASave)
{
    const char* what = "second copy's open 1-10 s after a save";
    const double afters[] = {1, 3, 10};
    const std::vector<Site*> on = mounted();
    std::vector<Saved> saved = fromTheCopiedStore(on.size(), "second");
    for (size_t a = 0; a < std::size(afters); ++a) {
        const QString entry = QStringLiteral("first copy %1").arg(a);
        {
            std::vector<std::unique_ptr<Copy>> first = openCopies(on, saved, what);
            for (size_t s = 0; s < on.size(); ++s)
                expectSaved(*on[s], what, "the first copy's save", *first[s], saved[s], entry,
                            content(4000 + 3000 * int(a), quint32(300 + a)));
        }
        pause(afters[a]);
        const QString when = QStringLiteral("%1 s after the save: ").arg(afters[a]);
        std::vector<std::unique_ptr<Copy>> second = openCopies(on, saved, what);
        for (size_t s = 0; s < on.size(); ++s) {
            expectReadBack(*on[s], what, when + "the second copy's read", *second[s], saved[s], entry);
            expectSaved(*on[s], what, when + "the second copy's save", *second[s], saved[s],
                        QStringLiteral("second copy %1").arg(a), "its own");
        }
    }
    endCase(on, what, saved);
}

// Two copies save into one store through two mounts of its folder, whose
// locks do not meet, in turn, right after each other and with pauses. A copy
// refused because the other saved opens the store again (the user's Yes) and
// saves once more. No save told done is lost, and nothing is told "damaged"
// or "read-only", nor "changed" again right after an open again with nobody
// saving between. A view that cannot give what the other wrote (rclone's
// caches do not meet) may refuse as it is, an input/output error or the
// file in use: that is shown, not a fault.
TEST_F(StoreOnMounts, TwoCopiesThroughTwoViewsSaveInTurn)
{
    const char* what = "two copies, two views, saving in turn";
    const double pauses[] = {0, 0, 0, 1, 1, 2.5};
    const std::vector<Site*> on = mounted();
    std::vector<std::array<std::unique_ptr<Copy>, 2>> copies(on.size());
    std::vector<Saved> saved = fromTheCopiedStore(on.size(), "views");
    auto falseOrDamaging = [](const store::StoreOutcome& outcome) {
        return outcome.failure() == store::Failure::Damaged || outcome.failure() == store::Failure::ReadOnly
            || outcome.failure() == store::Failure::NotAStore || outcome.failure() == store::Failure::NotReadHere;
    };
    auto told = [&](size_t s, const QString& step, const store::StoreOutcome& outcome) {
        if (outcome.isDone())
            return;
        if (falseOrDamaging(outcome))
            fault(*on[s], what, QStringLiteral("%1: %2").arg(step, outcome.reason()));
        else
            note(*on[s], what, QStringLiteral("%1: %2").arg(step, outcome.reason()));
    };
    for (size_t s = 0; s < on.size(); ++s) {
        for (int c = 0; c < 2; ++c) {
            copies[s][c] = std::make_unique<Copy>(on[s]->view(c, saved[s].folder) + '/' + StoreName);
            told(s, QStringLiteral("copy %1's open").arg(c), copies[s][c]->open());
        }
    }
    for (size_t r = 0; r < std::size(pauses); ++r) {
        for (int c = 0; c < 2; ++c) {
            for (size_t s = 0; s < on.size(); ++s) {
                const QString entry = QStringLiteral("copy %1 round %2").arg(c).arg(r);
                const QByteArray data = content(800 + 300 * int(r) + 100 * c, quint32(400 + 10 * r + c));
                Copy& copy = *copies[s][c];
                const QString step = QStringLiteral("round %1, copy %2").arg(r).arg(c);
                store::StoreOutcome outcome = copy.save(entry, data);
                if (outcome.failure() == store::Failure::ChangedOutside) {
                    const store::StoreOutcome reopened = copy.reopen();
                    told(s, step + ": open again after the other's save", reopened);
                    if (reopened.isDone()) {
                        outcome = copy.save(entry, data);
                        if (outcome.failure() == store::Failure::ChangedOutside)
                            fault(*on[s], what, step + ": told changed right after it opened the store again: "
                                                    + outcome.reason());
                        else
                            told(s, step + ": save after the open again", outcome);
                    }
                } else {
                    told(s, step + ": save", outcome);
                }
                if (outcome.isDone())
                    saved[s].entries[entry] = data;
                expectStoreAtItsName(*on[s], what, saved[s].folder, step + "'s save");
            }
        }
        pause(pauses[r]);
    }
    copies.clear();
    endCase(on, what, saved, 2);
}

// The program's first start with its folder on the mount: its login is
// shown, no box but the notice of a folder that cannot swap files, and the store holds its folders, the logins, the modem
// table and the default configuration.
TEST_F(StoreOnMounts, TheProgramsFirstStartInAMountedFolder)
{
    const char* what = "the program's first start";
    // Where the program's store goes once a start is looked at, so that
    // nothing of this process holds a file on a mount.
    TempDir elsewhere;
    for (Site* site : mounted()) {
        auto program = std::make_unique<ScratchProgram>(site->views[0].path());
        bool loginShown = false;
        program->atLogin = [&] { loginShown = true; };
        const bool started = program->start();
        const QString storePath = program->file(StoreName);
        if (!started || !loginShown)
            fault(*site, what, QStringLiteral("the start-up never showed its login"));
        // Where a save cannot swap the files in one checked step the start
        // says so, as it should; any other box is a fault.
        const QString notice = platform::messageText(platform::own_text::StoreReplaceUnchecked, {storePath});
        for (const QString& box : program->boxTexts)
            if (box == notice)
                note(*site, what, QStringLiteral("box: %1").arg(box));
            else
                fault(*site, what, QStringLiteral("box: %1").arg(box));
        (void)store::openCompoundStore(elsewhere.path());
        Copy stored(storePath);
        if (const store::StoreOutcome opened = stored.open(); !opened.isDone()) {
            fault(*site, what, QStringLiteral("the store it made does not open: %1").arg(opened.reason()));
        } else {
            QStringList missing;
            const QStringList entries = store::defaultStoreFolders()
                + QStringList{QString::fromLatin1(operators::OperatorStore::EntryName),
                              QString::fromLatin1(panellink::ModemTableEntry::EntryName),
                              QString::fromLatin1(files::ConfigFileCommands::DefaultEntryName)};
            for (const QString& entry : entries)
                if (!stored.has(entry))
                    missing << entry;
            if (!missing.isEmpty())
                fault(*site, what, QStringLiteral("the store lacks %1 (it is %2 bytes)")
                                       .arg(missing.join(", "))
                                       .arg(QFileInfo(storePath).size()));
        }
        stored.close();
        program.reset();
        passed(*site, what);
    }
}
