#pragma once
#include "link/LineLamps.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QTimer;

// The port's status lights: receive, transmit, carrier and ring (the last
// two are the modem's). They show nothing until monitoring is switched on,
// which happens when the port opens. The receive and transmit lamps follow
// the bytes by frames (panellink::LineLamps): a burst of bytes costs no
// more than one paint, and a request and its prompt reply light in one.
class TCommLights : public QWidget {
    Q_OBJECT
public:
    // Milliseconds on some steady clock; a test steps its own.
    using Clock = std::function<std::int64_t()>;
    explicit TCommLights(QWidget* parent = nullptr, Clock clock = {});

    bool monitoring() const { return monitoring_; }
    void setMonitoring(bool on);
    // A byte went by: its lamp lights at the end of the frame.
    void flashReceive();
    void flashTransmit();
    // Whether one of the four lamps shows lit.
    bool isLit(const QLabel* lamp) const;
    // When the next frame falls due on the clock, if a lamp waits for one;
    // frame() is what it ends in.
    std::optional<std::int64_t> frameDue() const { return lamps_.due(); }
    void frame();

    QLabel *RxLight, *TxLight, *CdLight, *RiLight;

private:
    void flash(panellink::LineLamps::Lamp lamp);
    void schedule();
    void light(QLabel* lamp, bool on);
    bool monitoring_ = false;
    Clock clock_;
    panellink::LineLamps lamps_;
    QTimer* frameTimer_;
};
