#pragma once
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace editor {

class MaskEdit;

// Small makers for the controls of the pages: each control gets its object
// name (the language files key on it) and its designed caption.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption);
QLineEdit* makeEdit(QWidget* parent, const char* name, int width = 240);
MaskEdit* makeMask(QWidget* parent, const char* name, const char* picture, const QString& hint = QString());
QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption);
QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& caption);

// The caption the operator reads for a field, as it stands now (translated
// or not): its buddy label, else the label before it in its grid row, else
// the row and column captions of its grid, else its group's title; the
// object name only when the field has none of these. A caption that is only a
// column number or letter takes its table's heading first ("Entry Delays 12").
QString fieldCaption(const QWidget* field);

} // namespace editor

#include <initializer_list>
#include <utility>

namespace editor {
// A group box of check boxes, one under the other (name, caption).
QGroupBox* makeCheckGroup(QWidget* parent, const char* name, const QString& caption,
                          std::initializer_list<std::pair<const char*, const char*>> boxes);
} // namespace editor
