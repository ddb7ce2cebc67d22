/*
 * Checks how InstallationNotes splits text into lines and how it writes and reads them in a
 * stream. SetText treats CR, LF and CR LF each as one break and drops a trailing break. Write
 * emits each line followed by CR LF, with no count or terminator. As part of MiscOptions, the
 * notes are emptied when the stream ends right after the record and by a factory initialise, and
 * they stay unchanged when the record itself is cut short.
 */
#include "config/model/InstallationNotes.h"
#include "config/model/SectionRegistry.h"
#include "config/model/StreamIo.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(InstallationNotes, LineBreaks)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    // "one\n\rtwo" gives an empty middle line because only CR followed by LF counts as a single
    // break.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},           // a final break adds no empty line
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo\nthree", {"one", "two", "three"}},
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"one\n\rtwo", {"one", "", "two"}}, // LF then CR are two breaks
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        InstallationNotes notes;
        notes.SetText(c.text);
        EXPECT_EQ(notes.Lines(), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(InstallationNotes, WrittenAsCrLfLinesWithNoCountOrTerminator)
{
    InstallationNotes notes;
    notes.SetLines({"a", "", "b"});
    config::StreamWriter out;
    notes.Write(out);
    // Three lines give 1+2, 0+2 and 1+2 bytes, which is 8 bytes in all.
    EXPECT_EQ(out.toByteArray(), QByteArray("a\r\n\r\nb\r\n"));

    InstallationNotes back;
    config::StreamReader in(out.bytes());
    back.Read(in);
    EXPECT_EQ(back, notes);
    // Read must consume exactly what Write produced, since nothing marks where the notes end.
    EXPECT_TRUE(in.atEnd());
}

TEST(InstallationNotes, StreamEndingAfterTheMiscRecordGivesEmptyNotes)
{
    InitialiseAllSections(true);
    MiscOptions.Notes().SetLines({"old"});
    config::StreamWriter out;
    MiscOptions.Notes().Clear();
    MiscOptions.SaveToStream(out, false, StreamVersion1C);
    // With the notes cleared, the save holds only the 156-byte misc record.
    ASSERT_EQ(out.size(), 156u);

    MiscOptions.Notes().SetLines({"old"});
    config::StreamReader in(out.bytes());
    // The notes are set to "old" first, so that the test can see the load replace them with empty
    // ones.
    ASSERT_TRUE(MiscOptions.LoadFromStream(in, StreamVersion1C, RevisionCurrent));
    EXPECT_TRUE(MiscOptions.Notes().Empty());

    // Factory defaults empty the notes too; a stream too short for the record
    // leaves them as they were.
    MiscOptions.Notes().SetLines({"kept"});
    const QByteArray cut = out.toByteArray().left(100);
    config::StreamReader shortIn(cut);
    // A 100-byte stream is too short for the 156-byte record, so the load fails and the notes keep
    // "kept".
    EXPECT_FALSE(MiscOptions.LoadFromStream(shortIn, StreamVersion1C, RevisionCurrent));
    EXPECT_EQ(MiscOptions.Notes().Lines(), Lines{"kept"});
    MiscOptions.Initialise(true);
    EXPECT_TRUE(MiscOptions.Notes().Empty());
}
