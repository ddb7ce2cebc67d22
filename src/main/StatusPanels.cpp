#include "main/StatusPanels.h"

#include <QLabel>

#include <algorithm>

namespace {
constexpr int Widths[TStatusPanels::PanelCount] = {120, 50, 500, 50, 40};
// No panel grows past these, so that the window stays on the screen; a text
// cut there is whole in the panel's tip.
constexpr int MaxPanelWidth = 180;
constexpr int MaxMessagePanelWidth = 640;
}

TStatusPanels::TStatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setObjectName("StatusBar");
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(i == PanelCount - 1 ? QFrame::Raised : QFrame::Sunken);
        l->setFixedWidth(Widths[i]);
        l->setAlignment(i == PanelCount - 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        addWidget(l, i == 2 ? 1 : 0);
        panels_[i] = l;
    }
    panels_[2]->setMinimumWidth(Widths[2]);
    panels_[2]->setMaximumWidth(QWIDGETSIZE_MAX);
}

void TStatusPanels::setPanelText(int panel, const QString& text, Qt::Alignment align)
{
    if (panel < 0 || panel >= PanelCount)
        return;
    if (panel != PanelCount - 1)
        panels_[panel]->setAlignment(align);
    panels_[panel]->setText(text);
    fitToText(panel);
}

void TStatusPanels::fitToText(int panel)
{
    // A panel keeps its design width and grows when its text needs more,
    // so that no text is cut; the message panel stretches anyway.
    QLabel* l = panels_[panel];
    const int needed = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth() + 2 * l->margin() + 6;
    const int cap = panel == 2 ? MaxMessagePanelWidth : MaxPanelWidth;
    const int width = std::max(Widths[panel], std::min(needed, cap));
    if (panel == 2)
        l->setMinimumWidth(width);
    else
        l->setFixedWidth(width);
    l->setToolTip(needed > width ? l->text() : QString());
}

QString TStatusPanels::panelText(int panel) const
{
    return panel >= 0 && panel < PanelCount ? panels_[panel]->text() : QString();
}

QLabel* TStatusPanels::panel(int panel) const
{
    return panel >= 0 && panel < PanelCount ? panels_[panel] : nullptr;
}
