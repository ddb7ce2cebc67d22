#include "editor/PageLayout.h"

#include "editor/MaskEdit.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"

#include <QGridLayout>
#include <QLabel>

namespace editor {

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
