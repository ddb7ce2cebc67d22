#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// Tells that expanders are updated only after communications stop; shown
// by the main window once a write to the panel has sent its last block.
class TfrmXNotice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmXNotice(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* btnClose;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfrmXNotice* frmXNotice = nullptr;
