/*
 * Builds the common frame of the record pages: a named notebook, a top grid that puts the record
 * panel, the description's label and edit above the notebook, named sub-sheets, and rows of a
 * caption beside a masked number field. The grid becomes the sheet's layout, so Qt reparents the
 * widgets placed in it to the sheet.
 */
#include "editor/PageLayout.h"

#include "editor/MaskEdit.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"

#include <QGridLayout>
#include <QLabel>

namespace editor {

PageNotebook* makeNotebook(QWidget* parent, const char* name)
{
    auto* notebook = new PageNotebook(parent);
    notebook->setObjectName(QLatin1String(name));
    return notebook;
}

QGridLayout* layoutRecordSheet(QWidget* sheet, QWidget* recordPanel, const char* labelName, const QString& caption,
                               QWidget* description, PageNotebook* notebook)
{
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(recordPanel, 0, 0);
    grid->addWidget(makeLabel(sheet, labelName, caption), 0, 1);
    grid->addWidget(description, 0, 2);
    grid->addWidget(notebook, 1, 0, 1, 4);
    // Column 3 holds nothing and takes all spare width, so the panel, label and edit keep their
    // natural sizes at the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

QWidget* subTab(PageNotebook* notebook, const char* name, const QString& caption)
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    notebook->addTab(w, caption);
    return w;
}

void addNumberRow(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* picture,
                  const QString& caption, const QString& hint)
{
    grid->addWidget(makeLabel(parent, QByteArray("lbl").append(name).constData(), caption), row, 0);
    grid->addWidget(makeMask(parent, name, picture, hint), row, 1);
}

} // namespace editor
