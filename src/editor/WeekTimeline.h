#pragma once
#include <array>
#include <cstdint>

class QCheckBox;
class QImage;
class QPainter;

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

// The zone a time-zone record describes (days, invert, start and end).
TimelineZone timelineZoneOf(const std::uint8_t* record);

class TimeOfDayField;
// The zone a time-zone editor's controls stand for now: the seven day boxes
// (Sunday first), the invert box and the two time fields.
TimelineZone timelineZoneOf(const std::array<const QCheckBox*, 7>& days, const QCheckBox* invert,
                            const TimeOfDayField& start, const TimeOfDayField& end);

// Where the strip's lines go, in the painter's coordinates.
struct TimelineGeometry {
    int separatorBottom; // the day separators run from here ...
    int separatorTop;    // ... up to here
    int baseline;        // the slot lines stand on it ...
    int slotTop;         // ... and reach up to here
    // The editors draw one baseline under the whole week; the selector draws
    // it only under the days some selected zone is active on.
    bool baselineUnderWeek;
};

// The geometry of a picture of the given height, as the editors draw it.
TimelineGeometry pictureGeometry(int height);

// Paints the day separators, the baselines and a line for each active slot
// of each checked day of every zone given (drawn over each other).
void paintWeekTimeline(QPainter& painter, const TimelineGeometry& g, const TimelineZone* zones, int count);

// The editors' picture: cleared to white, then painted as above.
void drawWeekTimeline(QImage& image, const TimelineZone* zones, int count);

} // namespace editor
