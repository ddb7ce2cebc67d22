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

    // Appends the text and a line feed. When the file does not take the
    // line whole, the first failure of a run of them gives its reason, so
    // that the operator is told once and not at every line; a line that is
    // taken again ends the run.
    std::optional<QString> append(const QString& text);

private:
    QString path_;
    bool failing_ = false;
};

} // namespace panellink
