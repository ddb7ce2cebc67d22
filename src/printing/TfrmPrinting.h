#pragma once
#include <QDialog>

class QLabel;

// "Printing...": a borderless notice shown while the print command asks for
// the printer, made for one use.
class TfrmPrinting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrinting(QWidget* parent = nullptr);
    QLabel* Label1;

protected:
    void showEvent(QShowEvent* event) override;
};
