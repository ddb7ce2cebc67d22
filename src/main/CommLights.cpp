#include "main/CommLights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {
// Longer than a panel takes to answer (a tick or two after the request),
// so that the transmit lamp is still lit when the reply lights the receive
// lamp and the two go out in one repaint.
constexpr int FlashMilliseconds = 150;
const QColor LitColour(0x33, 0xcc, 0x33);

// A lamp paints itself whole and opaque from one of two faces, lit and
// unlit, each drawn once for the lamp's size, state, caption, font and
// colours: a flash costs the copy of a small picture, not a fresh frame and
// caption through the style.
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
    }

    bool lit() const { return lit_; }
    // Repaints only when the lamp changes: a lit lamp flashed again costs nothing.
    void setLit(bool on)
    {
        if (on == lit_)
            return;
        lit_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, face());
    }

private:
    // What a face depends on.
    struct Look {
        QSize size;
        qreal ratio = 0;
        bool enabled = false;
        qint64 palette = 0;
        QFont font;
        QString text;
        bool operator==(const Look&) const = default;
    };

    const QPixmap& face()
    {
        const Look look{size(), devicePixelRatioF(), isEnabled(), palette().cacheKey(), font(), text()};
        if (!(look == look_)) {
            look_ = look;
            faces_[0] = faces_[1] = QPixmap();
        }
        QPixmap& f = faces_[lit_ ? 1 : 0];
        if (f.isNull()) {
            f = QPixmap(size() * look.ratio);
            f.setDevicePixelRatio(look.ratio);
            QPainter p(&f);
            p.fillRect(rect(), lit_ ? LitColour : palette().color(QPalette::Window));
            drawFrame(&p);
            p.setFont(font());
            p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            p.drawText(rect(), Qt::AlignCenter, text());
        }
        return f;
    }

    QPixmap faces_[2];
    Look look_;
    bool lit_ = false;
};

QLabel* lamp(QWidget* parent, const char* name, const char* text) { return new Lamp(name, text, parent); }
Lamp* asLamp(QLabel* l) { return static_cast<Lamp*>(l); }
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
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight})
        row->addWidget(l);
    off_->setSingleShot(true);
    off_->setInterval(FlashMilliseconds);
    connect(off_, &QTimer::timeout, this, &TCommLights::putOut);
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

bool TCommLights::isLit(const QLabel* lamp) const
{
    return static_cast<const Lamp*>(lamp)->lit();
}

void TCommLights::light(QLabel* l, bool on) { asLamp(l)->setLit(on); }

bool TCommLights::outPending() const { return off_->isActive(); }

void TCommLights::putOut()
{
    off_->stop();
    light(RxLight, false);
    light(TxLight, false);
}

void TCommLights::flash(QLabel* l)
{
    if (!monitoring_)
        return;
    light(l, true);
    off_->start();
}
