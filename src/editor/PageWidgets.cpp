/*
 * Makers that create a page control and give it its object name and caption, plus fieldCaption,
 * which finds the text an operator sees for a field. fieldCaption tries a sibling label whose
 * buddy is the field, then the field's grid neighbours through gridCaption, then the parent group
 * box's title, and last the object name. labelText strips '&' mnemonics, outer spaces and one
 * trailing colon, so a caption reads the same whichever route found it.
 */
#include "editor/PageWidgets.h"

#include "editor/MaskEdit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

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
    // Width is counted in '0' digits: a picture starting with '!' gets 16, any other its length
    // plus two, e.g. "999" gives 5 digit widths plus 16 pixels.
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

namespace {

QString labelText(const QLayoutItem* item)
{
    const auto* l = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    if (!l)
        return QString();
    QString t = l->text();
    t.remove(QLatin1Char('&'));
    // E.g. "&Re-tries:" becomes "Re-tries".
    return t.trimmed().remove(QRegularExpression(QStringLiteral(":$")));
}

// A column number or letter, which names a field only with its table's heading.
bool isColumnCaption(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^([0-9]+|[A-Za-z])$"));
    return re.match(t).hasMatch();
}

QString gridCaption(const QGridLayout* grid, const QWidget* field)
{
    const int at = grid->indexOf(field);
    if (at < 0)
        return QString();
    int row = 0, col = 0, rows = 0, cols = 0;
    grid->getItemPosition(at, &row, &col, &rows, &cols);
    // First choice: the label directly to the left of the field in the same row.
    QString caption = col > 0 ? labelText(grid->itemAtPosition(row, col - 1)) : QString();
    if (caption.isEmpty()) {
        const QString rowCaption = col > 0 ? labelText(grid->itemAtPosition(row, 0)) : QString();
        const QString colCaption = row > 0 ? labelText(grid->itemAtPosition(0, col)) : QString();
        // Otherwise the row's first-column label and the column's top-row label are joined; when
        // only one exists, trimming drops the spare space.
        caption = (rowCaption + QLatin1Char(' ') + colCaption).trimmed();
    }
    // A bare column number or letter such as "12" gets the label at the grid's top-left cell put
    // in front, unless that label is empty or the same text.
    if (isColumnCaption(caption)) {
        const QString heading = labelText(grid->itemAtPosition(0, 0));
        if (!heading.isEmpty() && heading != caption)
            caption = heading + QLatin1Char(' ') + caption;
    }
    return caption;
}

} // namespace

QString fieldCaption(const QWidget* field)
{
    const QWidget* parent = field->parentWidget();
    if (parent) {
        // Only labels that are direct children of the field's parent are searched for a buddy.
        for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == field) {
                QString t = l->text();
                return t.remove(QLatin1Char('&')).trimmed();
            }
        if (const auto* grid = qobject_cast<const QGridLayout*>(parent->layout()))
            if (QString t = gridCaption(grid, field); !t.isEmpty())
                return t;
        if (const auto* group = qobject_cast<const QGroupBox*>(parent); group && !group->title().isEmpty())
            return group->title();
    }
    // Also reached when the field has no parent widget.
    return field->objectName();
}

} // namespace editor

#include <QVBoxLayout>

namespace editor {
// Each pair is a check box's object name and Latin-1 caption; the boxes stack in the group's
// vertical layout in list order.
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
