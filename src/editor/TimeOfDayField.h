#pragma once
#include <QString>

class QWidget;

#include <cstdint>

namespace editor {

class MaskEdit;

// An "hh:mm" field over a 32-bit count of seconds since midnight. Like the
// binding tables it writes back only when the operator changed the text, so
// a stored time with seconds, or beyond a day, stays as it is when viewed.
class TimeOfDayField {
public:
    TimeOfDayField(MaskEdit* edit, std::size_t offset);

    void show(const std::uint8_t* record);
    // The field's entry error (the record is then left alone), or 0.
    int store(std::uint8_t* record);
    // The seconds the field stands for now (the shown ones while unedited).
    std::int64_t seconds() const;

    MaskEdit* edit() const { return edit_; }

private:
    MaskEdit* edit_;
    std::size_t offset_;
    QString shownText_;
    std::int64_t shownSeconds_ = 0;
};

std::int64_t readSeconds(const std::uint8_t* p);

// An "hh:mm" entry field of a whole day (0 to 23:59).
MaskEdit* makeTimeOfDayEdit(QWidget* parent, const char* name, const QString& hint = QString());

} // namespace editor
