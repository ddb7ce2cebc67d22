#include "main/CommLights.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace {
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

TCommLights::Clock steadyClock()
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}
} // namespace

TCommLights::TCommLights(QWidget* parent, Clock clock)
    : QWidget(parent)
    , RxLight(lamp(this, "RxLight", "RX"))
    , TxLight(lamp(this, "TxLight", "TX"))
    , CdLight(lamp(this, "CdLight", "CD"))
    , RiLight(lamp(this, "RiLight", "RI"))
    , clock_(clock ? std::move(clock) : steadyClock())
    , frameTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("CommLights"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QLabel* l : {RxLight, TxLight, CdLight, RiLight})
        row->addWidget(l);
    frameTimer_->setSingleShot(true);
    // A coarse timer may come early, which costs a frame that finds the
    // hold not over yet, and a wake-up more.
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &TCommLights::frame);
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
        lamps_.clear();
        frameTimer_->stop();
    }
}

void TCommLights::flashReceive() { flash(panellink::LineLamps::Receive); }
void TCommLights::flashTransmit() { flash(panellink::LineLamps::Transmit); }

bool TCommLights::isLit(const QLabel* lamp) const
{
    return static_cast<const Lamp*>(lamp)->lit();
}

void TCommLights::light(QLabel* l, bool on) { asLamp(l)->setLit(on); }

void TCommLights::flash(panellink::LineLamps::Lamp lamp)
{
    // Called for every read and write: no timer is set again while the
    // frame set will do.
    if (!monitoring_)
        return;
    const std::int64_t now = clock_();
    if (!lamps_.flash(lamp, now))
        return;
    if (*lamps_.due() <= now)
        frame();
    else
        schedule();
}

void TCommLights::frame()
{
    if (lamps_.frame(clock_())) {
        light(RxLight, lamps_.shown(panellink::LineLamps::Receive));
        light(TxLight, lamps_.shown(panellink::LineLamps::Transmit));
    }
    schedule();
}

void TCommLights::schedule()
{
    const std::optional<std::int64_t> due = lamps_.due();
    if (!due) {
        frameTimer_->stop();
        return;
    }
    frameTimer_->start(int(std::max<std::int64_t>(0, *due - clock_())));
}
