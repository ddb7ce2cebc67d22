/*
 * Moves values between a record's little-endian 32-bit seconds and an "hh:mm" MaskEdit whose value
 * is in minutes. It remembers the text it showed, so a field left unchanged is never written back.
 */
#include "editor/TimeOfDayField.h"

#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"

namespace editor {

std::int64_t readSeconds(const std::uint8_t* p)
{
    // For example, bytes 10 0E 00 00 (hex) read as 3600, which shows as 60 minutes, or 01:00.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

MaskEdit* makeTimeOfDayEdit(QWidget* parent, const char* name, const QString& hint)
{
    MaskEdit* e = makeMask(parent, name, "hh:mm", hint);
    e->setRange(0, 23 * 60 + 59);
    return e;
}

TimeOfDayField::TimeOfDayField(MaskEdit* edit, std::size_t offset)
    : edit_(edit)
    , offset_(offset)
{
}

void TimeOfDayField::show(const std::uint8_t* record)
{
    shownSeconds_ = readSeconds(record + offset_);
    edit_->setValue(int(shownSeconds_ / 60));
    shownText_ = edit_->text();
}

std::int64_t TimeOfDayField::seconds() const
{
    if (edit_->text() == shownText_ || edit_->entryError())
        return shownSeconds_;
    return std::int64_t(edit_->value()) * 60;
}

int TimeOfDayField::store(std::uint8_t* record)
{
    if (edit_->text() == shownText_)
        return 0;
    if (const int error = edit_->entryError())
        return error;
    // For example, 07:30 has value 450 and is stored as 27000 seconds; any odd seconds the record
    // held are not kept once the field is edited.
    const std::uint32_t s = std::uint32_t(edit_->value()) * 60u;
    for (int k = 0; k < 4; ++k)
        record[offset_ + std::size_t(k)] = std::uint8_t(s >> (8 * k));
    shownText_ = edit_->text();
    shownSeconds_ = s;
    return 0;
}

} // namespace editor
