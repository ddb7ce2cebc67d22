/*
 * Builds and parses the payload of an event file. buildEventPayload always writes the signature
 * layout. parseEventPayload reads either that layout or the older one, which starts straight with
 * the location text. It fails on a text without its NUL or on event memory cut short.
 */
#include "events/EventFile.h"

#include <cstring>

namespace events {

namespace {

const QByteArray Signature("QMX\0", 4);

void appendText(QByteArray& out, const QByteArray& text)
{
    // Longer texts are cut to MaxPayloadText - 1 bytes, so that text and NUL fit the reader's
    // buffer.
    out += text.left(MaxPayloadText - 1);
    out += '\0';
}

// The text at pos up to its NUL; pos moves past the NUL.
std::optional<QByteArray> readText(const QByteArray& in, qsizetype& pos)
{
    const qsizetype end = in.indexOf('\0', pos);
    if (end < 0 || end - pos + 1 > MaxPayloadText)
        return std::nullopt;
    QByteArray text = in.mid(pos, end - pos);
    pos = end + 1;
    return text;
}

} // namespace

QByteArray buildEventPayload(const EventFileContent& content)
{
    QByteArray out = Signature;
    appendText(out, content.panelVersion);
    appendText(out, content.dataVersion);
    appendText(out, content.location);
    out.append(reinterpret_cast<const char*>(content.log.data()), static_cast<qsizetype>(content.log.size()));
    return out;
}

std::optional<EventFileContent> parseEventPayload(const QByteArray& payload)
{
    EventFileContent c;
    qsizetype pos = 0;
    // Without the signature, reading starts at byte 0 with the location, and hasVersionTexts stays
    // false.
    if (payload.startsWith(Signature)) {
        pos = Signature.size();
        const auto panel = readText(payload, pos);
        if (!panel)
            return std::nullopt;
        const auto data = readText(payload, pos);
        if (!data)
            return std::nullopt;
        c.hasVersionTexts = true;
        c.panelVersion = *panel;
        c.dataVersion = *data;
    }
    const auto location = readText(payload, pos);
    if (!location)
        return std::nullopt;
    c.location = *location;
    // Fewer than EventLogSize bytes left fail; bytes beyond the memory are ignored.
    if (payload.size() - pos < static_cast<qsizetype>(EventLogSize))
        return std::nullopt;
    std::memcpy(c.log.data(), payload.constData() + pos, EventLogSize);
    return c;
}

} // namespace events
