/*
 * Builds and refreshes the status monitor. Each area has a light and a Dis/Arm/Stay selector, each
 * output has an On/Off selector with output and time-zone lights, and there are fault lights for
 * the panel and two expanders plus battery voltages. ShowMiscStatus decodes the link's misc status
 * record into these widgets. FormShow translates captions, sets what is enabled from operator
 * rights and clears the selections. OverBtnClick gathers the selectors, rights and log-template
 * rows into one override request for the link's queue, while Inputs and Tampers close the window
 * with the results RunLiveViews uses to pick the next view.
 */
#include "main/live/TRealForm.h"

#include "config/files/ConfigState.h"
#include "link/LinkSession.h"
#include "link/LiveStatus.h"
#include "main/live/ButtonHeader.h"
#include "main/live/LiveColours.h"
#include "main/live/LiveLight.h"
#include "main/live/LiveViewContext.h"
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

// Message numbers read through liveMessage, for the title, the legend and selector captions, and
// the voltage prefixes.
enum Msg {
    MsgBatteryVoltage = 56,
    MsgDis = 63,
    MsgArm = 64,
    MsgStay = 65,
    MsgCaption = 181,
    MsgArmed = 236,
    MsgDisarmed = 237,
    MsgStayMode = 238,
    MsgExitTiming = 239,
    MsgExpander1Voltage = 240,
    MsgExpander2Voltage = 241,
};
// Rows of the template lists that the override logs.
constexpr int RowAreaArmed = 41;
constexpr int RowAreaStay = 48;
constexpr int RowAreaDisarmed = 90;
constexpr int RowOutputOn = 92;
constexpr int RowOutputOff = 93;
// Panels whose data version is below this send no expander voltages, so Volt1Msg and Volt2Msg are
// hidden; version 0x1A hides them and 0x1B shows them.
constexpr std::uint8_t FirstVersionWithExpanderVolts = 0x1B;

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A legend entry: a light of the colour and its label.
void legend(QGridLayout* grid, int row, int col, QWidget* parent, const QColor& colour, QLabel* text)
{
    // A legend light is always lit, so it shows its colour whatever its unlit colour is.
    auto* light = new LiveLight(QString(), colour, parent);
    light->setLit(true);
    grid->addWidget(light, row, col);
    grid->addWidget(text, row, col + 1);
}

QColor areaColour(AreaState s)
{
    // Disarmed breaks out of the switch to the Green at the end.
    switch (s) {
    case AreaState::ExitTiming: return livecolour::Aqua;
    case AreaState::Stay: return livecolour::Fuchsia;
    case AreaState::Armed: return livecolour::Red;
    case AreaState::Disarmed: break;
    }
    return livecolour::Green;
}

QString voltageText(int message, std::uint8_t twelfths)
{
    // The message text, a space, then formatVoltage's text for the raw twelfths value.
    return liveMessage(message) + QLatin1Char(' ') + formatVoltage(twelfths);
}

} // namespace

TRealForm::TRealForm(QWidget* parent) : LiveView(QStringLiteral("Real Time Monitoring"), QStringLiteral("REALMISC"), QStringLiteral("TRealForm"), parent)
{
    setObjectName(QStringLiteral("RealForm"));
    auto* top = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    top->addLayout(groups);

    // Areas.
    GrpArea = new QGroupBox(QStringLiteral("Areas"), this);
    GrpArea->setObjectName(QStringLiteral("GrpArea"));
    auto* ga = new QGridLayout(GrpArea);
    const QStringList areaSections{QStringLiteral("Dis"), QStringLiteral("Arm"), QStringLiteral("Stay")};
    for (int a = 0; a < AreaCount; ++a) {
        // Areas are lettered from A: index 0 is 'A', index 1 is 'B'.
        const QString letter(QChar('A' + a));
        ga->addWidget(new QLabel(letter, GrpArea), a, 0);
        // Area lights are never lit; they show their state only through the unlit colour, which
        // ShowMiscStatus changes.
        Partn[a] = new LiveLight(QStringLiteral("Partn") + letter, livecolour::Green, GrpArea);
        Partn[a]->setUnlitColour(livecolour::Green);
        ga->addWidget(Partn[a], a, 1);
        AreaOver[a] = new ButtonHeader(QStringLiteral("P%1Over").arg(letter), areaSections, GrpArea);
        // The selector spans three columns to the right of the light.
        ga->addWidget(AreaOver[a], a, 2, 1, 3);
    }
    LabAreaDis = label(GrpArea, "LabAreaDis", QStringLiteral("Disarmed"));
    LabAreaArm = label(GrpArea, "LabAreaArm", QStringLiteral("Armed"));
    LabAreaSty = label(GrpArea, "LabAreaSty", QStringLiteral("Stay Mode"));
    LabAreaTim = label(GrpArea, "LabAreaTim", QStringLiteral("Exit Timing"));
    // The area legends take grid rows 4 and 5, two entries to a row.
    legend(ga, 4, 0, GrpArea, livecolour::Green, LabAreaDis);
    legend(ga, 4, 2, GrpArea, livecolour::Red, LabAreaArm);
    legend(ga, 5, 0, GrpArea, livecolour::Fuchsia, LabAreaSty);
    legend(ga, 5, 2, GrpArea, livecolour::Aqua, LabAreaTim);
    groups->addWidget(GrpArea);

    // Outputs and time zones.
    GrpOut = new QGroupBox(QStringLiteral("Outputs"), this);
    GrpOut->setObjectName(QStringLiteral("GrpOut"));
    auto* go = new QGridLayout(GrpOut);
    GrpTZ = new QGroupBox(QStringLiteral("Time Zones"), this);
    GrpTZ->setObjectName(QStringLiteral("GrpTZ"));
    auto* gt = new QGridLayout(GrpTZ);
    const QStringList onOff{QStringLiteral("On"), QStringLiteral("Off")};
    // One loop builds output and time-zone rows together, so output i+1 and time zone i+1 both sit
    // in row i, and each group has OutputCount rows.
    for (int i = 0; i < OutputCount; ++i) {
        const QString n = QString::number(i + 1);
        go->addWidget(new QLabel(n, GrpOut), i, 0);
        Out[i] = new LiveLight(QStringLiteral("Out") + n, livecolour::Lime, GrpOut);
        Out[i]->setUnlitColour(livecolour::Green);
        go->addWidget(Out[i], i, 1);
        OutOver[i] = new ButtonHeader(QStringLiteral("Out%1Over").arg(n), onOff, GrpOut);
        go->addWidget(OutOver[i], i, 2, 1, 2);
        gt->addWidget(new QLabel(n, GrpTZ), i, 0);
        TZ[i] = new LiveLight(QStringLiteral("TZ") + n, livecolour::Lime, GrpTZ);
        TZ[i]->setUnlitColour(livecolour::Green);
        gt->addWidget(TZ[i], i, 1);
    }
    LabOutOn = label(GrpOut, "LabOutOn", QStringLiteral("On"));
    LabOutOff = label(GrpOut, "LabOutOff", QStringLiteral("Off"));
    // The legends go in the row after the last output. The time-zone legends take two rows, one
    // per colour, because that group has only two columns.
    legend(go, OutputCount, 0, GrpOut, livecolour::Lime, LabOutOn);
    legend(go, OutputCount, 2, GrpOut, livecolour::Green, LabOutOff);
    LabTZOn = label(GrpTZ, "LabTZOn", QStringLiteral("On"));
    LabTZOff = label(GrpTZ, "LabTZOff", QStringLiteral("Off"));
    legend(gt, OutputCount, 0, GrpTZ, livecolour::Lime, LabTZOn);
    legend(gt, OutputCount + 1, 0, GrpTZ, livecolour::Green, LabTZOff);
    groups->addWidget(GrpOut);
    groups->addWidget(GrpTZ);

    // Faults and the expander panel.
    GrpFlt = new QGroupBox(QStringLiteral("Faults"), this);
    GrpFlt->setObjectName(QStringLiteral("GrpFlt"));
    auto* gf = new QGridLayout(GrpFlt);
    // Fault lights are red when lit and green otherwise.
    auto fault = [this](const char* name, QWidget* parent) {
        auto* l = new LiveLight(QString::fromLatin1(name), livecolour::Red, parent);
        l->setUnlitColour(livecolour::Green);
        return l;
    };
    Mains = fault("Mains", GrpFlt);
    Batt = fault("Batt", GrpFlt);
    LinFail = fault("LinFail", GrpFlt);
    CallFail = fault("CallFail", GrpFlt);
    SysTamp = fault("SysTamp", GrpFlt);
    KbdTamp = fault("KbdTamp", GrpFlt);
    const std::pair<LiveLight*, const char*> panelFaults[] = {
        {Mains, "Mains Fail"},    {Batt, "Low Battery"},     {LinFail, "Line Fail"},
        {CallFail, "Call Fail"},  {SysTamp, "Panel Tamper"}, {KbdTamp, "Keypad Tamper"},
    };
    int row = 0;
    for (const auto& [light, text] : panelFaults) {
        gf->addWidget(light, row, 0);
        gf->addWidget(new QLabel(QString::fromLatin1(text), GrpFlt), row, 1);
        ++row;
    }
    // Panel2 holds the fault lights for expanders 1 and 2; FormShow shows it only when bit 0 of
    // PanelFormatFlags is set.
    Panel2 = new QWidget(GrpFlt);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* gp = new QGridLayout(Panel2);
    gp->setContentsMargins(0, 0, 0, 0);
    gp->addWidget(new QLabel(QStringLiteral("Expander"), Panel2), 0, 0);
    gp->addWidget(new QLabel(QStringLiteral("1"), Panel2), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("2"), Panel2), 0, 2);
    SysTamp0 = fault("SysTamp0", Panel2);
    SysTamp1 = fault("SysTamp1", Panel2);
    Batt0 = fault("Batt0", Panel2);
    Batt1 = fault("Batt1", Panel2);
    Mains0 = fault("Mains0", Panel2);
    Mains1 = fault("Mains1", Panel2);
    VQ64X0 = fault("VQ64X0", Panel2);
    VQ64X1 = fault("VQ64X1", Panel2);
    const std::tuple<LiveLight*, LiveLight*, const char*> expanderRows[] = {
        {SysTamp0, SysTamp1, "Panel Tamper"}, {Batt0, Batt1, "Low Battery"},
        {Mains0, Mains1, "Mains Fail"},       {VQ64X0, VQ64X1, "VQ64X Fail"},
    };
    // Row 0 holds the column headings, so the light rows start at 1.
    row = 1;
    for (const auto& [one, two, text] : expanderRows) {
        gp->addWidget(new QLabel(QString::fromLatin1(text), Panel2), row, 0);
        gp->addWidget(one, row, 1);
        gp->addWidget(two, row, 2);
        ++row;
    }
    // Panel2 spans the six panel-fault rows in the third column.
    gf->addWidget(Panel2, 0, 2, 6, 1);
    top->addWidget(GrpFlt);

    // Each voltage shows this placeholder until the first misc status record arrives.
    const QString unknownVolts = QStringLiteral("Battery Voltage = ??.??");
    VoltMsg = label(this, "VoltMsg", unknownVolts);
    Volt1Msg = label(this, "Volt1Msg", unknownVolts);
    Volt2Msg = label(this, "Volt2Msg", unknownVolts);
    auto* volts = new QHBoxLayout;
    volts->addWidget(VoltMsg);
    volts->addWidget(Volt1Msg);
    volts->addWidget(Volt2Msg);
    top->addLayout(volts);

    QHBoxLayout* buttons = buttonRow();
    // Override is a plain button wired to OverBtnClick below; Inputs and Tampers close the window
    // with their view results.
    OverBtn = addButton(buttons, "OverBtn", QStringLiteral("Override"));
    InpBtn = addResultButton(buttons, "InpBtn", QStringLiteral("Inputs"), ResultInputs);
    TmpBtn = addResultButton(buttons, "TmpBtn", QStringLiteral("Tampers"), ResultTampers);
    top->addLayout(buttons);
    connect(OverBtn, &QPushButton::clicked, this, &TRealForm::OverBtnClick);
}

void TRealForm::FormShow()
{
    setWindowTitle(liveMessage(MsgCaption));
    // PanelFormatFlags is read again on every show.
    Panel2->setVisible(PanelFormatFlags & 1);
    // Override is enabled with either the PanelMonitor or the OverrideOutputs right.
    OverBtn->setEnabled(liveRight(operators::PanelMonitor) || liveRight(operators::OverrideOutputs));
    LabOutOn->setText(liveMessage(msgtext::On));
    LabTZOn->setText(liveMessage(msgtext::On));
    LabOutOff->setText(liveMessage(msgtext::Off));
    LabTZOff->setText(liveMessage(msgtext::Off));
    LabAreaArm->setText(liveMessage(MsgArmed));
    LabAreaDis->setText(liveMessage(MsgDisarmed));
    LabAreaSty->setText(liveMessage(MsgStayMode));
    LabAreaTim->setText(liveMessage(MsgExitTiming));
    // Area selectors are enabled with either the arm or the disarm right; the separate rights are
    // passed to buildAreaOverride when Override is pressed.
    const bool areaRights = liveRight(operators::AllowArm) || liveRight(operators::AllowDisarm);
    for (int a = 0; a < AreaCount; ++a) {
        AreaOver[a]->setEnabled(areaRights);
        if (a == 0)
            continue; // area A keeps its own captions
        AreaOver[a]->setSectionText(AreaDisarm, liveMessage(MsgDis));
        AreaOver[a]->setSectionText(AreaArm, liveMessage(MsgArm));
        AreaOver[a]->setSectionText(AreaStay, liveMessage(MsgStay));
    }
    for (ButtonHeader* h : OutOver) {
        h->setEnabled(liveRight(operators::OverrideOutputs));
        h->setSectionText(SectionOn, liveMessage(msgtext::On));
        h->setSectionText(SectionOff, liveMessage(msgtext::Off));
    }
    // Clearing the selections here means no override chosen on an earlier visit carries over.
    ResetOverrides();
}

void TRealForm::ShowMiscStatus()
{
    // The record is read by byte index: byte 6 is the battery voltage, bytes 20 and 21 the
    // expander voltages, and bytes 8, 22, 23 and 24 carry the fault bits.
    const panellink::MiscStatusRecord& m = liveState().MiscStatus;
    // Each record flips the activity lights, so the operator can see records arriving.
    toggleActivity();
    VoltMsg->setText(voltageText(MsgBatteryVoltage, m[6]));
    Volt1Msg->setText(voltageText(MsgExpander1Voltage, m[20]));
    Volt2Msg->setText(voltageText(MsgExpander2Voltage, m[21]));
    const bool expanderVolts = liveState().Identity.dataVersion >= FirstVersionWithExpanderVolts;
    Volt1Msg->setVisible(expanderVolts);
    Volt2Msg->setVisible(expanderVolts);
    for (int a = 0; a < AreaCount; ++a)
        Partn[a]->setUnlitColour(areaColour(areaState(m, a)));
    for (int i = 0; i < OutputCount; ++i) {
        // outputOn and timeZoneActive take 1-based numbers, so light i shows output i+1.
        Out[i]->setLit(outputOn(m, i + 1));
        TZ[i]->setLit(timeZoneActive(m, i + 1));
    }
    // Each entry maps a light to a byte and bit of the record; {LinFail, 8, 6} lights Line Fail
    // when bit 6 of byte 8 is set. Expander 1 uses byte 22, expander 2 uses byte 23, and both
    // VQ64X bits sit in byte 24.
    const std::tuple<LiveLight*, int, int> faults[] = {
        {SysTamp, 8, 3}, {SysTamp0, 22, 3}, {SysTamp1, 23, 3}, {KbdTamp, 8, 4}, {Mains, 8, 0},
        {Mains0, 22, 0}, {Mains1, 23, 0},   {Batt, 8, 1},      {Batt0, 22, 1},  {Batt1, 23, 1},
        {LinFail, 8, 6}, {CallFail, 8, 7},  {VQ64X0, 24, 0},   {VQ64X1, 24, 1},
    };
    for (const auto& [light, byte, bit] : faults)
        light->setLit(bitOf(m[byte], bit));
}

void TRealForm::ResetOverrides()
{
    toggleActivity();
    // Every area and output selector is left at -1, so the next override starts with nothing
    // chosen.
    for (ButtonHeader* h : AreaOver)
        h->clearSelection();
    for (ButtonHeader* h : OutOver)
        h->clearSelection();
}

void TRealForm::OverBtnClick()
{
    // selected() gives -1 for none, or the section index in header order: for areas 0 Dis, 1 Arm,
    // 2 Stay; for outputs 0 On, 1 Off.
    std::array<int, AreaCount> areas{};
    for (int a = 0; a < AreaCount; ++a)
        areas[a] = AreaOver[a]->selected();
    std::array<int, OutputCount> outputs{};
    for (int i = 0; i < OutputCount; ++i)
        outputs[i] = OutOver[i]->selected();
    const AreaOverrideRights rights{liveRight(operators::AllowArm), liveRight(operators::AllowDisarm),
                                    liveRight(operators::OverrideOutputs)};
    const LiveViewContext& c = liveViewContext();
    // The log texts are read from the template rows at click time, so the Events page lists as
    // they are now are used.
    const AreaOverrideTexts texts{c.monitorLogTemplate(RowAreaDisarmed), c.monitorLogTemplate(RowAreaArmed),
                                  c.monitorLogTemplate(RowAreaStay), c.outputLogTemplate(RowOutputOn),
                                  c.outputLogTemplate(RowOutputOff)};
    // Built whole first, then queued in one step.
    OverrideRequest request = buildAreaOverride(areas, outputs, rights, texts);
    // With no link installed, the request is built and then dropped.
    if (c.link)
        c.link->queueOverride(std::move(request));
}
