#include "app/SystemLog.h"

#include <QFileInfo>

namespace app {

namespace {

// A line break inside an entry (a file name can hold one) would split it
// into two log lines, the second without date and time.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

// The user's long time format, without the time-zone name that Qt's long
// format adds and a log line has no use for.
QString longTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace

SystemLog::SystemLog(const QString& path, QObject* parent)
    : QObject(parent)
    , file_(path)
    , now_([] { return QDateTime::currentDateTime(); })
    , locale_(QLocale::system())
{
}

void SystemLog::setLimits(int soft, int hard)
{
    softLimit_ = soft;
    hardLimit_ = hard;
}

QString SystemLog::formatLine(const QDateTime& when, const QString& text) const
{
    return locale_.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale_.toString(when.time(), longTimeFormat(locale_)) + QStringLiteral(" - ") + oneLine(text);
}

int SystemLog::textLength(const QStringList& lines)
{
    qsizetype n = 0;
    for (const QString& line : lines)
        n += line.size() + 2;
    return static_cast<int>(n);
}

void SystemLog::run(std::function<void()> job)
{
    pending_.push_back(std::move(job));
    if (busy_)
        return;
    busy_ = true;
    while (!pending_.empty()) {
        auto next = std::move(pending_.front());
        pending_.pop_front();
        next();
    }
    busy_ = false;
}

bool SystemLog::readLines()
{
    if (dispatch_)
        dispatch_();
    SystemLogFile::ReadResult r = file_.read();
    lines_ = r.lines;
    if (!r.keptAside.isEmpty())
        emit keptAside(file_.path(), r.keptAside);
    if (!r.ok)
        emit fileError(file_.path(), r.error);
    return r.ok;
}

QStringList SystemLog::load()
{
    if (busy_)
        return lines_;
    busy_ = true;
    readLines();
    busy_ = false;
    // Anything asked for while the file was held runs now.
    if (!pending_.empty())
        run([] {});
    return lines_;
}

void SystemLog::append(const QString& text)
{
    append(QStringList{text});
}

void SystemLog::append(const QStringList& texts)
{
    if (!texts.isEmpty())
        run([this, texts] { doAppend(texts); });
}

void SystemLog::exportTo(const QString& target, const QString& entry)
{
    run([this, target, entry] { doExport(target, entry); });
}

void SystemLog::clear(const QString& entry)
{
    run([this, entry] { doClear(entry); });
}

void SystemLog::doAppend(const QStringList& texts)
{
    if (!readLines())
        return; // the old log stays as it is; it was reported
    const QDateTime when = now_();
    for (const QString& text : texts)
        lines_.prepend(formatLine(when, text));
    const bool over = lastLogLength_ >= softLimit_;
    if (over && lastLogLength_ >= hardLimit_ && lines_.size() > 1) {
        // At its limit the log loses its oldest line for each new one. A log
        // far beyond it (only a file from elsewhere can be) shrinks back under it.
        int length = textLength(lines_);
        for (qsizetype i = 0; i < texts.size() && lines_.size() > 1; ++i) {
            length -= int(lines_.last().size()) + 2;
            lines_.removeLast();
        }
        if (length > hardLimit_ + hardLimit_ / 100) {
            while (length > hardLimit_ && lines_.size() > 1) {
                length -= int(lines_.last().size()) + 2;
                lines_.removeLast();
            }
        }
    }
    QString error;
    if (!file_.write(lines_, &error)) {
        emit fileError(file_.path(), error);
        return;
    }
    lastLogLength_ = textLength(lines_);
    emit linesChanged(lines_);
    if (over)
        emit approachingLimit();
}

void SystemLog::doExport(const QString& target, const QString& entry)
{
    if (!readLines())
        return;
    QString error;
    if (!file_.writePlainText(target, lines_, &error)) {
        emit fileError(target, error);
        return;
    }
    emit exported(target, entry);
    doAppend(QStringList{entry});
}

void SystemLog::doClear(const QString& entry)
{
    QString error;
    // Deleting needs write access to the folder only, so a file that
    // stays read-only is no reason to stop.
    if (!setFileWritable(file_.path(), true, &error) && QFileInfo::exists(file_.path()))
        emit fileError(file_.path(), error);
    if (!file_.remove(&error)) {
        emit fileError(file_.path(), error);
        return; // not cleared, so not logged as cleared
    }
    lines_.clear();
    emit cleared(entry);
    doAppend(QStringList{entry});
}

} // namespace app
