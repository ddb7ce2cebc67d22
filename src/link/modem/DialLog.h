#pragma once
// The modem's conversation, ".\DIAL.LOG": each line appended on its own and
// the file closed again.
#include <QString>

#include <optional>

namespace panellink {

class DialLog {
public:
    void setPath(const QString& path) { path_ = path; }
    const QString& path() const { return path_; }

    struct Failure {
        QString reason;
        // The line before failed too: the operator has been told of this run
        // of failures, and is told again only by an operation that meets it.
        bool followsOn = false;
    };

    // Appends the text and a line feed; a failure when the file does not take
    // the line whole. A line that is taken again ends a run of failures.
    std::optional<Failure> append(const QString& text);

private:
    QString path_;
    bool failing_ = false;
};

} // namespace panellink
