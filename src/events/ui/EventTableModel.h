#pragma once
#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

// The event table on the Events tab (EvTable): one row per decoded event,
// columns number, date, time and text. Cells are made when drawn, from the
// program's decoded rows and the template list in use.
class EventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 100;

    explicit EventTableModel(std::function<QStringList()> templates, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A heading renamed by the translator.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    // "Event", "Date", "Time", "Details"; translatable.
    QStringList headings() const { return headings_; }
    void setHeadings(const QStringList& headings);
    // After a decoding: the rows are read again.
    void refresh();

private:
    std::function<QStringList()> templates_;
    QStringList headings_;
    int rows_ = 0;
};
