#pragma once
#include "app/SystemLogFile.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

namespace app {

// The system log: the operators' audit trail, newest entry first, kept in
// one compressed file. Every change reloads the file, edits the lines and
// rewrites it whole. Changes never nest: one asked for while another is
// running (the load dispatches window messages once, so handlers can run)
// is carried out after it, in the order asked.
class SystemLog : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultLimit = 1250000;

    explicit SystemLog(const QString& path, QObject* parent = nullptr);

    const QString& path() const { return file_.path(); }
    SystemLogFile& file() { return file_; }

    // Near the soft limit the operator is warned; at the hard limit the
    // oldest line goes for each new one. Both are compared with the length
    // the log had after the previous write of this run.
    void setLimits(int soft, int hard);
    int softLimit() const { return softLimit_; }
    int hardLimit() const { return hardLimit_; }

    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    // Called once each time the file is read, while the log is held.
    void setDispatcher(std::function<void()> dispatch) { dispatch_ = std::move(dispatch); }

    // The log's lines, newest first. While a change is running, the lines
    // as that change left them.
    QStringList load();

    // Adds one entry: date, blank, time, " - ", text.
    void append(const QString& text);
    // Adds several entries in one write, the first oldest.
    void append(const QStringList& texts);
    // Writes the log as plain text to file and, when that worked, adds entry.
    void exportTo(const QString& file, const QString& entry);
    // Deletes the log and, only when it is gone, adds entry (who cleared it).
    void clear(const QString& entry);

    // Length of the log text, line ends included, after this run's last write.
    int lastLogLength() const { return lastLogLength_; }
    const QStringList& lines() const { return lines_; }

    QString formatLine(const QDateTime& when, const QString& text) const;
    static int textLength(const QStringList& lines);

signals:
    void linesChanged(const QStringList& lines);
    void approachingLimit();
    void exported(const QString& file, const QString& entry);
    void cleared(const QString& entry);
    // A file could not be read, written or deleted; nothing was lost.
    void fileError(const QString& file, const QString& error);
    void keptAside(const QString& log, const QString& asideName);

private:
    void run(std::function<void()> job);
    bool readLines();
    void doAppend(const QStringList& texts);
    void doExport(const QString& target, const QString& entry);
    void doClear(const QString& entry);

    SystemLogFile file_;
    QStringList lines_;
    int softLimit_ = DefaultLimit;
    int hardLimit_ = DefaultLimit;
    int lastLogLength_ = 0;
    bool busy_ = false;
    std::deque<std::function<void()>> pending_;
    std::function<QDateTime()> now_;
    std::function<void()> dispatch_;
    QLocale locale_;
};

} // namespace app
