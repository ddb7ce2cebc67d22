/*
 * Tests OperatorStore against an in-memory entry store whose reads and writes are counted and
 * whose writes can be refused. Helpers build headers and records byte by byte, so loads are
 * checked against a fixed layout and saves against exact bytes. The fixture gives each test a
 * fresh state, store and OperatorStore, with the product texts and a log sink set before the test
 * runs; tests that vary their input build their own trio per case. The cases run from a plain
 * round trip through missing, damaged and refused entries to rereading a list the store first
 * would not give.
 */
#include "config/entries/MemoryEntryStore.h"
#include "operators/OperatorStore.h"
#include "operators/PasswordHash.h"
#include "operators/PreferencesEntry.h"
#include "platform/MessageTexts.h"
#include <gtest/gtest.h>

using namespace operators;

namespace {

// A stored record built byte by byte at the documented offsets.
QByteArray recordBytes(const QByteArray& name, std::uint16_t hash, std::initializer_list<int> granted,
                       char filler = 0)
{
    // Filled with filler so untouched bytes show whether they survive: byte 0 is the name length,
    // the name starts at byte 1, bytes 101 and 102 get fixed values, the hash is stored low byte
    // first at 103 and 104, and 32 rights bytes start at 105. For 0x1234, byte 103 is 0x34 and
    // byte 104 is 0x12.
    QByteArray r(LoginRecord::Size, filler);
    r[0] = char(name.size());
    for (int i = 0; i < name.size(); ++i)
        r[1 + i] = name[i];
    r[101] = 100;
    r[102] = 0;
    r[103] = char(hash & 0xFF);
    r[104] = char(hash >> 8);
    for (int i = 0; i < 32; ++i)
        r[105 + i] = 0;
    for (int g : granted)
        r[105 + g] = 1;
    return r;
}

QByteArray headerBytes(std::int32_t count)
{
    // Filled with 'x', then three length-prefixed texts in 101-byte slots at offsets 0, 101 and
    // 202, and the count as four bytes, low first, at 303. A count of 3 gives 03 00 00 00; -1
    // gives FF FF FF FF.
    QByteArray h(PreferencesHeader::Size, 'x');
    const QByteArray texts[] = {"Acme Alarms", "Corvane 64", "2.10"};
    for (int t = 0; t < 3; ++t) {
        h[101 * t] = char(texts[t].size());
        for (int i = 0; i < texts[t].size(); ++i)
            h[101 * t + 1 + i] = texts[t][i];
    }
    for (int i = 0; i < 4; ++i)
        h[303 + i] = char((std::uint32_t(count) >> (8 * i)) & 0xFF);
    return h;
}

struct Fixture : ::testing::Test {
    OperatorState state;
    MemoryEntryStore store;
    OperatorStore operators{state, store};
    QStringList log;

    void SetUp() override
    {
        // The same three texts headerBytes writes, so a header made for built-in logins can be
        // compared with a hand-built one.
        operators.setProductInfo({"Acme Alarms", "Corvane 64", "2.10"});
        operators.setLogSink([this](const QString& t) { log << t; });
    }
};

using OperatorStoreTest = Fixture;

} // namespace

TEST_F(OperatorStoreTest, ThreeRecordsRoundTripByteForByteExceptLinks)
{
    // A different filler in each record shows that bytes outside the named fields are kept on load
    // and written back as read.
    QByteArray recs = recordBytes("WARDHOLM", 0x1234, {29}, '\x5A') + recordBytes("Bob", 0xBEEF, {1, 2, 31}, '\x7E')
        + recordBytes("LYNXORE", 0x4321, {0, 18}, '\x11');
    QByteArray entry = headerBytes(3) + recs;
    // Link fields carry junk on the way in.
    for (int i = 0; i < 3; ++i)
        for (int b = 137; b < 141; ++b)
            entry[PreferencesHeader::Size + i * LoginRecord::Size + b] = '\xCC';
    store.entries["preferences"] = entry;

    EXPECT_TRUE(operators.LoadUserList().isDone());
    ASSERT_EQ(state.loginList.size(), 3u);
    EXPECT_EQ(state.loginList.front().name.text(), QByteArray("WARDHOLM"));
    EXPECT_EQ(std::next(state.loginList.begin())->hash, 0xBEEF);
    EXPECT_TRUE(std::next(state.loginList.begin())->has(31));
    EXPECT_FALSE(std::next(state.loginList.begin())->has(3));
    EXPECT_EQ(state.header.productName.text(), QByteArray("Corvane 64"));
    EXPECT_TRUE(log.isEmpty());

    // On save, bytes 137 to 140 of each record come back as zero whatever they held; every other
    // byte, fillers included, must match the input.
    ASSERT_TRUE(operators.SaveUserList().isDone());
    QByteArray expected = headerBytes(3) + recs;
    for (int i = 0; i < 3; ++i)
        for (int b = 137; b < 141; ++b)
            expected[PreferencesHeader::Size + i * LoginRecord::Size + b] = 0;
    EXPECT_EQ(store.entries["preferences"], expected);
}

TEST_F(OperatorStoreTest, MissingEntryGivesBuiltInRecordsWrittenAtOnceAndLogged)
{
    EXPECT_TRUE(operators.LoadUserList().isDone());
    ASSERT_EQ(state.loginList.size(), 2u);
    // Front is the holder login, back the service login.
    const LoginRecord& holder = state.loginList.front();
    const LoginRecord& service = state.loginList.back();
    EXPECT_EQ(holder.name.text(), QByteArray("WARDHOLM"));
    EXPECT_EQ(holder.hash, 0);
    // The holder has a zero hash and only EncryptionCode; the service login has every right but
    // ChangeCompanyName and EncryptionCode.
    for (int i = 0; i < RightCount; ++i)
        EXPECT_EQ(holder.has(i), i == EncryptionCode) << i;
    EXPECT_EQ(service.name.text(), QByteArray("LYNXORE"));
    EXPECT_EQ(service.hash, PasswordHash("quimby"));
    for (int i = 0; i < RightCount; ++i)
        EXPECT_EQ(service.has(i), i != ChangeCompanyName && i != EncryptionCode) << i;
    EXPECT_EQ(state.selectedLogin, &state.loginList.back());
    EXPECT_EQ(state.header.companyName.text(), QByteArray("Acme Alarms"));
    EXPECT_EQ(state.header.productVersion.text(), QByteArray("2.10"));
    // Agrees with a zero hash giving no file password, as the FilePassword test in the hash tests
    // shows.
    EXPECT_FALSE(state.filesProtected);

    // The built-in list is written at once: one write holding the header and two records.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.entries["preferences"].size(), PreferencesHeader::Size + 2 * LoginRecord::Size);
    EXPECT_EQ(log, QStringList{BuiltInLoginsRecreatedText()});
}

TEST_F(OperatorStoreTest, ServicePasswordComesFromTheSetting)
{
    // Gives a value only for this section and key; any other lookup gets nullopt.
    operators.setSettingLookup([](const QString& section, const QString& key) -> std::optional<QByteArray> {
        if (section == "Operators" && key == "ServiceLoginPassword")
            return QByteArray("marge");
        return std::nullopt;
    });
    EXPECT_TRUE(operators.LoadUserList().isDone());
    EXPECT_EQ(state.loginList.back().hash, PasswordHash("marge"));
}

TEST_F(OperatorStoreTest, DamagedEntriesFallBackToBuiltInRecords)
{
    const QByteArray one = recordBytes("Bob", 0x1111, {1});
    // Each case must end with the built-in pair, one log line and one write. A cut of 306 bytes
    // drops at least the top byte of the count, which ends at byte 306; a record cut to 140 bytes
    // loses its tail; a count of zero counts as damaged as well.
    const QByteArray cases[] = {
        QByteArray(),                          // empty entry
        headerBytes(1).left(306),              // header cut short
        headerBytes(2) + one,                  // announces more than it holds
        headerBytes(1) + one.left(140),        // record cut short
        headerBytes(0) + one,                  // no record
        headerBytes(-1) + one,                 // negative count
        headerBytes(0x7FFFFFFF) + one,         // absurd count
    };
    // A fresh state and store per case, so writes and log lines are counted for that case alone.
    for (const QByteArray& c : cases) {
        OperatorState s;
        MemoryEntryStore st;
        st.entries["preferences"] = c;
        OperatorStore ops(s, st);
        int logged = 0;
        ops.setLogSink([&](const QString&) { ++logged; });
        EXPECT_TRUE(ops.LoadUserList().isDone());
        ASSERT_EQ(s.loginList.size(), 2u) << c.size();
        EXPECT_EQ(s.loginList.back().name.text(), QByteArray("LYNXORE"));
        EXPECT_EQ(logged, 1);
        EXPECT_EQ(st.writes, 1);
    }
}

TEST_F(OperatorStoreTest, ReadableListWithoutServiceLoginIsKept)
{
    // A list without the built-in logins is taken as it is: nothing written, nothing logged.
    store.entries["preferences"] = headerBytes(1) + recordBytes("Bob", 0x1111, {1});
    EXPECT_TRUE(operators.LoadUserList().isDone());
    ASSERT_EQ(state.loginList.size(), 1u);
    EXPECT_EQ(state.loginList.front().name.text(), QByteArray("Bob"));
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(OperatorStoreTest, ListIsReadOncePerRun)
{
    EXPECT_TRUE(operators.LoadUserList().isDone());
    EXPECT_TRUE(operators.LoadUserList().isDone());
    // The second load uses the list already held, so the store is read once.
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(state.loginList.size(), 2u);
}

TEST_F(OperatorStoreTest, SaveWritesCountOfRecordsActuallyHeld)
{
    ASSERT_TRUE(operators.LoadUserList().isDone());
    LoginRecord extra;
    extra.name.setText("Carol");
    state.loginList.push_back(extra);
    // The save writes the number of records held, here 3, and not this count.
    state.header.count = 7; // out of step
    ASSERT_TRUE(operators.SaveUserList().isDone());
    // parsePreferences reads the written entry back apart from the loaded state.
    std::optional<PreferencesEntry> back = parsePreferences(store.entries["preferences"]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->header.count, 3);
    EXPECT_EQ(back->records.back().name.text(), QByteArray("Carol"));
}

TEST_F(OperatorStoreTest, RefusedSaveReportsTheReason)
{
    // The built-in logins' write at the first read (a store that cannot be
    // written at the start): its reason is the caller's to tell, the logins
    // stand in for this run, and the log does not call them recreated.
    store.refuseWrites = true;
    // A refused write at the first load gives a failed outcome with the store's reason, while the
    // built-in logins stay in the list; nothing is stored and nothing is logged.
    const store::StoreOutcome recreated = operators.LoadUserList();
    EXPECT_TRUE(recreated.isFailed());
    EXPECT_EQ(recreated.reason(), "refused");
    EXPECT_EQ(state.loginList.size(), 2u);
    EXPECT_FALSE(store.entries.contains("preferences"));
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();

    store.refuseWrites = false;
    ASSERT_TRUE(operators.SaveUserList().isDone());
    const QByteArray before = store.entries["preferences"];
    store.refuseWrites = true;
    const store::StoreOutcome saved = operators.SaveUserList();
    EXPECT_FALSE(saved.isDone());
    EXPECT_EQ(saved.reason(), "refused");
    // A failed save leaves the entry as the last good write left it.
    EXPECT_EQ(store.entries["preferences"], before);
}

// Another program's store: its read refused (the user said No), the built-in
// logins only stand in; read again once the store is opened again, the list
// it holds takes their place and the logged-in operator goes on.
TEST_F(OperatorStoreTest, BuiltInLoginsStandingInForARefusedReadAreNeverWrittenAndAReadAgainTakesTheFilesList)
{
    // The holder's hash 0x00AB becomes the file password "00AB" after the reread; the second
    // record's name is stored in small letters.
    const QByteArray theirs = headerBytes(2) + recordBytes("WARDHOLM", 0x00AB, {29}) + recordBytes("lynxore", 0x4321, {0});
    store.entries["preferences"] = theirs;
    // Setting changed stands for the refused read this test is about, so the load takes the
    // built-in logins without writing them.
    store.changed = true;
    EXPECT_TRUE(operators.LoadUserList().isDone()) << "nothing written, the refusal told by the store";
    ASSERT_EQ(state.loginList.size(), 2u);
    EXPECT_EQ(store.writes, 0);
    store.changed = false; // a store that takes writes again, this list never read from it
    const store::StoreOutcome standingIn = operators.SaveUserList();
    EXPECT_FALSE(standingIn.isDone());
    EXPECT_EQ(standingIn.reason(), platform::messageText(platform::own_text::StoreEntryNotReadFromFile));
    EXPECT_EQ(store.writes, 0);

    struct Case {
        const char* login;
        QByteArray nameAfter; // the record currentLogin names after the read
        bool inList;
    };
    // A current login whose name matches a stored record with case ignored is moved to that
    // record; one that matches none keeps pointing at its own record, outside the new list.
    for (const Case& c : {Case{"LYNXORE", "lynxore", true}, Case{"Carol", "Carol", false}}) {
        SCOPED_TRACE(c.login);
        LoginRecord& own = state.loginList.back();
        own.name.setText(c.login);
        state.currentLogin = &own;
        state.selectedLogin = &own;
        operators.RereadUserList();
        ASSERT_TRUE(state.currentLogin);
        EXPECT_EQ(state.currentLogin->name.text(), c.nameAfter);
        EXPECT_EQ(&state.loginList.back() == state.currentLogin, c.inList);
        EXPECT_EQ(state.selectedLogin, nullptr);
        EXPECT_EQ(state.filePassword, QByteArray("00AB"));
        EXPECT_EQ(state.header.companyName.text(), QByteArray("Acme Alarms"));
        // The list now comes from the store, so saving writes its bytes back unchanged.
        ASSERT_TRUE(operators.SaveUserList().isDone());
        EXPECT_EQ(store.entries["preferences"], theirs);
    }

    // A file with no readable list leaves the list held, which it never takes.
    store.entries.remove("preferences");
    // Rereading with no entry keeps the held list; since it was never read from the store, the
    // save below still fails without a write.
    operators.RereadUserList();
    EXPECT_EQ(state.loginList.size(), 2u);
    const int writes = store.writes;
    EXPECT_FALSE(operators.SaveUserList().isDone());
    EXPECT_EQ(store.writes, writes);
}

TEST(FixedText, KeepsBytesAfterTheTextAndCutsLongTexts)
{
    QByteArray raw(101, 'z');
    raw[0] = 2;
    raw[1] = 'o';
    raw[2] = 'k';
    FixedText<100> t;
    t.readFrom(raw.constData());
    EXPECT_EQ(t.text(), QByteArray("ok"));
    // The object keeps all 100 character bytes it read; setText changes only the length and the
    // leading bytes, so writeTo gives back the old tail, such as the 'k' at byte 2.
    t.setText("a");
    QByteArray out(101, '\0');
    t.writeTo(out.data());
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 'a');
    EXPECT_EQ(out[2], 'k');
    EXPECT_EQ(out.mid(3), raw.mid(3));
    // A text over 100 bytes is cut to 100.
    t.setText(QByteArray(150, 'q'));
    EXPECT_EQ(t.text(), QByteArray(100, 'q'));
    // A damaged length byte above 100 never reads past the characters.
    raw[0] = char(200);
    t.readFrom(raw.constData());
    EXPECT_EQ(t.text().size(), 100);
}
