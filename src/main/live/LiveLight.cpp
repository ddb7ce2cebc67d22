/*
 * Paints a status light from one of two cached pixmaps, chosen by lit_, so a repaint copies a
 * prepared circle instead of drawing one.
 */
#include "main/live/LiveLight.h"

#include <QPainter>

LiveLight::LiveLight(const QString& name, QColor litColour, QWidget* parent)
    : QWidget(parent), lit_colour_(litColour), unlit_(Qt::gray)
{
    setObjectName(name);
    setFixedSize(sizeHint());
}

void LiveLight::setLit(bool lit)
{
    // Setting the same state again causes no repaint.
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void LiveLight::setUnlitColour(const QColor& c)
{
    if (c == unlit_)
        return;
    unlit_ = c;
    // A new unlit colour cannot be seen while the light is lit; the next unlit paint redraws the
    // face because its cached colour no longer matches.
    if (!lit_)
        update();
}

const QPixmap& LiveLight::face(Face& f, const QColor& colour)
{
    const qreal ratio = devicePixelRatioF();
    // The face is redrawn when the colour, widget size or device pixel ratio differs; at ratio 2 a
    // 14×14 light gets a 28×28 pixmap.
    if (f.picture.isNull() || f.colour != colour || f.size != size() || f.ratio != ratio) {
        f = Face{colour, size(), ratio, QPixmap(size() * ratio)};
        f.picture.setDevicePixelRatio(ratio);
        f.picture.fill(Qt::transparent);
        QPainter p(&f.picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(64, 64, 64));
        p.setBrush(colour);
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    return f.picture;
}

void LiveLight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, lit_ ? face(litFace_, lit_colour_) : face(unlitFace_, unlit_));
}
