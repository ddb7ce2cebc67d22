#pragma once
#include <QColor>
#include <QString>

#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QWidget;

// The colour legend under a group of zones: one light and label per entry,
// the labels named as the windows name them (LabOn1 and so on).
std::vector<QLabel*> addZoneLegend(QGridLayout* grid, int row, QWidget* parent, int group,
                                   const std::vector<std::pair<const char*, std::pair<QColor, QString>>>& entries);
