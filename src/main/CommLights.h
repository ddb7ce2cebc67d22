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
    // Whether one of the four lamps shows lit.
    bool isLit(const QLabel* lamp) const;
    // Whether the lamps wait to go out; putOut() is what that wait ends in.
    bool outPending() const;
    void putOut();

    QLabel *RxLight, *TxLight, *CdLight, *RiLight;

private:
    void light(QLabel* lamp, bool on);
    void flash(QLabel* lamp);
    bool monitoring_ = false;
    // Puts out both lamps a moment after the last flash: a request and its
    // reply light them one after the other and they go out together, one
    // repaint for the two.
    QTimer* off_;
};
