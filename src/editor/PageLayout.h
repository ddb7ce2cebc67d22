#pragma once
#include <QString>

class QGridLayout;
class QWidget;

namespace editor {

class PageNotebook;

// A page's notebook of sub-sheets.
PageNotebook* makeNotebook(QWidget* parent, const char* name);
// The top of a record page: the record panel, the description's label and
// edit in one row, the page's notebook across the sheet below them.
QGridLayout* layoutRecordSheet(QWidget* sheet, QWidget* recordPanel, const char* labelName, const QString& caption,
                               QWidget* description, PageNotebook* notebook);
// A named sheet added to a page's sub-notebook.
QWidget* subTab(PageNotebook* notebook, const char* name, const QString& caption);
// A caption and a masked number field in one row of a grid ("lbl" + name labels it).
void addNumberRow(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* picture,
                  const QString& caption, const QString& hint = QString());

} // namespace editor
