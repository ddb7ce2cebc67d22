#include "main/CommLights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int FlashMilliseconds = 100;

QLabel* lamp(QWidget* parent, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(24);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}
} // namespace

TCommLights::TCommLights(QWidget* parent)
    : QWidget(parent)
    , RxLight(lamp(this, "RxLight", "RX"))
    , TxLight(lamp(this, "TxLight", "TX"))
    , CdLight(lamp(this, "CdLight", "CD"))
    , RiLight(lamp(this, "RiLight", "RI"))
{
    setObjectName(QStringLiteral("CommLights"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight}) {
        row->addWidget(l);
        light(l, false);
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
}

void TCommLights::flashReceive() { flash(RxLight); }
void TCommLights::flashTransmit() { flash(TxLight); }

void TCommLights::light(QLabel* l, bool on)
{
    l->setProperty("lit", on);
    l->setStyleSheet(on ? QStringLiteral("background-color: #3c3;") : QString());
}

void TCommLights::flash(QLabel* l)
{
    if (!monitoring_)
        return;
    light(l, true);
    QTimer::singleShot(FlashMilliseconds, l, [this, l] { light(l, false); });
}
