/*
 * Shows the program-wide decoded events in a table view. rowCount reports rows_, which refresh
 * copies from EventRows.count. data reads the shared rows directly and builds each cell when
 * asked, taking the details text from whatever list templates_ returns at that moment. Headings
 * are kept in headings_, and changes to them are announced with headerDataChanged.
 */
#include "events/ui/EventTableModel.h"

#include "events/EventState.h"
#include "events/EventTexts.h"

EventTableModel::EventTableModel(std::function<QStringList()> templates, QObject* parent)
    : QAbstractTableModel(parent), templates_(std::move(templates)),
      headings_{QStringLiteral("Event"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Details")}
{
}

int EventTableModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : rows_;
}

int EventTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const
{
    const events::EventTable& table = events::Events().EventRows;
    // The table may have been emptied since the view last asked for its size.
    if (!index.isValid() || index.row() >= table.count || table.rows[index.row()].code == 0)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 3 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const events::EventRow& row = table.rows[index.row()];
    switch (index.column()) {
    case 0:
        // Numbered from 1, newest first.
        return index.row() + 1;
    case 1:
        return events::eventDateText(row);
    case 2:
        return events::eventTimeText(row);
    default:
        // templates_ runs for each details cell; the result is cut to 100 characters.
        return events::FormatEventText(row, templates_()).left(MaxTextLength);
    }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headings_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headings_[section];
}

bool EventTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headings_.size())
        return false;
    headings_[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void EventTableModel::setHeadings(const QStringList& headings)
{
    headings_ = headings;
    // All four sections are announced whatever the list's length; headerData ignores sections past
    // its end.
    emit headerDataChanged(Qt::Horizontal, 0, 3);
}

void EventTableModel::refresh()
{
    // A full reset, since the row count can change to any value.
    beginResetModel();
    rows_ = events::Events().EventRows.count;
    endResetModel();
}
