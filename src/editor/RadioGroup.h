#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace editor {

// A titled group of exclusive choices addressed by item index, laid out in
// columns. Index -1 means no item is chosen (a stored value no item maps);
// setItemIndex clamps to -1 .. count - 1. itemClicked is emitted only for the
// operator's clicks, never for setItemIndex.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr, int columns = 1);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QStringList items() const;
    // Replaces the items; the choice becomes -1.
    void setItems(const QStringList& items);

signals:
    void itemClicked(int index);

private:
    QButtonGroup* group_;
    QGridLayout* layout_;
    int columns_;
};

} // namespace editor
