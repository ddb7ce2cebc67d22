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

} // namespace editor

#include <initializer_list>
#include <utility>

namespace editor {
// A group box of check boxes, one under the other (name, caption).
QGroupBox* makeCheckGroup(QWidget* parent, const char* name, const QString& caption,
                          std::initializer_list<std::pair<const char*, const char*>> boxes);
} // namespace editor
