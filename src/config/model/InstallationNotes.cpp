/*
 * Converts the notes between a single text and a list of lines, and reads or writes that text as
 * the stream's trailing bytes.
 */
#include "config/model/InstallationNotes.h"

#include "config/model/StreamIo.h"

void InstallationNotes::SetText(std::string_view text)
{
    lines_.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines_.emplace_back(text.substr(start, i - start));
        // CR LF counts as one break: a CR is skipped, then an LF straight after it, so "a\r\nb"
        // gives two lines, not three.
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
}

std::string InstallationNotes::Text() const
{
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void InstallationNotes::Read(config::StreamReader& in)
{
    const auto rest = in.takeRest();
    SetText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
}

void InstallationNotes::Write(config::StreamWriter& out) const
{
    const std::string text = Text();
    out.write(text.data(), text.size());
}
