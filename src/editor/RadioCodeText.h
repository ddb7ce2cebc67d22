#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace editor {

// A pendant or radio code: five code bytes and one further byte.
using RadioCode = std::array<std::uint8_t, 6>;

// "< Vacant >" (vacantWord between "< " and " >") when the five bytes are all
// 0xFF, else ten upper-case hexadecimal digits, "-" and two more.
QString formatRadioCode(const RadioCode& code, const QString& vacantWord);

// Reads a code text back. A text starting with "<" is vacant: the five bytes
// 0xFF and the further byte vacantExtra. Otherwise up to ten hexadecimal
// digits (either case), optionally "-" and up to two more; digits not given
// read as 0xF, bytes not reached as 0xFF. Any other character makes the text
// unreadable: nothing is returned, and the caller keeps the record.
std::optional<RadioCode> parseRadioCode(const QString& text, std::uint8_t vacantExtra);

} // namespace editor

class QLineEdit;

namespace editor {

// The code box of a page (a user's pendant code, a zone's radio code): the
// six working bytes of the shown record and the text they are shown as.
class RadioCodeField {
public:
    RadioCodeField(QLineEdit* edit, std::uint8_t vacantExtra)
        : edit_(edit)
        , vacantExtra_(vacantExtra)
    {
    }

    // Loads the working bytes from rec[offset .. offset + 5] and shows them.
    void show(const std::uint8_t* rec, std::size_t offset, const QString& vacantWord);
    // Writes an edited box back; an unedited one leaves the record's own code.
    // False, with the record unchanged, when the text is not a code.
    bool store(std::uint8_t* rec, std::size_t offset);

private:
    QLineEdit* edit_;
    std::uint8_t vacantExtra_;
    RadioCode working_{};
    QString shown_;
};

} // namespace editor
