/*
 * Builds and runs the Zone Groups tab. The tab is a description box plus a notebook of five
 * sub-tabs whose boxes and mask edits are bound to ZoneGroupRecord fields through three tables.
 * Two Options C groups exist side by side: grpOptionsC for 1A data and grpOptionsC1 for later
 * versions. Show makes only the matching group visible, while both binding sets are shown. Store
 * writes back only the matching one, and it writes it before fields_. The radio mode is handled
 * apart from the tables: its captions and stored values come from radioModeList for the current
 * version, and the record byte is written only when the user picks a different item. ApplyLayout
 * hides or shows the hard-wired tab and the PA group for the extended layout.
 */
#include "editor/ZoneGroupsPage.h"

#include "config/model/ZoneGroupSection.h"
#include "editor/FieldRanges.h"
#include "editor/MaskEdit.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RadioGroup.h"
#include "editor/RecordPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace editor {

namespace {
using R = ZoneGroupRecord;
constexpr SectionId S = SectionId::ZoneGroups;

// Stored RadioDeviceMode values, one for each Mode item in caption order for the later versions: 9
// shared captions plus 3 more, 12 in all.
constexpr int kModes1BC[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 31, 32, 33};
// The 1A values: 13 items, where item 9 ("Cougar PIR") stores 21. Item 9 of the later list stores
// 31 instead.
constexpr int kModes1A[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 21, 31, 32, 33};
// Four values for the four Report From Area items, Area A to Area D.
constexpr int kReportAreas[] = {1, 2, 3, 4};

// Options C of the 1A layout; bits 4 to 6 are shown, not edited (ChkUse,
// ChkCan and ChkRpt edit them).
constexpr FieldBinding kOptionsC1A[] = {
    checkField("cbZOptC0", S, R::MultipleReports), checkField("cbZOptC1", S, R::OmbrelZone),
    checkField("cbZOptC2", S, R::SoakTest),        checkField("cbZOptC3", S, R::OptionsCSpare),
    checkField("cbZOptC7", S, R::SecondSuperviseTime), checkField("cbZOptC4", S, R::UseForPa),
    checkField("cbZOptC5", S, R::UsePaPreset),     checkField("cbZOptC6", S, R::RepeatPa),
};
// The later-version Options C binds only bits 0 to 3 and bit 7. Its boxes cbZOptC14 to cbZOptC16
// are left unbound and are disabled in the constructor.
constexpr FieldBinding kOptionsC1BC[] = {
    checkField("cbZOptC10", S, R::MultipleReports), checkField("cbZOptC11", S, R::OmbrelZone),
    checkField("cbZOptC12", S, R::SoakTest),        checkField("cbZOptC13", S, R::OptionsCSpare),
    checkField("cbZOptC17", S, R::SecondSuperviseTime),
};
// Every field shared by both versions. The PA bits appear here through ChkUse, ChkCan and ChkRpt
// as well as in kOptionsC1A, so they are bound twice.
constexpr FieldBinding kFields[] = {
    textField("GrpDetail", S, R::Name, 100),
    number16Field("ZoneEntDel", S, R::EntryDelay, 0, ranges::ZoneEntryDelayMax),
    checkField("ChkA", S, R::Areas + 0),
    checkField("ChkB", S, R::Areas + 1),
    checkField("ChkC", S, R::Areas + 2),
    checkField("ChkD", S, R::Areas + 3),
    checkField("ZoneMoni", S, R::ActiveInStay),
    checkField("ZoneIsolate", S, R::CanBypass),
    checkField("ZoneAutoExcl", S, R::CanAutoBypass),
    checkField("ZoneDay", S, R::Chime),
    checkField("Zone24Hr", S, R::TwentyFourHour),
    checkField("Zn24HrFire", S, R::TwentyFourHourFire),
    checkField("Zn24HrAuto", S, R::TwentyFourHourAutoClear),
    checkField("ZonePermDay", S, R::PermanentChime),
    checkField("ZoneHandover", S, R::Handover),
    checkField("ZoneTwoTrig", S, R::TwoTrigger),
    checkField("ZnIgnSeal", S, R::ArmUnsealed),
    checkField("ZoneLockout", S, R::SirenLockout),
    checkField("cbHardWired", S, R::HardWired),
    checkField("cbEOL", S, R::EolResistor),
    checkField("cbNC", S, R::NormallyClosed),
    checkField("cbKeySwitch", S, R::KeyswitchEnabled),
    checkField("cbKeyArms", S, R::KeyswitchArms),
    checkField("cbEdge", S, R::KeyswitchMomentary),
    checkField("cbZoneHasTamper", S, R::HasTamper),
    checkField("cbVibration", S, R::VibrationSensor),
    numberField("edtVibe", S, R::VibrationSensitivity, 0, 8),
    numberField("OnNumb", S, R::MessageNumber, 0, 255),
    // After Options C: these three decide offsets 125 to 127.
    checkField("ChkUse", S, R::UseForPa),
    checkField("ChkCan", S, R::UsePaPreset),
    checkField("ChkRpt", S, R::RepeatPa),
    numberField("Alm", S, R::AlarmScene, 0, 4),
    number16Field("ACode", S, R::AlarmCode, 0, 999),
    number16Field("TCode", S, R::TamperCode, 0, 999),
    choiceField("GrpRpt", S, R::ReportArea, kReportAreas),
};

// Creates an empty page named name, adds it to nb under caption and returns it so the caller can
// lay out its contents.
QWidget* subTab(PageNotebook* nb, const char* name, const QString& caption)
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    nb->addTab(w, caption);
    return w;
}

// Puts a caption label in column 0 of the given row and a mask edit in column 1. The edit carries
// the name used by the binding tables, and the label gets "lbl" in front of it; for example,
// ZoneEntDel is paired with lblZoneEntDel.
void addNumber(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* picture,
               const QString& caption)
{
    grid->addWidget(makeLabel(parent, QByteArray("lbl").append(name).constData(), caption), row, 0);
    grid->addWidget(makeMask(parent, name, picture), row, 1);
}
} // namespace

// Both lists share the first nine captions, which map to values 0 to 6, 11 and 12. The 1A list
// adds four captions and the later list adds three, matching kModes1A and kModes1BC item for item.
RadioModeList radioModeList(bool dataVersion1A)
{
    QStringList common = {"None",          "Crow with Battery Mon.", "Crow Reed",
                          "Crow Merlin PIR", "Crow Merlin Supervised", "Freewave Crow",
                          "Freewave Crow Non Sup.", "Ness Battery Low", "Ness Reed Switch"};
    if (dataVersion1A)
        return {common << "Cougar PIR" << "Visonic 12 Bit" << "PowerMax" << "PowerMax Supervised", kModes1A};
    return {common << "Visonic 12 Bit PIR" << "PowerMax" << "Supervised Pwr Max", kModes1BC};
}

ZoneGroupsPage::ZoneGroupsPage(QWidget* sheet, const PageContext& context, int* zoneGroupIndex)
    : QObject(sheet)
    , ConfigPage(context, zoneGroupIndex)
{
    pnlCurrentZoneGroup = new editor::RecordPanel("pnlCurrentZoneGroup", QStringLiteral("1"), sheet);
    GrpDetail = makeEdit(sheet, "GrpDetail", 320);
    PageControl2 = new PageNotebook(sheet);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));

    // Basic Information
    QWidget* basic = subTab(PageControl2, "TabZoneBasic", QStringLiteral("Basic Information"));
    auto* b = new QGridLayout(basic);
    auto* delay = new QGridLayout;
    addNumber(delay, 0, basic, "ZoneEntDel", "999", QStringLiteral("Zone Entry Delay"));
    b->addLayout(delay, 0, 0, 1, 3);
    b->addWidget(makeCheckGroup(basic, "grpOptionsA", QStringLiteral("Options A"),
                                {{"ChkA", "Area A"}, {"ChkB", "Area B"}, {"ChkC", "Area C"}, {"ChkD", "Area D"},
                                 {"ZoneMoni", "Stay Mode"}, {"ZoneIsolate", "Bypass"},
                                 {"ZoneAutoExcl", "Auto Bypass"}, {"ZoneDay", "Chime Zone"}}),
                 1, 0);
    b->addWidget(makeCheckGroup(basic, "grpOptionsB", QStringLiteral("Options B"),
                                {{"Zone24Hr", "24 Hour"}, {"Zn24HrFire", "24 Hour Fire"},
                                 {"Zn24HrAuto", "24 Hour Auto Clear"}, {"ZonePermDay", "Permanent Chime Zone"},
                                 {"ZoneHandover", "Handover"}, {"ZoneTwoTrig", "Two Trigger"},
                                 {"ZnIgnSeal", "Arm if Zone not Sealed"}, {"ZoneLockout", "Siren Lockout"}}),
                 1, 1);
    // Both Options C groups are built even though only one is visible at a time, so the two
    // binding sets always find their boxes.
    grpOptionsC = makeCheckGroup(basic, "grpOptionsC", QStringLiteral("Options C"),
                                 {{"cbZOptC0", "Send Multiple Reports via dialler"}, {"cbZOptC1", "Ombrel Zone"},
                                  {"cbZOptC2", "Soak Test"}, {"cbZOptC3", "Spare"},
                                  {"cbZOptC4", "Enable Zone Group PA Alarm Msg"},
                                  {"cbZOptC5", "Use Canned Zone Group PA Msg"},
                                  {"cbZOptC6", "Repeat Zone Group PA Alarm Msg"},
                                  {"cbZOptC7", "Uses Supervise 2 Time"}});
    grpOptionsC1 = makeCheckGroup(basic, "grpOptionsC1", QStringLiteral("Options C"),
                                  {{"cbZOptC10", "Send Multiple Reports via dialler"}, {"cbZOptC11", "Ombrel Zone"},
                                   {"cbZOptC12", "Soak Test"}, {"cbZOptC13", "Spare"}, {"cbZOptC14", "Spare"},
                                   {"cbZOptC15", "Spare"}, {"cbZOptC16", "Spare"},
                                   {"cbZOptC17", "Uses Supervise 2 Time"}});
    // Bits 4 to 6 belong to the PA boxes.
    for (const char* n : {"cbZOptC4", "cbZOptC5", "cbZOptC6", "cbZOptC14", "cbZOptC15", "cbZOptC16"})
        sheet->findChild<QCheckBox*>(QLatin1String(n))->setEnabled(false);
    b->addWidget(grpOptionsC, 1, 2);
    b->addWidget(grpOptionsC1, 1, 3);
    b->setColumnStretch(4, 1);
    b->setRowStretch(2, 1);

    // Radio Mode
    QWidget* radio = subTab(PageControl2, "TabZoneRadio", QStringLiteral("Radio Mode"));
    // Starts with the later-version captions in three columns. Show replaces them with the list
    // for the current data version each time it runs.
    GrpMode = new RadioGroup(QStringLiteral("Mode"), radioModeList(false).captions, radio, 3);
    GrpMode->setObjectName(QStringLiteral("GrpMode"));
    auto* r = new QVBoxLayout(radio);
    r->addWidget(GrpMode);
    r->addStretch();

    // VQ64X Hard Wired
    TabZoneHardWired = subTab(PageControl2, "TabZoneHardWired", QStringLiteral("VQ64X Hard Wired"));
    auto* h = new QGridLayout(TabZoneHardWired);
    h->addWidget(makeCheckGroup(TabZoneHardWired, "grpOptionsD", QStringLiteral("Options D"),
                                {{"cbHardWired", "Hard Wired Zone"}, {"cbEOL", "2K2 EOL Installed"},
                                 {"cbNC", "Normally Closed"}, {"cbKeySwitch", "Keyswitch Enabled"},
                                 {"cbKeyArms", "Keyswitch Arms"}, {"cbEdge", "Keyswitch is Momentary"},
                                 {"cbZoneHasTamper", "Zone has Tamper"},
                                 {"cbVibration", "Zone is a Vibration Sensor"}}),
                 0, 0, 1, 2);
    addNumber(h, 1, TabZoneHardWired, "edtVibe", "9", QStringLiteral("Vibration Sensitivity"));
    h->setColumnStretch(2, 1);
    h->setRowStretch(2, 1);

    // Voice / PA Message
    QWidget* voice = subTab(PageControl2, "TabZoneVoice", QStringLiteral("Voice / PA Message"));
    auto* v = new QGridLayout(voice);
    addNumber(v, 0, voice, "OnNumb", "99", QStringLiteral("Group Active Message"));
    grpZoneGroupPA = makeCheckGroup(voice, "grpZoneGroupPA", QString(),
                                    {{"ChkUse", "Allow PA"}, {"ChkCan", "PA Preset"}, {"ChkRpt", "PA Repeat"}});
    v->addWidget(grpZoneGroupPA, 1, 0, 1, 2);
    v->setColumnStretch(2, 1);
    v->setRowStretch(2, 1);

    // Dialer Options
    QWidget* dialer = subTab(PageControl2, "TabZoneDialer", QStringLiteral("Dialer Options"));
    auto* d = new QGridLayout(dialer);
    addNumber(d, 0, dialer, "Alm", "9", QStringLiteral("Alarm Scene"));
    QGroupBox* cid = makeGroup(dialer, "grpCidCodes", QStringLiteral("CID Codes"));
    auto* c = new QGridLayout(cid);
    addNumber(c, 0, cid, "ACode", "999", QStringLiteral("Alarm"));
    addNumber(c, 1, cid, "TCode", "999", QStringLiteral("Tamper"));
    d->addWidget(cid, 1, 0, 1, 2);
    // Report From Area lists its four items in the same order as kReportAreas.
    GrpRpt = new RadioGroup(QStringLiteral("Report From Area"),
                            {QStringLiteral("Area A"), QStringLiteral("Area B"), QStringLiteral("Area C"),
                             QStringLiteral("Area D")},
                            dialer);
    GrpRpt->setObjectName(QStringLiteral("GrpRpt"));
    d->addWidget(GrpRpt, 0, 2, 2, 1);
    d->setColumnStretch(3, 1);
    d->setRowStretch(2, 1);

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentZoneGroup, 0, 0);
    grid->addWidget(makeLabel(sheet, "lblGrpDetail", QStringLiteral("Description")), 0, 1);
    grid->addWidget(GrpDetail, 0, 2);
    grid->addWidget(PageControl2, 1, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);

    // The binding sets are created last, once every widget named in the tables exists under sheet.
    optionsC1A_ = std::make_unique<BindingSet>(sheet, kOptionsC1A);
    optionsC1BC_ = std::make_unique<BindingSet>(sheet, kOptionsC1BC);
    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    reportEntryErrorsOf(this, sheet);
}

QLabel* ZoneGroupsPage::RecordPanel() const { return pnlCurrentZoneGroup; }
QWidget* ZoneGroupsPage::DescriptionEdit() const { return GrpDetail; }

void ZoneGroupsPage::ApplyLayout(bool extended)
{
    // The extended layout shows the VQ64X Hard Wired tab and hides the PA boxes on the voice tab.
    // The other layout does the reverse. The bindings behind both stay in place.
    PageControl2->setTabVisible(PageControl2->indexOf(TabZoneHardWired), extended);
    grpZoneGroupPA->setVisible(!extended);
}

void ZoneGroupsPage::Show()
{
    const int i = index();
    const bool v1A = version1A();
    pnlCurrentZoneGroup->setText(QString::number(i + 1));
    // Only one Options C group is visible, but both binding sets are shown below, so the hidden
    // group also reflects the record.
    grpOptionsC->setVisible(v1A);
    grpOptionsC1->setVisible(!v1A);
    optionsC1A_->show(i);
    optionsC1BC_->show(i);
    fields_->show(i);
    markShown();
    const RadioModeList modes = radioModeList(v1A);
    GrpMode->setItems(modes.captions);
    // The stored mode byte is mapped to an item of the version's list. In 1A, for example, a
    // stored 21 selects item 9, "Cougar PIR".
    GrpMode->setItemIndex(choiceIndex(modes.values, ZoneGroups.Current()[std::size_t(i)].u8(R::RadioDeviceMode)));
    // The shown item index is remembered as text so Store can tell whether the user picked a
    // different mode.
    modeShown_ = QString::number(GrpMode->itemIndex());
}

void ZoneGroupsPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    ZoneGroupRecord& rec = ZoneGroups.Current()[std::size_t(i)];
    (version1A() ? optionsC1A_ : optionsC1BC_)->store(i);
    const std::optional<EntryProblem> problem = fields_->store(i);
    const RadioModeList modes = radioModeList(version1A());
    const int item = GrpMode->itemIndex();
    // The mode byte is written only when the item differs from the one Show recorded and lies
    // inside the version's list. For example, moving a 1A record from item 9 to item 11 writes 32
    // and records "11". A Store with no new pick leaves the byte untouched.
    if (QString::number(item) != modeShown_ && item >= 0 && std::size_t(item) < modes.values.size()) {
        rec.setU8(R::RadioDeviceMode, std::uint8_t(modes.values[std::size_t(item)]));
        modeShown_ = QString::number(item);
    }
    reportEntryProblem(problem);
}

void ZoneGroupsPage::RestoreDefaults() { ZoneGroups.RestoreRecord(std::size_t(index())); }

} // namespace editor
