#include "editor/WeekTimeline.h"

#include <QImage>
#include <QPainter>

namespace editor {

bool slotActive(const TimelineZone& zone, int slot)
{
    const std::int64_t t = 1200 * std::int64_t(slot);
    const bool inside = zone.start <= t && t < zone.end;
    return inside != zone.invert;
}

void drawWeekTimeline(QImage& image, const TimelineZone* zones, int count)
{
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const int h = image.height();
    const int right = 6 + TimelineDayWidth * 7;
    for (int k = 0; k <= 7; ++k)
        p.drawLine(6 + TimelineDayWidth * k, h - 1, 6 + TimelineDayWidth * k, 0);
    p.drawLine(6, h - 8, right, h - 8);
    for (int z = 0; z < count; ++z)
        for (int d = 0; d < 7; ++d) {
            if (!zones[z].days[std::size_t(d)])
                continue;
            for (int s = 0; s < TimelineSlots; ++s)
                if (slotActive(zones[z], s))
                    p.drawLine(slotColumn(d, s), h - 8, slotColumn(d, s), 8);
        }
}

} // namespace editor
