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
    if (!lit_)
        update();
}

void LiveLight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(shownColour());
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}
