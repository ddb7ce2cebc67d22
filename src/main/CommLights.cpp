#include "main/CommLights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {
constexpr int FlashMilliseconds = 100;
const QColor LitColour(0x33, 0xcc, 0x33);

QLabel* lamp(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(24);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Lit is the label's own background: painting it costs one small
    // repaint, where a style sheet would re-polish and re-lay out the bar.
    QPalette p = l->palette();
    p.setColor(QPalette::Window, LitColour);
    l->setPalette(p);
    return l;
}
} // namespace

TCommLights::TCommLights(QWidget* parent)
    : QWidget(parent)
    , RxLight(lamp(this, "RxLight", "RX"))
    , TxLight(lamp(this, "TxLight", "TX"))
    , CdLight(lamp(this, "CdLight", "CD"))
    , RiLight(lamp(this, "RiLight", "RI"))
    , rxOff_(new QTimer(this))
    , txOff_(new QTimer(this))
{
    setObjectName(QStringLiteral("CommLights"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight}) {
        row->addWidget(l);
        light(l, false);
    }
    for (auto [timer, l] : {std::pair{rxOff_, RxLight}, std::pair{txOff_, TxLight}}) {
        timer->setSingleShot(true);
        timer->setInterval(FlashMilliseconds);
        connect(timer, &QTimer::timeout, this, [this, l = l] { light(l, false); });
    }
    setMonitoring(false);
}

void TCommLights::setMonitoring(bool on)
{
    monitoring_ = on;
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight}) {
        l->setEnabled(on);
        if (!on)
            light(l, false);
    }
    if (!on) {
        rxOff_->stop();
        txOff_->stop();
    }
}

void TCommLights::flashReceive() { flash(RxLight, rxOff_); }
void TCommLights::flashTransmit() { flash(TxLight, txOff_); }

void TCommLights::light(QLabel* l, bool on)
{
    l->setProperty("lit", on);
    l->setAutoFillBackground(on);
}

void TCommLights::flash(QLabel* l, QTimer* off)
{
    if (!monitoring_)
        return;
    light(l, true);
    off->start();
}
