/*
 * Builds and drives the inputs window: four group boxes of sixteen zone rows, each row with an
 * input light, a bypass light and an On/Off override header, and a colour legend under each group.
 * FormShow puts the looked-up texts on titles and labels, enables the override controls by the
 * bypass right and clears any choices left over. ShowInputStatus recolours the lights from the
 * shared link state. OverBtnClick gathers every zone's header choice into one override request and
 * queues it on the session link.
 */
#include "main/live/TRealInp.h"

#include "link/LinkSession.h"
#include "main/live/ButtonHeader.h"
#include "main/live/LiveColours.h"
#include "main/live/LiveLight.h"
#include "main/live/LiveViewContext.h"
#include "main/live/ZoneLegend.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace panellink::live;

// Message codes looked up with liveMessage for the caption, the labels and the two override log
// lines.
enum Msg {
    MsgCaption = 242,
    MsgInputs = 243,
    MsgBypass = 244,
    MsgBypassed = 245,
    MsgEntryTiming = 246,
    MsgZoneBypassed = 248,
    MsgZoneRestored = 249,
};

// Gives the unlit colour of an input light; Off, and any value outside the listed cases, falls
// through to Green, the colour each light starts with in the constructor.
QColor inputColour(ZoneInput s)
{
    switch (s) {
    case ZoneInput::EntryTiming: return livecolour::Aqua;
    case ZoneInput::Alarm: return livecolour::Red;
    case ZoneInput::Bypassed: return livecolour::Navy;
    case ZoneInput::On: return livecolour::Lime;
    case ZoneInput::Off: break;
    }
    return livecolour::Green;
}

} // namespace

TRealInp::TRealInp(QWidget* parent) : LiveView(QStringLiteral("Realtime - Inputs"), QStringLiteral("REALINS"), QStringLiteral("TRealInp"), parent)
{
    setObjectName(QStringLiteral("RealInp"));
    auto* top = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    top->addLayout(groups);
    // The two section captions of each override header; FormShow replaces them with looked-up text
    // through SectionOn and SectionOff.
    const QStringList onOff{QStringLiteral("On"), QStringLiteral("Off")};
    for (int g = 0; g < Groups; ++g) {
        GrpIn[g] = new QGroupBox(QStringLiteral("Inputs"), this);
        GrpIn[g]->setObjectName(QStringLiteral("GrpIn%1").arg(g + 1));
        auto* grid = new QGridLayout(GrpIn[g]);
        grid->setVerticalSpacing(1);
        LabByp[g] = new QLabel(QStringLiteral("Bypass"), GrpIn[g]);
        LabByp[g]->setObjectName(QStringLiteral("LabByp%1").arg(g + 1));
        // The Bypass heading takes row 0 over columns 2 to 4, above the bypass lights and headers,
        // so zone rows begin at row 1.
        grid->addWidget(LabByp[g], 0, 2, 1, 3);
        for (int i = 0; i < ZonesPerGroup; ++i) {
            // Zones are numbered across groups: the fourth row of the second group (g = 1, i = 3)
            // is index 19, shown as 20.
            const int z = g * ZonesPerGroup + i;
            const QString n = QString::number(z + 1);
            grid->addWidget(new QLabel(n, GrpIn[g]), i + 1, 0);
            In[z] = new LiveLight(QStringLiteral("In") + n, livecolour::Lime, GrpIn[g]);
            In[z]->setUnlitColour(livecolour::Green);
            grid->addWidget(In[z], i + 1, 1);
            Ex[z] = new LiveLight(QStringLiteral("Ex") + n, livecolour::Lime, GrpIn[g]);
            Ex[z]->setUnlitColour(livecolour::Green);
            grid->addWidget(Ex[z], i + 1, 2);
            ExOv[z] = new ButtonHeader(QStringLiteral("Ex%1Ov").arg(n), onOff, GrpIn[g]);
            grid->addWidget(ExOv[z], i + 1, 3, 1, 3);
        }
        // The legend starts at row ZonesPerGroup + 1 (17), the first free row below the heading
        // and the sixteen zone rows; its labels come back in the order the entries are given.
        const auto labels = addZoneLegend(grid, ZonesPerGroup + 1, GrpIn[g], g + 1,
                                          {{"LabOff", {livecolour::Green, QStringLiteral("Off")}},
                                           {"LabOn", {livecolour::Lime, QStringLiteral("On")}},
                                           {"LabAlm", {livecolour::Red, QStringLiteral("Alarm")}},
                                           {"LabBp", {livecolour::Navy, QStringLiteral("Bypassed")}},
                                           {"LabTim", {livecolour::Aqua, QStringLiteral("Entry Timing")}}});
        // These indexes follow the entry order passed to addZoneLegend, so reordering the entries
        // means reordering these lines.
        LabOff[g] = labels[0];
        LabOn[g] = labels[1];
        LabAlm[g] = labels[2];
        LabBp[g] = labels[3];
        LabTim[g] = labels[4];
        groups->addWidget(GrpIn[g]);
    }
    QHBoxLayout* buttons = buttonRow();
    OverBtn = addButton(buttons, "OverBtn", QStringLiteral("Override"));
    AreaBtn = addResultButton(buttons, "AreaBtn", QStringLiteral("Areas etc"), ResultAreas);
    TmpBtn = addResultButton(buttons, "TmpBtn", QStringLiteral("Tampers"), ResultTampers);
    top->addLayout(buttons);
    connect(OverBtn, &QPushButton::clicked, this, &TRealInp::OverBtnClick);
}

void TRealInp::FormShow()
{
    setWindowTitle(liveMessage(MsgCaption));
    // The button needs the right its action needs.
    OverBtn->setEnabled(liveRight(operators::OverrideBypass));
    for (int g = 0; g < Groups; ++g) {
        GrpIn[g]->setTitle(liveMessage(MsgInputs));
        LabOn[g]->setText(liveMessage(msgtext::On));
        LabOff[g]->setText(liveMessage(msgtext::Off));
        LabByp[g]->setText(liveMessage(MsgBypass));
        LabAlm[g]->setText(liveMessage(msgtext::Alarm));
        LabBp[g]->setText(liveMessage(MsgBypassed));
        LabTim[g]->setText(liveMessage(MsgEntryTiming));
    }
    // Each zone header follows the same bypass right as the Override button.
    const bool bypassRight = liveRight(operators::OverrideBypass);
    for (ButtonHeader* h : ExOv) {
        h->setEnabled(bypassRight);
        h->setSectionText(SectionOn, liveMessage(msgtext::On));
        h->setSectionText(SectionOff, liveMessage(msgtext::Off));
    }
    // Clearing on every show keeps a reopened window from sending choices made the last time it
    // was open.
    ResetOverridesInputs();
}

// Bypass comes from the misc status record by 1-based zone number, the input state from
// InputStatus by 0-based index; a bypassed zone shows its Ex light unlit in Lime rather than
// Green.
void TRealInp::ShowInputStatus()
{
    const panellink::LinkState& s = liveState();
    toggleActivity();
    for (int z = 0; z < ZoneCount; ++z) {
        Ex[z]->setUnlitColour(zoneBypassed(s.MiscStatus, z + 1) ? livecolour::Lime : livecolour::Green);
        In[z]->setUnlitColour(inputColour(zoneInput(s.InputStatus[z])));
    }
}

void TRealInp::ResetOverridesInputs()
{
    toggleActivity();
    for (ButtonHeader* h : ExOv)
        h->clearSelection();
}

void TRealInp::OverBtnClick()
{
    // zones[z] holds whatever the header of zone z + 1 reports as selected.
    std::array<int, ZoneCount> zones{};
    for (int z = 0; z < ZoneCount; ++z)
        zones[z] = ExOv[z]->selected();
    // Built whole first (its lines go to the log as one write on the
    // panel's confirmation), then queued in one step.
    OverrideRequest request = buildZoneOverride(zones, liveRight(operators::OverrideBypass),
                                                liveMessage(MsgZoneBypassed), liveMessage(MsgZoneRestored));
    // With no link in the context the built request is dropped and nothing is sent.
    if (panellink::LinkSession* link = liveViewContext().link)
        link->queueOverride(std::move(request));
}
