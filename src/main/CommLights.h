#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// The port's status lights: receive, transmit, carrier and ring (the last
// two are the modem's). They show nothing until monitoring is switched on,
// which happens when the port opens.
class TCommLights : public QWidget {
    Q_OBJECT
public:
    explicit TCommLights(QWidget* parent = nullptr);

    bool monitoring() const { return monitoring_; }
    void setMonitoring(bool on);
    // Lights the receive or transmit lamp for a moment.
    void flashReceive();
    void flashTransmit();

    QLabel *RxLight, *TxLight, *CdLight, *RiLight;

private:
    void light(QLabel* lamp, bool on);
    void flash(QLabel* lamp, QTimer* off);
    bool monitoring_ = false;
    // One timer per flashing lamp: a flash while lit only pushes its end on.
    QTimer *rxOff_, *txOff_;
};
