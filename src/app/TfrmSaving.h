#pragma once
#include <QDialog>

class QLabel;

// Visible while the language files are written (Exit, language switch).
class TfrmSaving : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSaving(QWidget* parent = nullptr);

    QLabel* Label1;

protected:
    void showEvent(QShowEvent* event) override;
};

inline TfrmSaving* frmSaving = nullptr;
