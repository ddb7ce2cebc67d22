/*
 * Builds the keypad page and moves one keypad record at a time between the section's bytes and the
 * page's controls. The description and the 32 flag boxes go through a BindingSet built from a
 * compile-time table. The arm and stay boxes of each area go through LinkedFlags and write this
 * keypad's bit in the area records. Show fills both from the record at the current index, and
 * Store writes back only edited fields, and only when showsCurrentRecord and mayStore(false) both
 * pass.
 */
#include "editor/KeypadsPage.h"

#include "config/model/AreaSection.h"
#include "config/model/KeypadSection.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace editor {

namespace {
constexpr SectionId S = SectionId::Keypads;

// The 32 flag bytes from offset 101, in order.
constexpr const char* kFlagNames[] = {
    "KbdPartnA", "KbdPartnB", "KbdPartnC", "KbdPartnD", "KbdSet", "KbdMon", "KbdCtrl", "KbdExcl",
    "KbdKPan", "KbdDelPan", "Kbd13", "Kbd46", "Kbd79",
    "AlmSet", "AlmMon", "Alm24Hr", "DayMode", "AExit", "SExit", "Entry", "SwtchBeep", "KbdKBeep",
    "KbdZTamp", "KbdSTamp", "ChkIF", "PenPan", "KbdPan", "KKbdFire", "KKbdMedi", "KbdFlt",
    "KbdLeds", "KbdLedsPwr",
};
// Ties the name table to the record layout, so a flag added to one without the other fails the
// build.
static_assert(std::size(kFlagNames) == KeypadRecord::FlagCount);

// Row 0 is the description. Flag k goes to row k + 1 at byte Flags + k, as a whole-byte check.
constexpr auto makeFields()
{
    std::array<FieldBinding, 1 + KeypadRecord::FlagCount> rows{};
    // 100 is the description's size in bytes; show also sets it as the line edit's maximum length.
    rows[0] = textField("KbdDesc", S, KeypadRecord::Name, 100);
    for (std::size_t k = 0; k < KeypadRecord::FlagCount; ++k)
        rows[k + 1] = checkField(kFlagNames[k], S, std::uint16_t(KeypadRecord::Flags + k));
    return rows;
}
// Built at compile time, with static storage. BindingSet keeps pointers into it, which this
// lifetime allows.
constexpr auto kFields = makeFields();
} // namespace

KeypadsPage::KeypadsPage(QWidget* sheet, const PageContext& context, int* keypadIndex)
    : QObject(sheet)
    , ConfigPage(context, keypadIndex)
{
    // The initial "1" stays only until Show writes the real 1-based keypad number.
    pnlCurrentKeypad = new editor::RecordPanel("pnlCurrentKeypad", QStringLiteral("1"), sheet);
    KbdDesc = makeEdit(sheet, "KbdDesc", 320);
    PageControl7 = makeNotebook(sheet, "PageControl7");

    QWidget* basic = subTab(PageControl7, "TabKeypadBasic", QStringLiteral("Basic Information"));
    auto* b = new QGridLayout(basic);
    b->addWidget(makeCheckGroup(basic, "grpKeysEnabled", QStringLiteral("Keys Enabled"),
                                {{"KbdPartnA", "In Area A"}, {"KbdPartnB", "In Area B"}, {"KbdPartnC", "In Area C"},
                                 {"KbdPartnD", "In Area D"}, {"KbdSet", "Arm"}, {"KbdMon", "Mon/Stay"},
                                 {"KbdCtrl", "Control"}, {"KbdExcl", "Bypass"}, {"KbdKPan", "Panic"},
                                 {"KbdDelPan", "Delayed Panic"}, {"Kbd13", "1 - 3 Combo"}, {"Kbd46", "4 - 6 Combo"},
                                 {"Kbd79", "7 - 9 Combo"}}),
                 0, 0, 2, 1);
    b->addWidget(makeCheck(basic, "KbdLeds", QStringLiteral("LED's off when Passive")), 0, 1);
    b->addWidget(makeCheck(basic, "KbdLedsPwr", QStringLiteral("LED's off when Power Fails")), 1, 1);
    b->setRowStretch(2, 1);
    b->setColumnStretch(2, 1);

    QWidget* beeps = subTab(PageControl7, "TabKeypadBeeps", QStringLiteral("Beeps to Keypad"));
    auto* be = new QGridLayout(beeps);
    be->addWidget(makeCheckGroup(beeps, "grpAudibleBeeps", QStringLiteral("Audible Beeps"),
                                 {{"AlmSet", "Alarm when Set"}, {"AlmMon", "Alarm in Stay"},
                                  {"Alm24Hr", "24 Hour Alarm"}, {"DayMode", "Day Mode"},
                                  {"AExit", "Arm Exit Delay"}, {"SExit", "Stay Exit Delay"}, {"Entry", "Entry Delay"},
                                  {"SwtchBeep", "Zone Fault"}, {"KbdKBeep", "Keypad Tamper"},
                                  {"KbdZTamp", "Zone Tamper"}, {"KbdSTamp", "System Tamper"},
                                  {"ChkIF", "Radio Interference"}, {"PenPan", "Pendant Panic"}, {"KbdPan", "Panic"},
                                  {"KKbdFire", "Fire"}, {"KKbdMedi", "Medical"}, {"KbdFlt", "Phone Line Faults"}}),
                  0, 0);
    be->setColumnStretch(1, 1);

    // Area Details: this keypad's bit of offsets 238 and 239 of each area
    QWidget* areas = subTab(PageControl7, "TabKeypadAreas", QStringLiteral("Area Details"));
    auto* a = new QVBoxLayout(areas);
    // The headings and each area's boxes share two equal columns of the same
    // width, so every box stands under its own heading.
    auto twoColumns = [](QGridLayout* g) {
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        return g;
    };
    auto* headings = new QWidget(areas);
    headings->setObjectName(QStringLiteral("pnlKeypadAreaHeadings"));
    QGridLayout* hg = twoColumns(new QGridLayout(headings));
    hg->addWidget(makeLabel(headings, "lblArmKeyColumn", QStringLiteral("Arm key active during exit delay")), 0, 0,
                  Qt::AlignHCenter);
    hg->addWidget(makeLabel(headings, "lblStayKeyColumn", QStringLiteral("Stay key active throughout stay mode")), 0,
                  1, Qt::AlignHCenter);
    a->addWidget(headings);
    // Four areas, A to D. Each gets a group with an arm box and a stay box named by the area's
    // letter, for example ChkArmB and ChkStyB for area B.
    for (int area = 0; area < 4; ++area) {
        const char letter = char('A' + area);
        QGroupBox* g = makeGroup(areas, (QByteArray("grpKeypadArea") + letter).constData(),
                                 QStringLiteral("Area %1").arg(QChar(letter)));
        QGridLayout* h = twoColumns(new QGridLayout(g));
        // The area groups copy the headings' margins; with the equal column stretch, this lines
        // each box up under its heading.
        h->setContentsMargins(hg->contentsMargins());
        QCheckBox* arm = makeCheck(g, (QByteArray("ChkArm") + letter).constData(), QString());
        QCheckBox* stay = makeCheck(g, (QByteArray("ChkSty") + letter).constData(), QString());
        h->addWidget(arm, 0, 0, Qt::AlignHCenter);
        h->addWidget(stay, 0, 1, Qt::AlignHCenter);
        a->addWidget(g);
        // The locator looks the area record up on every call, so a missing area record gives null
        // and that flag is skipped.
        auto byteOf = [area](std::size_t offset) {
            return [area, offset]() -> std::uint8_t* {
                std::uint8_t* rec = recordBytes(SectionId::Areas, area);
                return rec ? rec + offset : nullptr;
            };
        };
        // The bit is the keypad index read when used, so keypad 3 (index 2) edits bit 2 of each
        // area's key bytes.
        links_.addBit(arm, byteOf(AreaRecord::ArmKeyKeypads), [this] { return index(); });
        links_.addBit(stay, byteOf(AreaRecord::StayKeyKeypads), [this] { return index(); });
    }
    a->addStretch(1);

    layoutRecordSheet(sheet, pnlCurrentKeypad, "lblKbdDesc", QStringLiteral("Details"), KbdDesc, PageControl7);

    // Built last, after layoutRecordSheet, so every control named in kFields is already under
    // sheet when the names are looked up.
    fields_ = std::make_unique<BindingSet>(sheet, kFields);
}

QLabel* KeypadsPage::RecordPanel() const { return pnlCurrentKeypad; }
QWidget* KeypadsPage::DescriptionEdit() const { return KbdDesc; }

void KeypadsPage::Show()
{
    const int i = index();
    // Shows the index 1-based: index 0 appears as "1".
    pnlCurrentKeypad->setText(QString::number(i + 1));
    fields_->show(i);
    links_.show();
    markShown();
}

void KeypadsPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    // The links are stored even when a field was refused; the refusal is reported only after both
    // writes.
    const std::optional<EntryProblem> problem = fields_->store(index());
    links_.store();
    reportEntryProblem(problem);
}

void KeypadsPage::RestoreDefaults() { Keypads.RestoreRecord(std::size_t(index())); }

} // namespace editor
