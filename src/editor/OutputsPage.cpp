/*
 * Builds the Outputs tab for one output record and keeps its widgets in step with the Outputs
 * section and, for the area links, with each area's record. The sheet holds a description and a
 * four-tab notebook: timings with time-zone buttons, three check groups, the PA message number and
 * flags, and one link list per area. Show and Store work on the record at index() in a fixed
 * order: the kFields bindings, the area link bytes, and then the two time-zone masks. Store runs
 * only when the page still shows the current record and mayStore allows it. The time-zone buttons
 * open the context's mask editor on those masks.
 */
#include "editor/OutputsPage.h"

#include "config/model/AreaSection.h"
#include "config/model/OutputSection.h"
#include "editor/AreasPage.h"
#include "editor/FieldRanges.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace {
using R = OutputRecord;
constexpr SectionId S = SectionId::Outputs;

// Each time and message field accepts 0 up to its named range limit. The check fields are listed
// in the same order as their boxes on the Output Options, Alarms to Output, Secondary Alarms and
// PA groups.
constexpr FieldBinding kFields[] = {
    textField("OutputDesc", S, R::Name, 100),
    number16Field("Out_Delay", S, R::OnDelay, 0, ranges::OutputTimeMax),
    number16Field("OutPulse", S, R::PulseTime, 0, ranges::OutputPulseMax),
    number16Field("OutReset", S, R::ResetTime, 0, ranges::OutputTimeMax),
    checkField("OutputInvert", S, 107), checkField("OutputFlash", S, 108), checkField("OutputRetrig", S, 109),
    checkField("OutputOneShot", S, 110), checkField("OutputDTMF", S, 111), checkField("OutputKbd", S, 112),
    checkField("OutputDFlash", S, 113), checkField("Hr24Fl", S, 114),
    checkField("OutputKbdPan", S, 115), checkField("KbdFire", S, 116), checkField("KbdMedi", S, 117),
    checkField("OutputDuress", S, 118), checkField("KTamp", S, 119), checkField("OutputPenPan", S, 120),
    checkField("Hour24", S, 121), checkField("Fire24", S, 122),
    checkField("OutputZTamp", S, 123), checkField("OutputPanTamp", S, 124), checkField("OutputMains", S, 125),
    checkField("OutputBatt", S, 126), checkField("OutputLineF", S, 127), checkField("CallFail", S, 128),
    checkField("Blink", S, 129), checkField("ChkAct24", S, 130),
    numberField("PAOnNumb", S, R::OnMessage, 0, ranges::MessageNumberMax),
    checkField("OChkUse1", S, 134), checkField("OChkCan1", S, 135), checkField("OChkRpt1", S, 136),
};
} // namespace

OutputsPage::OutputsPage(QWidget* sheet, const PageContext& context, int* outputIndex)
    : QObject(sheet)
    , ConfigPage(context, outputIndex)
    , allowedTzMask_(OutputAllowedTzMask, S, R::TimeZoneMask)
    , autoTzMask_(OutputAutoTzMask, S, R::AutoTimeZones)
{
    pnlCurrentOutput = new editor::RecordPanel("pnlCurrentOutput", QStringLiteral("1"), sheet);
    OutputDesc = makeEdit(sheet, "OutputDesc", 320);
    PageControl5 = makeNotebook(sheet, "PageControl5");

    QWidget* basic = subTab(PageControl5, "TabOutputBasic", QStringLiteral("Basic Information"));
    auto* b = new QGridLayout(basic);
    addNumberRow(b, 0, basic, "Out_Delay", "999", QStringLiteral("On Delay"));
    addNumberRow(b, 1, basic, "OutPulse", "999", QStringLiteral("Pulse Time"));
    addNumberRow(b, 2, basic, "OutReset", "999", QStringLiteral("Reset Time"));
    OutputTZ1Btn = new QPushButton(QStringLiteral("Time Zones When Allowed"), basic);
    OutputTZ1Btn->setObjectName(QStringLiteral("OutputTZ1Btn"));
    OutputTZ2Btn = new QPushButton(QStringLiteral("Automatic Time Zones"), basic);
    OutputTZ2Btn->setObjectName(QStringLiteral("OutputTZ2Btn"));
    b->addWidget(OutputTZ1Btn, 3, 0, 1, 2);
    b->addWidget(OutputTZ2Btn, 4, 0, 1, 2);
    b->setRowStretch(5, 1);
    b->setColumnStretch(2, 1);

    QWidget* options = subTab(PageControl5, "TabOutputOptions", QStringLiteral("Output Options"));
    auto* o = new QGridLayout(options);
    o->addWidget(makeCheckGroup(options, "grpOutputOptions", QStringLiteral("Output Options"),
                                {{"OutputInvert", "Invert"}, {"OutputFlash", "Flasher"},
                                 {"OutputRetrig", "Single Pulse"}, {"OutputOneShot", "One Shot"},
                                 {"OutputDTMF", "Change via DTMF"}, {"OutputKbd", "Change via Kbd"},
                                 {"OutputDFlash", "Chime zone Uses Pulse Time"},
                                 {"Hr24Fl", "24 Hour Alarm uses Pulse Time"}}),
                 0, 0);
    o->addWidget(makeCheckGroup(options, "grpAlarmsToOutput", QStringLiteral("Alarms to Output"),
                                {{"OutputKbdPan", "Keypad Panic"}, {"KbdFire", "Keypad Fire"},
                                 {"KbdMedi", "Keypad Medical"}, {"OutputDuress", "Duress"},
                                 {"KTamp", "Keypad Tamper"}, {"OutputPenPan", "Pendant Panic"},
                                 {"Hour24", "24 Hour Alarm"}, {"Fire24", "24 Hour Fire Alarm"}}),
                 0, 1);
    o->addWidget(makeCheckGroup(options, "grpSecondaryAlarms", QStringLiteral("Secondary Alarms"),
                                {{"OutputZTamp", "Zone Tampers"}, {"OutputPanTamp", "Panel Tamper"},
                                 {"OutputMains", "Mains Fail"}, {"OutputBatt", "Low Battery"},
                                 {"OutputLineF", "Line Fail"}, {"CallFail", "Call Fail"},
                                 {"Blink", "Blink every 5 Seconds"}, {"ChkAct24", "Intelligent Smoke Reset"}}),
                 0, 2);
    o->setRowStretch(1, 1);

    QWidget* voice = subTab(PageControl5, "TabOutputVoice", QStringLiteral("Voice / PA Messages"));
    auto* v = new QGridLayout(voice);
    // The tooltip defines the OFF message as the ON number plus one, so only the ON number has a
    // field.
    addNumberRow(v, 0, voice, "PAOnNumb", "99", QStringLiteral("On Message"),
                 QStringLiteral("Enter the On Message Number. The OFF message number is defined as ON message PLUS "
                                "1. ie. If On message is 1 then OFF message is 2"));
    grpOutputsPA = makeCheckGroup(voice, "grpOutputsPA", QStringLiteral("On Message"),
                                  {{"OChkUse1", "Allow PA"}, {"OChkCan1", "PA Preset"}, {"OChkRpt1", "PA Repeat"}});
    v->addWidget(grpOutputsPA, 1, 0, 1, 2);
    v->setRowStretch(2, 1);
    v->setColumnStretch(2, 1);

    // Area Details: this output's 16 link flags in each area's record
    QWidget* areas = subTab(PageControl5, "TabOutputAreas", QStringLiteral("Area Details"));
    auto* areaNb = new PageNotebook(areas);
    areaNb->setObjectName(QStringLiteral("PageControl6"));
    (new QVBoxLayout(areas))->addWidget(areaNb);
    // Areas A to D each get a tab built from the letter, giving object names such as TabOutAreaB
    // and OutBChecks.
    for (int a = 0; a < 4; ++a) {
        const char letter = char('A' + a);
        QWidget* tab = subTab(areaNb, (QByteArray("TabOutArea") + letter).constData(),
                              QStringLiteral("Area %1").arg(QChar(letter)));
        QListWidget* list = makeCheckList(tab, (QByteArray("Out") + letter + "Checks").constData(),
                                          outputLinkItems(true));
        AreaChecks[std::size_t(a)] = list;
        (new QVBoxLayout(tab))->addWidget(list);
        // Each of the 16 list items is tied to one byte of area a's record, at the slot
        // AreaRecord::OutputLink gives for this output and item j.
        for (int j = 0; j < 16; ++j)
            links_.addByte(list, j, [this, a, j]() -> std::uint8_t* {
                std::uint8_t* rec = recordBytes(SectionId::Areas, a);
                return rec ? rec + AreaRecord::OutputLink(std::size_t(index()), std::size_t(j)) : nullptr;
            });
    }

    // Places the record panel and the Details label with its edit above the notebook.
    layoutRecordSheet(sheet, pnlCurrentOutput, "lblOutputDesc", QStringLiteral("Details"), OutputDesc, PageControl5);

    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    connect(OutputTZ1Btn, &QPushButton::clicked, this, &OutputsPage::OutputTZ1BtnClick);
    connect(OutputTZ2Btn, &QPushButton::clicked, this, &OutputsPage::OutputTZ2BtnClick);
    reportEntryErrorsOf(this, sheet);
}

QLabel* OutputsPage::RecordPanel() const { return pnlCurrentOutput; }
QWidget* OutputsPage::DescriptionEdit() const { return OutputDesc; }

void OutputsPage::ApplyLayout(bool extended)
{
    // 1A only; 1B/1C still show and store the flags.
    grpOutputsPA->setVisible(!extended);
}

void OutputsPage::Show()
{
    // Lists B to D take their item labels from list A on every show, so all four areas show the
    // same labels.
    for (std::size_t a = 1; a < AreaChecks.size(); ++a)
        copyItemTexts(AreaChecks[0], AreaChecks[a]);
    const int i = index();
    pnlCurrentOutput->setText(QString::number(i + 1));
    fields_->show(i);
    // links_ reaches its bytes through the per-item lambdas, which is why it takes no index.
    links_.show();
    allowedTzMask_.show(i);
    autoTzMask_.show(i);
    markShown();
}

void OutputsPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    // The kFields problem is held and reported last, so the links and both masks are still written
    // when a field entry is rejected.
    const std::optional<EntryProblem> problem = fields_->store(i);
    links_.store();
    allowedTzMask_.store(i);
    autoTzMask_.store(i);
    reportEntryProblem(problem);
}

// Resets only the output record at the current index; the link bytes live in the area records and
// are not touched here.
void OutputsPage::RestoreDefaults() { Outputs.RestoreRecord(std::size_t(index())); }

void OutputsPage::OutputTZ1BtnClick()
{
    // The button caption titles the editor, which works on the allowed-times mask that Show and
    // Store move at index().
    ctx_.EditMask(OutputTZ1Btn->text(), OutputAllowedTzMask);
}

void OutputsPage::OutputTZ2BtnClick()
{
    // Same as the first button, but for the automatic time-zone mask.
    ctx_.EditMask(OutputTZ2Btn->text(), OutputAutoTzMask);
}

} // namespace editor
