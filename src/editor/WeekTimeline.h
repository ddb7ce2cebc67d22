#pragma once
#include <array>
#include <cstdint>

class QImage;

namespace editor {

// One time zone as the week timeline draws it.
struct TimelineZone {
    std::array<bool, 7> days{}; // Sunday first
    bool invert = false;
    std::int64_t start = 0; // seconds since midnight
    std::int64_t end = 0;
};

constexpr int TimelineSlots = 72;      // 20-minute slots of a day
constexpr int TimelineDayWidth = 73;   // pixels per day column
constexpr int TimelineWidth = 523;
constexpr int TimelineHeight = 105;

// Whether 20-minute slot s (0 to 71) of a day is inside the zone.
bool slotActive(const TimelineZone& zone, int slot);
// The image column of slot s of day d.
constexpr int slotColumn(int day, int slot) { return 7 + TimelineDayWidth * day + slot; }

// Draws the week: day separators, the baseline and a line for each active
// slot of each checked day of every zone given.
void drawWeekTimeline(QImage& image, const TimelineZone* zones, int count);

} // namespace editor
