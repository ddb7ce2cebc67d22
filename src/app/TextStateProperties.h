#pragma once
#include <QObject>
#include <QStringList>

// The translatable properties of a window, as its caption and hint state
// objects store them: the captions of its labels, buttons, check boxes,
// group boxes, tabs and menu items and the items of its lists; the hints of
// the same controls and of its fields. Run-time texts (status bar) are left out.
namespace text_state {

// An object with this property set to true is left out of both lists.
inline constexpr const char* NotTranslatedProperty = "notTranslated";

QStringList captionProperties(QObject* window);
QStringList hintProperties(QObject* window);

// Both lists of a window from one walk of its controls.
struct TextProperties {
    QStringList captions, hints;
};
TextProperties textProperties(QObject* window);

} // namespace text_state
