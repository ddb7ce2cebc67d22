/*
 * Converts the six-byte RadioCode to and from its text and keeps a line edit in step with a
 * record's code bytes. RadioCodeField::show copies the bytes into working_ and remembers the text
 * it showed. store compares the edit against that text, so an untouched box writes nothing;
 * otherwise it parses with parseRadioCode and writes all six bytes only when the parse succeeds.
 */
#include "editor/RadioCodeText.h"

namespace editor {

QString formatRadioCode(const RadioCode& code, const QString& vacantWord)
{
    // Only bytes 0 to 4 decide vacancy; byte 5 plays no part.
    bool vacant = true;
    for (int i = 0; i < 5; ++i)
        vacant = vacant && code[i] == 0xFF;
    if (vacant)
        return QStringLiteral("< ") + vacantWord + QStringLiteral(" >");
    QString out;
    for (int i = 0; i < 5; ++i)
        out += QString::asprintf("%02X", code[i]);
    return out + QString::asprintf("-%02X", code[5]);
}

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads digits into bytes first..first+count-1, two per byte; false on a
// character that is not a hexadecimal digit.
bool readPairs(const QString& digits, RadioCode& code, int first, int count)
{
    for (int i = 0; i < digits.size() && i < 2 * count; ++i) {
        const int d = hexDigit(digits[i]);
        if (d < 0)
            return false;
        std::uint8_t& b = code[first + i / 2];
        // An even position sets the high nibble and fills the low nibble with F; the odd position
        // after it replaces that F. E.g. the single digit "A" gives byte 0xAF, and "A3" gives
        // 0xA3.
        b = (i % 2 == 0) ? std::uint8_t((d << 4) | 0x0F) : std::uint8_t((b & 0xF0) | d);
    }
    return true;
}

} // namespace

std::optional<RadioCode> parseRadioCode(const QString& raw, std::uint8_t vacantExtra)
{
    const QString text = raw.trimmed();
    RadioCode code;
    code.fill(0xFF);
    if (text.startsWith(QLatin1Char('<'))) {
        code[5] = vacantExtra;
        return code;
    }
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const QString head = dash < 0 ? text : text.left(dash);
    const QString tail = dash < 0 ? QString() : text.mid(dash + 1);
    // With a dash the head must be exactly ten digits; without one it may be shorter, e.g. "12"
    // reads as 12 FF FF FF FF FF.
    if (head.size() > 10 || tail.size() > 2 || (dash >= 0 && head.size() != 10))
        return std::nullopt;
    if (!readPairs(head, code, 0, 5) || !readPairs(tail, code, 5, 1))
        return std::nullopt;
    return code;
}

} // namespace editor

#include <QLineEdit>

#include <cstring>

namespace editor {

void RadioCodeField::show(const std::uint8_t* rec, std::size_t offset, const QString& vacantWord)
{
    std::memcpy(working_.data(), rec + offset, working_.size());
    shown_ = formatRadioCode(working_, vacantWord);
    edit_->setText(shown_);
    edit_->setModified(false);
}

bool RadioCodeField::store(std::uint8_t* rec, std::size_t offset)
{
    if (edit_->text() == shown_)
        return true;
    const std::optional<RadioCode> code = parseRadioCode(edit_->text(), vacantExtra_);
    if (!code)
        return false;
    working_ = *code;
    shown_ = edit_->text();
    std::memcpy(rec + offset, working_.data(), working_.size());
    return true;
}

} // namespace editor
