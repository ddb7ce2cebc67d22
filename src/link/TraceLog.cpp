/*
 * Appends one timestamped line per call to the trace file, but only while tracing is on and a path
 * is set; the time comes from the set time source, or else the system clock.
 */
#include "link/TraceLog.h"

#include <QFile>

namespace panellink {

QString TraceLog::formatLine(const QDateTime& when, const QString& text)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Each field is zero-padded, so day 5 prints as 05 and second 7 as 07.
    return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d - ", d.day(), d.month(), d.year(), t.hour(),
                             t.minute(), t.second())
        + text + QLatin1Char('\n');
}

void TraceLog::write(const QString& text) const
{
    if (!enabled_ || path_.isEmpty())
        return;
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QDateTime when = now_ ? now_() : QDateTime::currentDateTime();
    f.write(formatLine(when, text).toLatin1());
}

} // namespace panellink
