#pragma once
#include "link/CommSettings.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

// "Communications Source": the choice of no port, a modem on a COM port or
// a direct cable on a COM port.
class TfrmComPrtOpt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComPrtOpt(QWidget* owner = nullptr);

    // Lists the available ports and shows the dialog modally; true when it
    // closed with OK. The choice is then in Choice() and ConnectionType().
    bool ShowPortSelection();

    // The dialog's own port settings and connection type (0 until chosen).
    const panellink::PortChoice& Choice() const { return choice_; }
    int ConnectionType() const { return choice_.connectionType; }

    // The serial platform's test for COM 1 to 256; tests replace it.
    std::function<bool(int comNumber)> PortAvailable;
    // Gives newly seen USB serial adapters their COM numbers; tests replace it.
    std::function<void()> NumberUsbPorts;
    // The modem dialog's "GSM Connection" box.
    std::function<bool()> GsmConnection;
    // What the dialog runs modally; tests replace it to pick and answer.
    std::function<int(TfrmComPrtOpt&)> RunModal;

    QComboBox* PortSel;
    QPushButton* DoneBtn;
    QPushButton* CancelBtn;
    QLabel* Form; // holds the translatable caption

public slots:
    void FormShow();
    void PortSelChange(int index);

private:
    panellink::PortListTexts texts() const;
    panellink::PortChoice choice_;
};

inline TfrmComPrtOpt* frmComPrtOpt = nullptr;
