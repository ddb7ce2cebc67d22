#pragma once
#include <QString>

namespace editor {

// A telephone number or dialling prefix: digits and * # = - W only (the
// first 16 characters are what the panel keeps).
bool dialStringValid(const QString& text);
QString dialStringErrorText();

} // namespace editor
