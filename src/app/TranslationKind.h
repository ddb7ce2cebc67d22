#pragma once
// Which of a control's texts the translator's in-place editor changes. A
// control may carry its kind as a property set where it is made; every other
// control gets the default of its widget type, worked out here alone.
#include <QStringList>

class QObject;
class QWidget;

namespace translation_kind {

enum class Kind : int {
    None = 0,       // nothing to edit (the editor opens with both fields off)
    Caption,        // labels and windows
    Hint,           // entry fields
    CaptionAndHint, // buttons, check boxes, tabs, menu items
    GroupCaption,   // group boxes: their caption only
    CheckList,      // its items, edited in the internal-strings editor
    ButtonHeader,   // its sections, edited the same way
    Table,          // the table-text editor: hint and column headings
    RadioGroup,     // nothing in the text editor; its own editor walks it
};

inline constexpr const char* Property = "translationKind";

void set(QObject* control, Kind kind);
Kind of(QObject* control);

// Radio groups are always marked where they are made.
bool isRadioGroup(const QObject* control);

bool editsCaption(Kind kind);
bool editsHint(Kind kind);

// The items of a radio group (or the sections of a button header): the
// texts of its own buttons in order. Renamed in place, so the choice stays.
QStringList buttonTexts(const QWidget* group);
void setButtonTexts(QWidget* group, const QStringList& texts);

} // namespace translation_kind
