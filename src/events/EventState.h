#pragma once
#include "events/EventLog.h"

#include <QString>

#include <cstdint>

namespace events {

// The program-wide state of the event log on show. The memory itself is the
// link's EventLog, which the panel's read and a loaded file fill.
struct EventLogState {
    EventTable EventRows;           // newest first; EventRows.count is EventRowCount
    std::uint8_t EventListNo = 0;   // 0 until the first decoding, then 1, 2 or 3
    std::uint8_t EventsFromFile = 0;
    // The version texts of the loaded file, which its log is decoded and
    // saved with; the panel's labels stay the connected panel's.
    QString FilePanelVersion;
    QString FileDataVersion;
    QString LoadedFileName;
};

EventLogState& Events();

} // namespace events
