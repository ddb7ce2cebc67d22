#include "editor/PageWidgets.h"

#include "editor/MaskEdit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

namespace editor {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(width);
    return e;
}

MaskEdit* makeMask(QWidget* parent, const char* name, const char* picture, const QString& hint)
{
    auto* e = new MaskEdit(QLatin1String(picture), parent);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    const int chars = picture[0] == '!' ? 16 : int(qstrlen(picture)) + 2;
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    return e;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

} // namespace editor

#include <QVBoxLayout>

namespace editor {
QGroupBox* makeCheckGroup(QWidget* parent, const char* name, const QString& caption,
                          std::initializer_list<std::pair<const char*, const char*>> boxes)
{
    QGroupBox* g = makeGroup(parent, name, caption);
    auto* v = new QVBoxLayout(g);
    for (const auto& [box, text] : boxes)
        v->addWidget(makeCheck(g, box, QString::fromLatin1(text)));
    return g;
}
} // namespace editor
