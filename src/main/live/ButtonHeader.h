#pragma once
#include <QStringList>
#include <QWidget>

#include <vector>

class QPushButton;

// A row of sections of which at most one is selected: pressing a section
// selects it, pressing the selected one again clears the choice.
class ButtonHeader : public QWidget {
public:
    ButtonHeader(const QString& name, const QStringList& sections, QWidget* parent);

    int selected() const { return selected_; } // -1: none
    void select(int section);
    void clearSelection() { select(-1); }
    void setSectionText(int section, const QString& text);
    QString sectionText(int section) const;
    int sectionCount() const { return static_cast<int>(buttons_.size()); }

private:
    std::vector<QPushButton*> buttons_;
    int selected_ = -1;
};
