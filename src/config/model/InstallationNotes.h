#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace config {
class StreamReader;
class StreamWriter;
}

// The installation notes: lines of single-byte text that close every
// configuration stream. They carry no count: they run to the end of the stream.
class InstallationNotes {
public:
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    void Clear() { lines_.clear(); }
    bool Empty() const { return lines_.empty(); }

    // Splits at CR, LF or CR LF; a final line break adds no empty line.
    void SetText(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;

    // Takes every byte left in the stream as the notes' text.
    void Read(config::StreamReader& in);
    void Write(config::StreamWriter& out) const;

    bool operator==(const InstallationNotes&) const = default;

private:
    std::vector<std::string> lines_;
};
