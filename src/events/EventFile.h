#pragma once
#include "events/EventLog.h"

#include <QByteArray>

#include <optional>

// The payload of an event file (inside the file container, version 0x06B6):
// "QMX" and a NUL, the panel and data version texts, the location text,
// each ended by a NUL, then the event memory as read. The older layout has
// only the location text before the memory.
namespace events {

constexpr char EventFileExtension[] = "E64R";
// The texts are read through a buffer of this size, NUL included.
constexpr qsizetype MaxPayloadText = 65535;

struct EventFileContent {
    bool hasVersionTexts = false; // false: the older layout
    QByteArray panelVersion;      // single-byte texts, without their NUL
    QByteArray dataVersion;
    QByteArray location;
    EventLogImage log{};
};

QByteArray buildEventPayload(const EventFileContent& content);
// Nothing when a text has no NUL (within the text buffer) or the memory is
// cut short: such a file is not an event file.
std::optional<EventFileContent> parseEventPayload(const QByteArray& payload);

} // namespace events
