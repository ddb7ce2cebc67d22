/*
 * Builds and refreshes the tampers window: a group box per group with a numbered light for each
 * zone and a four-entry colour legend under it. FormShow sets the looked-up caption, titles and
 * legend texts; ShowTamperStatus recolours each light from the TamperStatus record of the shared
 * link state. This window sends nothing; its two buttons only lead to the areas and inputs
 * results.
 */
#include "main/live/TRealTmps.h"

#include "main/live/LiveColours.h"
#include "main/live/LiveLight.h"
#include "main/live/LiveViewContext.h"
#include "main/live/ZoneLegend.h"
#include "link/LinkState.h"
#include "platform/MessageCodes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace panellink::live;

enum Msg { MsgCaption = 250, MsgFault = 251, MsgTampers = 252 };

// Gives the unlit colour of a tamper light; Off, and any value outside the listed cases, falls
// back to Green, the starting colour, while Fault uses the Navy that the inputs window gives
// Bypassed.
QColor tamperColour(ZoneTamper s)
{
    switch (s) {
    case ZoneTamper::Alarm: return livecolour::Red;
    case ZoneTamper::On: return livecolour::Lime;
    case ZoneTamper::Fault: return livecolour::Navy;
    case ZoneTamper::Off: break;
    }
    return livecolour::Green;
}

} // namespace

TRealTmps::TRealTmps(QWidget* parent)
    : LiveView(QStringLiteral("Realtime - Tampers"), QStringLiteral("REALTAMP"), QStringLiteral("TRealTmps"), parent)
{
    setObjectName(QStringLiteral("RealTmps"));
    auto* top = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    top->addLayout(groups);
    for (int g = 0; g < Groups; ++g) {
        GrpTamp[g] = new QGroupBox(QStringLiteral("Tampers"), this);
        GrpTamp[g]->setObjectName(QStringLiteral("GrpTamp%1").arg(g + 1));
        auto* grid = new QGridLayout(GrpTamp[g]);
        grid->setVerticalSpacing(1);
        // With no heading row here, zone rows start at row 0 and the legend starts at row
        // ZonesPerGroup (16).
        for (int i = 0; i < ZonesPerGroup; ++i) {
            const int z = g * ZonesPerGroup + i;
            const QString n = QString::number(z + 1);
            grid->addWidget(new QLabel(n, GrpTamp[g]), i, 0);
            Tamp[z] = new LiveLight(QStringLiteral("Tamp") + n, livecolour::Lime, GrpTamp[g]);
            Tamp[z]->setUnlitColour(livecolour::Green);
            grid->addWidget(Tamp[z], i, 1);
        }
        const auto labels = addZoneLegend(grid, ZonesPerGroup, GrpTamp[g], g + 1,
                                          {{"LabOff", {livecolour::Green, QStringLiteral("Off")}},
                                           {"LabOn", {livecolour::Lime, QStringLiteral("On")}},
                                           {"LabAlm", {livecolour::Red, QStringLiteral("Alarm")}},
                                           {"LabFlt", {livecolour::Navy, QStringLiteral("Fault")}}});
        LabOff[g] = labels[0];
        LabOn[g] = labels[1];
        LabAlm[g] = labels[2];
        LabFlt[g] = labels[3];
        groups->addWidget(GrpTamp[g]);
    }
    QHBoxLayout* buttons = buttonRow();
    AreaBtn = addResultButton(buttons, "AreaBtn", QStringLiteral("Areas etc"), ResultAreas);
    InpBtn = addResultButton(buttons, "InpBtn", QStringLiteral("Inputs"), ResultInputs);
    top->addLayout(buttons);
}

void TRealTmps::FormShow()
{
    setWindowTitle(liveMessage(MsgCaption));
    for (int g = 0; g < Groups; ++g) {
        LabOff[g]->setText(liveMessage(msgtext::Off));
        LabOn[g]->setText(liveMessage(msgtext::On));
        LabAlm[g]->setText(liveMessage(msgtext::Alarm));
        LabFlt[g]->setText(liveMessage(MsgFault));
        GrpTamp[g]->setTitle(liveMessage(MsgTampers));
    }
}

void TRealTmps::ShowTamperStatus()
{
    // Taken by reference, so the loop reads the record in the shared state as it stands.
    const panellink::TamperStatusRecord& t = liveState().TamperStatus;
    toggleActivity();
    // Each zone's light is set from its 0-based slot in the record.
    for (int z = 0; z < ZoneCount; ++z)
        Tamp[z]->setUnlitColour(tamperColour(zoneTamper(t[z])));
}
