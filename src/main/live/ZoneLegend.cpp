/*
 * Lays a legend into the grid as pairs of lit light and named label, three pairs to a row.
 */
#include "main/live/ZoneLegend.h"

#include "main/live/LiveLight.h"

#include <QGridLayout>
#include <QLabel>

std::vector<QLabel*> addZoneLegend(QGridLayout* grid, int row, QWidget* parent, int group,
                                   const std::vector<std::pair<const char*, std::pair<QColor, QString>>>& entries)
{
    std::vector<QLabel*> labels;
    int col = 0;
    for (const auto& [name, look] : entries) {
        auto* light = new LiveLight(QString(), look.first, parent);
        // Legend lights stay lit so each shows its entry's colour.
        light->setLit(true);
        auto* text = new QLabel(look.second, parent);
        text->setObjectName(QString::fromLatin1(name) + QString::number(group));
        // Entry col goes to row row + col / 3, columns (col % 3) * 2 and the next: of five
        // entries, col 3 and col 4 land on the second row at columns 0 and 2.
        grid->addWidget(light, row + col / 3, (col % 3) * 2);
        grid->addWidget(text, row + col / 3, (col % 3) * 2 + 1);
        labels.push_back(text);
        ++col;
    }
    return labels;
}
