#pragma once
class QWidget;
namespace platform { class IniFile; }

// Apply captions (or hints) from an open language file to a window's
// controls by name: section = the container's object name, key = the
// control's. Buttons, tool buttons, labels and edit fields take the text;
// group boxes and plain panels take it and are walked in turn (tab pages
// only for hints). An empty value changes nothing.
void TranslateCaptions(QWidget* container, const platform::IniFile& file);
void TranslateHints(QWidget* container, const platform::IniFile& file);
