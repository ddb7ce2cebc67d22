#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

namespace panellink {

// The link's trace log: one line per call, "dd/mm/yyyy hh:mm:ss - " and the
// text, appended to the file only while tracing is on. A file that cannot
// be opened loses the line.
class TraceLog {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void setPath(const QString& path) { path_ = path; }
    const QString& path() const { return path_; }
    void setTimeSource(std::function<QDateTime()> now) { now_ = std::move(now); }

    void write(const QString& text) const;

    static QString formatLine(const QDateTime& when, const QString& text);

private:
    bool enabled_ = false;
    QString path_;
    std::function<QDateTime()> now_;
};

} // namespace panellink
