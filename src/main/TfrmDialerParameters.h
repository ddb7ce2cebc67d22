#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Dialling Options": tries, the wait between them and when to give up.
class TfrmDialerParameters : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialerParameters(QWidget* owner = nullptr);

    QLineEdit* MaximumRetriesEdit;
    QLineEdit* TimeBetweenRetriesEdit;
    QCheckBox* AbortOnVoiceBox;
    QCheckBox* AbortOnBusyBox;
    QCheckBox* AbortOnNoCarrierBox;
    QCheckBox* AbortOnNoDialtoneBox;
    QCheckBox* AbortOnErrorBox;
    QPushButton* DoneBtn;
    QPushButton* CancelBtn;
    QLabel* Form; // holds the translatable caption

public slots:
    void FormShow();
    // Stores the edits into the dialling settings and closes with OK; an
    // edit that is not a whole number shows the conversion error and
    // stores nothing.
    void DoneBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
};

inline TfrmDialerParameters* frmDialerParameters = nullptr;
