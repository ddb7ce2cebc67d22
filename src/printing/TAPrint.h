#pragma once
#include "printing/report/PrintLabels.h"

#include <QWidget>
#include <array>
#include <memory>

class ComponentState;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

// The print labels: fourteen lists, the general one (`PList`) and one per
// report, whose items are the fixed texts of the reports. Shown as a window
// it is the print-label editor. The thirteen report lists are kept in the
// current language's print-label file; `PList` keeps its built-in texts.
class TAPrint : public QWidget {
    Q_OBJECT
public:
    explicit TAPrint(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~TAPrint() override;

    std::array<QListWidget*, printing::LabelListCount> Lists;
    QLineEdit* edtNewString;
    QPushButton *btnUpdate, *btnClose;
    QLabel* lblModified;
    QStatusBar* StatusBar;

    // Caption state of the thirteen report lists: section "TAPrint" of the
    // print-label store. Null until the settings module exists.
    ComponentState* Comps = nullptr;

    // Item of a list; empty when the list or the item is not there.
    QString GetLabel(int list, int item) const;
    // A copy of all fourteen lists, as a print job takes it.
    printing::PrintLabelSet Labels() const;

    void SaveLabels();
    void RestoreLabels();

public slots:
    void PListClick();
    void btnUpdateClick();
    void btnCloseClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* currentList_ = nullptr;
    std::unique_ptr<ComponentState> comps_;
};

inline TAPrint* APrint = nullptr;
