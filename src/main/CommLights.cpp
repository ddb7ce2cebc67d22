#include "main/CommLights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStaticText>
#include <QTimer>

namespace {
constexpr int FlashMilliseconds = 100;
const QColor LitColour(0x33, 0xcc, 0x33);

// A lamp paints itself whole, opaque, its caption laid out once: it lights
// several times a frame, and that should cost one small repaint, not a
// re-layout of the bar (as a style sheet did) or a fresh shaping of its text.
class Lamp : public QLabel {
public:
    Lamp(const char* name, const char* text, QWidget* parent) : QLabel(QString::fromLatin1(text), parent)
    {
        setObjectName(QString::fromLatin1(name));
        setAlignment(Qt::AlignCenter);
        setFixedWidth(24);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setAttribute(Qt::WA_OpaquePaintEvent);
        caption_.setPerformanceHint(QStaticText::AggressiveCaching);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), property("lit").toBool() ? LitColour : palette().color(QPalette::Window));
        drawFrame(&p);
        if (caption_.text() != text() || captionFont_ != font()) {
            caption_.setText(text());
            captionFont_ = font();
            caption_.prepare(QTransform(), captionFont_);
        }
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const QSizeF size = caption_.size();
        p.drawStaticText(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), caption_);
    }

private:
    QStaticText caption_;
    QFont captionFont_;
};

QLabel* lamp(QWidget* parent, const char* name, const char* text) { return new Lamp(name, text, parent); }
} // namespace

TCommLights::TCommLights(QWidget* parent)
    : QWidget(parent)
    , RxLight(lamp(this, "RxLight", "RX"))
    , TxLight(lamp(this, "TxLight", "TX"))
    , CdLight(lamp(this, "CdLight", "CD"))
    , RiLight(lamp(this, "RiLight", "RI"))
    , off_(new QTimer(this))
{
    setObjectName(QStringLiteral("CommLights"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight}) {
        row->addWidget(l);
        light(l, false);
    }
    off_->setSingleShot(true);
    off_->setInterval(FlashMilliseconds);
    connect(off_, &QTimer::timeout, this, [this] {
        light(RxLight, false);
        light(TxLight, false);
    });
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
    if (!on)
        off_->stop();
}

void TCommLights::flashReceive() { flash(RxLight); }
void TCommLights::flashTransmit() { flash(TxLight); }

void TCommLights::light(QLabel* l, bool on)
{
    if (l->property("lit").toBool() == on && l->property("lit").isValid())
        return;
    l->setProperty("lit", on);
    l->update();
}

void TCommLights::flash(QLabel* l)
{
    if (!monitoring_)
        return;
    light(l, true);
    off_->start();
}
