#pragma once
#include "editor/SectionAccess.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QWidget;

namespace editor {

// How a control shows and stores its record field.
enum class FieldKind : std::uint8_t {
    Text,     // QLineEdit, a length-byte text of `maximum` characters
    Check,    // QCheckBox, one byte: set (any value but 0) shows checked, stores 1 / 0
    Bit,      // QCheckBox, bit `bit` of one byte
    Number,   // MaskEdit, one byte, range minimum .. maximum
    Number16, // MaskEdit, little-endian u16, range minimum .. maximum
    Choice,   // RadioGroup, one byte; item i stores mapping[i]
};

// One row of a page's binding table: which control edits which field. The
// row describes the field; the control holds the value.
struct FieldBinding {
    const char* objectName;
    SectionId section;
    std::uint16_t offset;
    FieldKind kind;
    int minimum = 0;
    int maximum = 0;
    std::span<const int> mapping = {};
    int bit = 0;
};

constexpr FieldBinding textField(const char* name, SectionId s, std::uint16_t off, int chars)
{
    return {name, s, off, FieldKind::Text, 0, chars};
}
constexpr FieldBinding checkField(const char* name, SectionId s, std::uint16_t off)
{
    return {name, s, off, FieldKind::Check};
}
constexpr FieldBinding bitField(const char* name, SectionId s, std::uint16_t off, int bit)
{
    return {name, s, off, FieldKind::Bit, 0, 0, {}, bit};
}
constexpr FieldBinding numberField(const char* name, SectionId s, std::uint16_t off, int min, int max)
{
    return {name, s, off, FieldKind::Number, min, max};
}
constexpr FieldBinding number16Field(const char* name, SectionId s, std::uint16_t off, int min, int max)
{
    return {name, s, off, FieldKind::Number16, min, max};
}
constexpr FieldBinding choiceField(const char* name, SectionId s, std::uint16_t off, std::span<const int> mapping)
{
    return {name, s, off, FieldKind::Choice, 0, 0, mapping};
}

// The eight bits of the byte at `off`, bit n bound to the check names[n].
constexpr std::array<FieldBinding, 8> byteBits(const std::array<const char*, 8>& names, SectionId s, std::uint16_t off)
{
    std::array<FieldBinding, 8> rows{};
    for (std::size_t n = 0; n < rows.size(); ++n)
        rows[n] = bitField(names[n], s, off, int(n));
    return rows;
}

// One binding table of several, in their order.
template <std::size_t... N>
constexpr std::array<FieldBinding, (N + ...)> joinTables(const std::array<FieldBinding, N>&... tables)
{
    std::array<FieldBinding, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::copy(tables.begin(), tables.end(), at)), ...);
    return all;
}

// The position of a stored value among a choice's item values; -1 when no
// item maps it (the value is kept until the operator picks an item).
int choiceIndex(std::span<const int> mapping, int value);

// A control that refused its entry.
struct EntryProblem {
    const QWidget* control = nullptr;
    int code = 0;
};

// The controls of one binding table under a root widget, with the one show
// and the one store routine. Show copies a record's fields into the controls
// and remembers what it showed; store writes back only the fields whose
// control differs from that, so a page that is shown and stored without edits
// leaves its record byte for byte as it was, values no control can express
// included.
class BindingSet {
public:
    BindingSet(QWidget* root, std::span<const FieldBinding> rows);

    void show(int index);
    // Writes the edited fields of record `index`. A control whose entry is
    // bad (out of range) leaves its field as it was and is reported; the
    // other fields are still written.
    std::optional<EntryProblem> store(int index);
    // Whether any control differs from what the last show put there.
    bool edited() const;

    QWidget* control(const char* objectName) const;

private:
    struct Live {
        const FieldBinding* row;
        QWidget* control;
        QString shown;
    };
    std::vector<Live> live_;
};

// A record byte that a page edits through a working copy (a time-zone mask,
// changed by the selector): show loads the copy, store writes it back only
// when it changed since, so a store without an edit leaves the byte as it was.
class WorkingByte {
public:
    WorkingByte(std::uint8_t& copy, SectionId section, std::size_t offset)
        : copy_(copy)
        , section_(section)
        , offset_(offset)
    {
    }
    void show(int index);
    void store(int index);

private:
    std::uint8_t& copy_;
    SectionId section_;
    std::size_t offset_;
    std::uint8_t shown_ = 0;
};

// The state of a bound control as a comparable text.
QString controlState(const QWidget* control);

} // namespace editor
