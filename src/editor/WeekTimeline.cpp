/*
 * Turns a time-zone record, or a time-zone editor's current controls, into TimelineZone values and
 * paints them as a week strip of seven day columns with 72 slot columns each. paintWeekTimeline
 * draws the day separators, the baselines and one vertical line for each active slot of each
 * checked day. drawWeekTimeline clears an image to white and paints it with pictureGeometry.
 */
#include "editor/WeekTimeline.h"

#include "config/model/TimeZoneSection.h"
#include "editor/TimeOfDayField.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>

namespace editor {

bool slotActive(const TimelineZone& zone, int slot)
{
    // Slot s starts at 1200 * s seconds, so slot 36 is 43200, noon. The zone covers [start, end)
    // and invert flips the result. A zone with start >= end therefore never contains a slot, and
    // when inverted it covers every slot.
    const std::int64_t t = 1200 * std::int64_t(slot);
    const bool inside = zone.start <= t && t < zone.end;
    return inside != zone.invert;
}

TimelineZone timelineZoneOf(const std::uint8_t* record)
{
    TimelineZone zone;
    for (std::size_t d = 0; d < 7; ++d)
        zone.days[d] = record[TimeZoneRecord::Days + d] != 0;
    zone.invert = record[TimeZoneRecord::Inverted] != 0;
    zone.start = readSeconds(record + TimeZoneRecord::StartTime);
    zone.end = readSeconds(record + TimeZoneRecord::EndTime);
    return zone;
}

TimelineZone timelineZoneOf(const std::array<const QCheckBox*, 7>& days, const QCheckBox* invert,
                            const TimeOfDayField& start, const TimeOfDayField& end)
{
    TimelineZone zone;
    for (std::size_t d = 0; d < 7; ++d)
        zone.days[d] = days[d]->isChecked();
    zone.invert = invert->isChecked();
    zone.start = start.seconds();
    zone.end = end.seconds();
    return zone;
}

// For height 105, the separators run from row 104 to row 0, the baseline is row 97, and slot lines
// reach up to row 8.
TimelineGeometry pictureGeometry(int height) { return {height - 1, 0, height - 8, 8, true}; }

void paintWeekTimeline(QPainter& p, const TimelineGeometry& g, const TimelineZone* zones, int count)
{
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Separators stand at x = 6 + 73k for k 0 to 7 (6 to 517). Day d's slots fill columns 7 + 73d
    // to 78 + 73d between them.
    for (int k = 0; k <= 7; ++k)
        p.drawLine(6 + TimelineDayWidth * k, g.separatorBottom, 6 + TimelineDayWidth * k, g.separatorTop);
    if (g.baselineUnderWeek)
        p.drawLine(6, g.baseline, 6 + TimelineDayWidth * 7, g.baseline);
    for (int z = 0; z < count; ++z)
        for (int d = 0; d < 7; ++d) {
            if (!zones[z].days[std::size_t(d)])
                continue;
            if (!g.baselineUnderWeek)
                p.drawLine(slotColumn(d, 0), g.baseline, slotColumn(d, TimelineSlots - 1), g.baseline);
            for (int s = 0; s < TimelineSlots; ++s)
                if (slotActive(zones[z], s))
                    p.drawLine(slotColumn(d, s), g.baseline, slotColumn(d, s), g.slotTop);
        }
}

void drawWeekTimeline(QImage& image, const TimelineZone* zones, int count)
{
    image.fill(Qt::white);
    QPainter p(&image);
    paintWeekTimeline(p, pictureGeometry(image.height()), zones, count);
}

} // namespace editor
