/*
 * Builds the Areas tab, which edits one area record at a time, and binds its controls to that
 * record's bytes. Three mechanisms carry the data. The kFields table binds named edits and check
 * boxes to record offsets. links_ ties each of the 16 items in the eight output check lists to one
 * byte of the record. tzMask_ carries the arm/disarm time-zone mask through the AreaTzMask working
 * copy. Show first copies captions from the first output list and message row to the others, then
 * fills all three from the area index. Store writes all three back and reports any entry problem
 * only after that.
 */
#include "editor/AreasPage.h"

#include "app/TextStateProperties.h"

#include "config/model/AreaSection.h"
#include "editor/FieldRanges.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace {
using R = AreaRecord;
// Every binding below addresses the Areas section. Each record offset is either a named AreaRecord
// constant or a literal byte offset.
constexpr SectionId S = SectionId::Areas;

// The name, times and option flags; the keypad bytes; the messages and the dialler.
constexpr auto kOptionFields = std::to_array<FieldBinding>({
    textField("PartnDetail", S, R::Name, 100),
    number16Field("PartnExit", S, R::ExitDelay, 0, ranges::AreaDelayMax),
    number16Field("StayDel", S, R::StayEntryDelay, 0, ranges::AreaDelayMax),
    number16Field("cbDay_Delay", S, R::ChimeBeepTime, 0, ranges::ChimeTimeMax),
    number16Field("cbDay_Delay_Out", S, R::ChimeOutputTime, 0, ranges::ChimeTimeMax),
    checkField("ReqdArm", S, 244), checkField("ArmB4", S, 242), checkField("MonB4", S, 243),
    checkField("BypB4", S, 245), checkField("ChkSeal", S, 241), checkField("CtrlDis", S, 246),
    checkField("CheckBox4", S, 247), checkField("RptMsgs", S, 248),
    checkField("KeyEnabl", S, 249), checkField("SecKey", S, 250), checkField("KeyArms", S, 251),
    checkField("ChirpSet", S, 252), checkField("ChirpMon", S, 253), checkField("TwoSet", S, 254),
    checkField("TwoUnset", S, 255), checkField("cbLoBatArm", S, 256),
    checkField("SetTZ", S, 257), checkField("UnsetTZ", S, 258), checkField("NoArmEx", S, 259),
    checkField("NoArmEn", S, 260), checkField("NoMonEx", S, 261), checkField("NoMonEn", S, 262),
    checkField("ChkStayDel", S, 263), checkField("ChkStyRep", S, 264),
});
// Each message row pairs a two-digit number with its three PA flags (use, preset, repeat). These
// names must match the Row table the constructor uses to build the row controls.
constexpr auto kMessageFields = std::to_array<FieldBinding>({
    numberField("ArmNumb", S, 279, 0, ranges::MessageNumberMax),
    checkField("ChkUse1", S, 280), checkField("ChkCan1", S, 281), checkField("ChkRpt1", S, 282),
    numberField("DisNumb", S, 284, 0, ranges::MessageNumberMax),
    checkField("ChkUse2", S, 285), checkField("ChkCan2", S, 286), checkField("ChkRpt2", S, 287),
    numberField("MonNumb", S, 289, 0, ranges::MessageNumberMax),
    checkField("ChkUse3", S, 290), checkField("ChkCan3", S, 291), checkField("ChkRpt3", S, 292),
    number16Field("ADTMF", S, R::DtmfCode, 0, 9999),
    number16Field("AAcnt", S, R::AccountCode, 0, 65535),
    numberField("AScene", S, R::DiallerScene, 0, 4),
    numberField("JuvScen", S, R::SpecialScene, 0, 4),
    checkField("ASet", S, 265), checkField("AMoni", S, 266), checkField("AActiSet", S, 267),
    checkField("AMoniSet", S, 268), checkField("AWait", S, 269), checkField("ChkRD", S, 270),
    checkField("CheckBox1", S, 271), checkField("CheckBox2", S, 272),
});
// The KA and KS names must match the boxes that keypadBoxes creates with prefixes 'A' and 'S'.
// byteBits binds each set of eight to the ArmKeyKeypads or StayKeyKeypads byte.
constexpr auto kFields =
    joinTables(kOptionFields, byteBits({"KA1", "KA2", "KA3", "KA4", "KA5", "KA6", "KA7", "KA8"}, S, R::ArmKeyKeypads),
               byteBits({"KS1", "KS2", "KS3", "KS4", "KS5", "KS6", "KS7", "KS8"}, S, R::StayKeyKeypads), kMessageFields);


// Makes a group of eight check boxes captioned 1 to 8, each named "K" plus the prefix plus the
// number. Prefix 'A' gives KA1 to KA8, the names kFields binds.
QGroupBox* keypadBoxes(QWidget* parent, const char* name, const QString& caption, char prefix)
{
    QGroupBox* g = makeGroup(parent, name, caption);
    auto* h = new QHBoxLayout(g);
    for (int n = 1; n <= 8; ++n)
        h->addWidget(makeCheck(g, (QByteArray("K") + prefix + QByteArray::number(n)).constData(),
                               QString::number(n)));
    return g;
}
} // namespace

// Item j of this list is the caption for output link flag j, so the list must keep exactly the 16
// entries the constructor binds. outputsTab only switches item 5 between Day Mode and Chime Mode.
QStringList outputLinkItems(bool outputsTab)
{
    return {"Alarm when Armed", "Alarm in Stay Mode", "Pendant Chirps", "Zones Sealed",
            "Pulse at Arming or Disarming", outputsTab ? "Day Mode" : "Chime Mode", "Spare", "Spare",
            "Any Bypass", "Auto Bypass", "Entry Beeps", "Exit Beeps", "Follow Arm", "Follow Stay Mode",
            "Follow Disarm", "Spare"};
}

AreasPage::AreasPage(QWidget* sheet, const PageContext& context, int* areaIndex)
    : QObject(sheet)
    , ConfigPage(context, areaIndex)
    , tzMask_(AreaTzMask, S, R::TimeZoneMask)
{
    pnlCurrentArea = new editor::RecordPanel("pnlCurrentArea", QStringLiteral("A"), sheet);
    PartnDetail = makeEdit(sheet, "PartnDetail", 320);
    PageControl3 = makeNotebook(sheet, "PageControl3");

    // Basic Information
    QWidget* basic = subTab(PageControl3, "TabAreaBasic", QStringLiteral("Basic Information"));
    auto* b = new QGridLayout(basic);
    b->addWidget(makeCheckGroup(basic, "grpAreaOptions1", QStringLiteral("Misc Options I"),
                                {{"ReqdArm", "Code Required to Arm"}, {"ArmB4", "Arm Key Before Code"},
                                 {"MonB4", "Stay Key Before Code"}, {"BypB4", "Code required to Bypass zones"},
                                 {"ChkSeal", "Arm Only when All Sealed"}, {"CtrlDis", "Control Disables Day zones"},
                                 {"CheckBox4", "Spare"}, {"RptMsgs", "Cannot Arm if Supervised failure"}}),
                 0, 0);
    b->addWidget(makeCheckGroup(basic, "grpAreaOptions2", QStringLiteral("Misc Options II"),
                                {{"KeyEnabl", "Use Near Reporting"}, {"SecKey", "Spare"}, {"KeyArms", "Spare"},
                                 {"ChirpSet", "Pendant Chirps when Arm/Disarm"},
                                 {"ChirpMon", "Pendant Chirps for Stay Mode"},
                                 {"TwoSet", "Two Sec Pulse when Arming"}, {"TwoUnset", "Two Sec Pulse when Disarming"},
                                 {"cbLoBatArm", "Cannot Arm if System Battery is Low"}}),
                 0, 1);
    b->setRowStretch(1, 1);

    // Times and Time Zones
    QWidget* times = subTab(PageControl3, "TabAreaTimes", QStringLiteral("Times and Time Zones"));
    auto* t = new QGridLayout(times);
    auto* tn = new QGridLayout;
    addNumberRow(tn, 0, times, "PartnExit", "999", QStringLiteral("Exit Delay"));
    addNumberRow(tn, 1, times, "StayDel", "999", QStringLiteral("Stay Mode Entry Delay"));
    addNumberRow(tn, 2, times, "cbDay_Delay", "999", QStringLiteral("Chime  Beep"));
    addNumberRow(tn, 3, times, "cbDay_Delay_Out", "999", QStringLiteral("Chime Output"));
    btnTZ = new QPushButton(QStringLiteral("Time Zone to Arm or Disarm"), times);
    btnTZ->setObjectName(QStringLiteral("btnTZ"));
    tn->addWidget(btnTZ, 4, 0, 1, 2);
    t->addLayout(tn, 0, 0);
    t->addWidget(makeCheckGroup(times, "grpDelayOptions", QStringLiteral("Delay Options"),
                                {{"SetTZ", "Arm when T/Z Ends"}, {"UnsetTZ", "Disarm at Start of T/Z"},
                                 {"NoArmEx", "Disable Stay Mode Exit Delay"}, {"NoArmEn", "Disable Arm Mode Exit Delay"},
                                 {"NoMonEx", "Disable Stay Mode Entry Delay"},
                                 {"NoMonEn", "Disable Arm Mode Entry Delay"},
                                 {"ChkStayDel", "Use Special Entry Delay for Stay Mode"},
                                 {"ChkStyRep", "Report Alarms and Bypass in Stay Mode"}}),
                 0, 1);
    t->setRowStretch(1, 1);

    // Outputs: one check list per output
    QWidget* outs = subTab(PageControl3, "TabAreaOutputs", QStringLiteral("Outputs"));
    auto* outNb = new PageNotebook(outs);
    outNb->setObjectName(QStringLiteral("PageControl12"));
    (new QVBoxLayout(outs))->addWidget(outNb);
    // Builds eight inner tabs, Output 1 to Output 8, each holding a 16-item check list named
    // Out1Checks to Out8Checks.
    for (int n = 0; n < 8; ++n) {
        QWidget* tab = subTab(outNb, QByteArray("TabOut").append(QByteArray::number(n + 1)).constData(),
                              QStringLiteral("Output %1").arg(n + 1));
        OutChecks[std::size_t(n)] = makeCheckList(
            tab, QByteArray("Out").append(QByteArray::number(n + 1)).append("Checks").constData(),
            outputLinkItems(false));
        (new QVBoxLayout(tab))->addWidget(OutChecks[std::size_t(n)]);
        for (int j = 0; j < 16; ++j)
            links_.addByte(OutChecks[std::size_t(n)], j, [this, n, j]() -> std::uint8_t* {
                std::uint8_t* rec = recordBytes(S, index());
                return rec ? rec + R::OutputLink(std::size_t(n), std::size_t(j)) : nullptr;
            });
    }

    // Keypads
    QWidget* keys = subTab(PageControl3, "TabAreaKeypads", QStringLiteral("Keypads"));
    auto* k = new QVBoxLayout(keys);
    k->addWidget(keypadBoxes(keys, "grpArmKeyActive", QStringLiteral("Arm key active during exit delay"), 'A'));
    k->addWidget(keypadBoxes(keys, "grpStayKeyActive", QStringLiteral("Stay key active throughout stay mode"), 'S'));
    k->addStretch(1);

    // Voice / PA Messages: the armed row, then the disarmed and stay rows
    QWidget* voice = subTab(PageControl3, "TabAreaVoice", QStringLiteral("Voice / PA Messages"));
    auto* v = new QGridLayout(voice);
    // Holds the control names for each message row so one loop builds all three. Each row's
    // number, group and check names must match kMessageFields.
    struct Row {
        const char *label, *caption, *number, *group, *groupCaption, *use, *can, *rpt;
    };
    const Row rows[] = {
        {"lblArmedMessage", "Armed Message", "ArmNumb", "grpAreaPA1", "Armed", "ChkUse1", "ChkCan1", "ChkRpt1"},
        {"LabMsg2", "Disarmed Message", "DisNumb", "grpAreaPA2", "Disarmed", "ChkUse2", "ChkCan2", "ChkRpt2"},
        {"LabMsg3", "Stay Message", "MonNumb", "grpAreaPA3", "Stay", "ChkUse3", "ChkCan3", "ChkRpt3"},
    };
    std::array<QLabel*, 3> labels{};
    std::array<QGroupBox*, 3> groups{};
    for (int r = 0; r < 3; ++r) {
        const Row& row = rows[r];
        labels[std::size_t(r)] = makeLabel(voice, row.label, QString::fromLatin1(row.caption));
        v->addWidget(labels[std::size_t(r)], r, 0);
        v->addWidget(makeMask(voice, row.number, "99"), r, 1);
        groups[std::size_t(r)] = makeCheckGroup(voice, row.group, QString::fromLatin1(row.groupCaption),
                                                {{row.use, "Allow PA"}, {row.can, "PA Preset"}, {row.rpt, "PA Repeat"}});
        v->addWidget(groups[std::size_t(r)], r, 2);
    }
    v->setRowStretch(3, 1);
    v->setColumnStretch(3, 1);
    // The loop filled local arrays. The members are set from them so that ApplyLayout and Show can
    // reach each row.
    lblArmedMessage = labels[0];
    LabMsg2 = labels[1];
    LabMsg3 = labels[2];
    // Both repeat the armed message's label at run time: the translation is that one's.
    for (QLabel* l : {LabMsg2, LabMsg3})
        l->setProperty(text_state::NotTranslatedProperty, true);
    grpAreaPA1 = groups[0];
    grpAreaPA2 = groups[1];
    grpAreaPA3 = groups[2];

    // Dialer
    QWidget* dialer = subTab(PageControl3, "TabAreaDialer", QStringLiteral("Dialer"));
    auto* d = new QGridLayout(dialer);
    auto* dn = new QGridLayout;
    addNumberRow(dn, 0, dialer, "ADTMF", "9999", QStringLiteral("DTMF Control Code"));
    addNumberRow(dn, 1, dialer, "AAcnt", "KKKK", QStringLiteral("Account Code"));
    addNumberRow(dn, 2, dialer, "AScene", "9", QStringLiteral("Scene"));
    addNumberRow(dn, 3, dialer, "JuvScen", "9", QStringLiteral("Special Scene"));
    d->addLayout(dn, 0, 0);
    d->addWidget(makeCheckGroup(dialer, "grpReportingOptions", QStringLiteral("Reporting Options"),
                                {{"ASet", "Send Arm / Disarm"}, {"AMoni", "Send Stay Mode Arm / Disarm"},
                                 {"AActiSet", "Send Disarm only after Activations"},
                                 {"AMoniSet", "Send Stay Mode  Disarm only after Alarm"},
                                 {"AWait", "Send Arm After Exit Delay"},
                                 {"ChkRD", "Send all Zone Restores at Disarm only"},
                                 {"CheckBox1", "Do Not send Bypass/Restore (2.08+)"}, {"CheckBox2", "Spare"}}),
                 0, 1);
    d->setRowStretch(1, 1);

    layoutRecordSheet(sheet, pnlCurrentArea, "lblPartnDetail", QStringLiteral("Description"), PartnDetail, PageControl3);

    // Built last, after every control named in kFields has been created on the sheet.
    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    connect(btnTZ, &QPushButton::clicked, this, &AreasPage::btnTZClick);
    reportEntryErrorsOf(this, sheet);
}

QLabel* AreasPage::RecordPanel() const { return pnlCurrentArea; }
QWidget* AreasPage::DescriptionEdit() const { return PartnDetail; }

// In the extended layout this hides all three PA flag groups, including the armed row's, and the
// disarmed and stay rows' labels and number edits. lblArmedMessage and ArmNumb stay visible. A
// number control that fields_ cannot find is skipped.
void AreasPage::ApplyLayout(bool extended)
{
    // 1B/1C panels have the armed message only; the hidden rows are still shown and stored.
    for (QGroupBox* g : {grpAreaPA1, grpAreaPA2, grpAreaPA3})
        g->setVisible(!extended);
    for (QLabel* l : {LabMsg2, LabMsg3})
        l->setVisible(!extended);
    for (const char* n : {"DisNumb", "MonNumb"})
        if (QWidget* w = fields_->control(n))
            w->setVisible(!extended);
}

void AreasPage::Show()
{
    // Texts translated on the first list and row appear on all of them.
    for (std::size_t n = 1; n < OutChecks.size(); ++n)
        copyItemTexts(OutChecks[0], OutChecks[n]);
    LabMsg2->setText(lblArmedMessage->text());
    LabMsg3->setText(lblArmedMessage->text());
    // For each of the three PA check names, row 1's caption (for example ChkCan1) is copied onto
    // rows 2 and 3 (ChkCan2, ChkCan3), just as the label texts were copied above.
    for (const char* suffix : {"ChkUse", "ChkCan", "ChkRpt"}) {
        auto* first = static_cast<QCheckBox*>(fields_->control(QByteArray(suffix).append('1').constData()));
        for (char r : {'2', '3'})
            static_cast<QCheckBox*>(fields_->control(QByteArray(suffix).append(r).constData()))->setText(first->text());
    }

    // The panel letter comes from the index: 0 gives A, 2 gives C. The bound fields, the output
    // links and the time-zone mask are then all shown from that same index before markShown runs.
    const int i = index();
    pnlCurrentArea->setText(QString(QChar('A' + i)));
    fields_->show(i);
    links_.show();
    tzMask_.show(i);
    markShown();
}

void AreasPage::Store()
{
    // Nothing is written unless the page shows the current record and storing is permitted.
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    // The field problem is held back while the links and the mask are still stored, so one bad
    // entry does not stop the rest of the area from being written. It is reported last.
    const std::optional<EntryProblem> problem = fields_->store(i);
    links_.store();
    tzMask_.store(i);
    reportEntryProblem(problem);
}

// Restores the area at the current index within the Areas section. ConfigNotebook::Default shows
// the tab again afterwards.
void AreasPage::RestoreDefaults() { Areas.RestoreRecord(std::size_t(index())); }

// The selector edits AreaTzMask in place, titled with the button's caption. Store passes the
// working copy on to the record through tzMask_.
void AreasPage::btnTZClick()
{
    ctx_.EditMask(btnTZ->text(), AreaTzMask);
}

} // namespace editor
