// The event file's payload: both layouts, and payloads that are not one.
#include "events/EventFile.h"

#include <gtest/gtest.h>

using namespace events;

namespace {

// The sample fills both version texts and a location with one byte above 0x7F, so the round trip
// covers the newer layout and a byte that is not ASCII.
EventFileContent sample()
{
    EventFileContent c;
    c.hasVersionTexts = true;
    c.panelVersion = "2.10";
    c.dataVersion = "1C";
    c.location = "Shop \xE9";
    // i * 13 wraps modulo 256, so the memory is a varied pattern and a shifted or truncated copy
    // cannot compare equal.
    for (std::size_t i = 0; i < c.log.size(); ++i)
        c.log[i] = std::uint8_t(i * 13);
    return c;
}

} // namespace

TEST(EventFilePayload, WritesTheSignatureTextsAndMemory)
{
    const EventFileContent c = sample();
    const QByteArray p = buildEventPayload(c);
    // A four-byte signature, "QMX" plus its NUL, opens the newer layout.
    EXPECT_EQ(p.left(4), QByteArray("QMX\0", 4));
    // Three NUL-terminated texts follow the signature: 5 + 3 + 7 = 15 bytes.
    EXPECT_EQ(p.mid(4, 15), QByteArray("2.10\0" "1C\0" "Shop \xE9\0", 15));
    // 4 signature bytes plus 15 text bytes make 19, then the 1794 bytes of memory.
    EXPECT_EQ(p.size(), 19 + 1794);

    const auto back = parseEventPayload(p);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasVersionTexts);
    EXPECT_EQ(back->panelVersion, c.panelVersion);
    EXPECT_EQ(back->dataVersion, c.dataVersion);
    EXPECT_EQ(back->location, c.location);
    EXPECT_EQ(back->log, c.log);
}

TEST(EventFilePayload, OlderLayoutHasOnlyTheLocation)
{
    const EventFileContent c = sample();
    // The older layout has no signature, so the payload opens with the location text and the
    // memory follows it directly.
    QByteArray p("Old site\0", 9);
    p.append(reinterpret_cast<const char*>(c.log.data()), 1794);
    p.append("tail"); // bytes after the memory are left alone
    const auto back = parseEventPayload(p);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasVersionTexts);
    // Without version texts, the panel version comes back empty.
    EXPECT_TRUE(back->panelVersion.isEmpty());
    EXPECT_EQ(back->location, "Old site");
    EXPECT_EQ(back->log, c.log);
}

TEST(EventFilePayload, RefusesWhatIsNotAnEventFile)
{
    const QByteArray good = buildEventPayload(sample());
    EXPECT_FALSE(parseEventPayload(good.left(good.size() - 1))) << "memory cut short";
    // 12 bytes end just after "1C\0", so the location text and the whole memory are absent.
    EXPECT_FALSE(parseEventPayload(good.left(12))) << "cut inside the texts";
    EXPECT_FALSE(parseEventPayload(QByteArray("QMX\0" "2.10", 8))) << "text without its NUL";
    EXPECT_FALSE(parseEventPayload(QByteArray())) << "empty";
    // The 70000-byte text is refused even though its NUL, the other texts and a full memory follow
    // it.
    QByteArray longText("QMX\0", 4);
    longText += QByteArray(70000, 'x');
    longText += QByteArray("\0" "1C\0" "L\0", 6) + QByteArray(1794, '\0');
    EXPECT_FALSE(parseEventPayload(longText)) << "text beyond the reader's buffer";
}
