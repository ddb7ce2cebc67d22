/*
 * Builds the miscellaneous options page: one record at index 0 spread over several sub-tabs, plus
 * a free-text notes memo. Its fields come from four binding tables: common rows, two alternative
 * 16-box panels over the same bytes, and the expander rows. Show binds the panel that matches the
 * current layout, and shows the expander rows only in the extended layout; Store writes back
 * exactly what Show bound. Operator edits in the daylight-saving and system-option groups set a
 * global flag, and when the focus leaves those groups a warning may follow, depending on the panel
 * data version.
 */
#include "editor/MiscPage.h"

#include "config/model/MiscSection.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "operators/Rights.h"
#include "platform/CodePage.h"
#include "platform/MessageCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <array>

// Set by operator edits in the daylight-saving and system-option groups and cleared by
// GroupBox58Exit. It is declared at file scope, so every MiscPage shares it.
unsigned char DstEdited = 0;

namespace editor {

namespace {
// Message code passed to the context's messageText for the warning text.
constexpr int MsgSyncClockForDls = 289;
using R = MiscRecord;
constexpr SectionId S = SectionId::Misc;

struct Named {
    const char* name;
    const char* caption;
};
// The 1A panel. Like kPanel64X, it binds the sixteen bytes from SystemOptions, so the page binds
// only the panel it shows.
constexpr Named kPanelX[] = {
    {"cbMisc00", "Ignore Mains Fail"}, {"cbMisc01", "Ignore Zone Tampers during exit delay"},
    {"cbMisc02", "Installer code direct access"}, {"cbMisc03", "Installer Lockout"},
    {"cbMisc04", "System Tamper uses EOL"}, {"cbMisc05", "Zones 61-64 use 2K2 EOL"},
    {"cbMisc06", "Keyswitch 1 Momentary"}, {"cbMisc07", "Keyswitch 2 Momentary"},
    {"cbMisc10", "Zone Doubling on input 61 (Zone 63 enabled)"},
    {"cbMisc11", "Zone Doubling on input 62 (Zone 64 enabled)"}, {"cbMisc12", "RSSI Scale ON-Freewave OFF-QVK"},
    {"cbMisc13", "Output data to Keypad buss"}, {"cbMisc14", "Output 1 is Siren mode"},
    {"cbMisc15", "Inhibit Arming if Supervise Fail Active"}, {"cbMisc16", "Test for RF Interference"},
    {"cbMisc17", "Installer must reset a System Tamper Alarm"}};
constexpr Named kPanel64X[] = {
    {"cbMiscX00", "Ignore Mains Fail"}, {"cbMiscX01", "Ignore Zone Tampers during exit delay"},
    {"cbMiscX02", "Installer code direct access"}, {"cbMiscX03", "Installer lockout"},
    {"cbMiscX04", "System Tamper EOL"}, {"cbMiscX05", "Ignore Expander Tamper Alarm"},
    {"cbMiscX06", "Ignore Expander AC Fail"}, {"cbMiscX07", "Ignore Expander Comms Fail"},
    {"cbMiscX10", "Ombrel Timer in minutes"}, {"cbMiscX11", "Keypad Alarm tone linked to  O/P1 Reset time"},
    {"cbMiscX12", "Memory Access requires code"}, {"cbMiscX13", "Output Data to Keypad Buss"},
    {"cbMiscX14", "Output is a Siren Output"}, {"cbMiscX15", "Inhibit Arming on Radio Activity Failure Alarm"},
    {"cbMiscX16", "Test for RF Interference"}, {"cbMiscX17", "Installer must reset a System Tamper Alarm"}};
constexpr Named kExpander[] = {
    {"edtVQ64XACLO", "AC Fail"}, {"edtVQ64XACOK", "AC Restore"}, {"edtVQ64XBatLow", "Low Battery"},
    {"edtVQ64XBatOK", "Low Battery Restore"}, {"edtVQ64XFail", "Module Fail"}, {"edtVQ64XRestore", "Module Restore"},
    {"edtVQ64XTSet", "Tamper"}, {"edtVQ64XTRest", "Tamper Restore"}};
constexpr const char* kSystemOptions3[] = {"cbMisc30", "cbMisc31", "cbMisc32", "cbMisc33",
                                           "cbMisc34", "cbMisc35", "cbMisc36", "cbMisc37"};
constexpr const char* kSystemOptions[] = {"cbSystemOptions0", "cbSystemOptions1", "cbSystemOptions2",
                                          "cbSystemOptions3", "cbSystemOptions4", "cbSystemOptions5",
                                          "cbSystemOptions6", "cbSystemOptions7"};
// The nine message rows: number field, then the three flag boxes carry the row's number 1 to 9.
constexpr Named kMessageRows[] = {{"PenPanNumb", "Pendant Panic"}, {"PanNumb", "Panic"},     {"FireNumb", "Fire"},
                                  {"MediNumb", "Medical"},         {"BattNumb", "Low Battery"}, {"MainsNumb", "Mains Fail"},
                                  {"RBattNumb", "Radio Battery Low"}, {"SuperNumb", "Radio Supervise Fail"},
                                  {"TampNumb", "Tamper"}};
constexpr const char* kUse[] = {"cbChkUse1", "cbChkUse2", "cbChkUse3", "cbChkUse4", "cbChkUse5",
                                "cbChkUse6", "cbChkUse7", "cbChkUse8", "cbChkUse9"};
constexpr const char* kCan[] = {"cbChkCan1", "cbChkCan2", "cbChkCan3", "cbChkCan4", "cbChkCan5",
                                "cbChkCan6", "cbChkCan7", "cbChkCan8", "cbChkCan9"};
constexpr const char* kRpt[] = {"cbChkRpt1", "cbChkRpt2", "cbChkRpt3", "cbChkRpt4", "cbChkRpt5",
                                "cbChkRpt6", "cbChkRpt7", "cbChkRpt8", "cbChkRpt9"};

// Row k is a whole-byte check at first + k, so box k owns exactly one byte.
template <std::size_t N> constexpr auto boxRows(const Named (&boxes)[N], std::uint16_t first)
{
    std::array<FieldBinding, N> rows{};
    for (std::size_t k = 0; k < N; ++k)
        rows[k] = checkField(boxes[k].name, S, std::uint16_t(first + k));
    return rows;
}
constexpr auto kPanel1A = boxRows(kPanelX, R::SystemOptions);
constexpr auto kPanel1BC = boxRows(kPanel64X, R::SystemOptions);

// Eight expander codes at consecutive bytes, each 0 to 255, and then the heartbeat at its own
// offset with a floor of 16.
constexpr auto expanderRows()
{
    std::array<FieldBinding, 9> rows{};
    for (std::size_t k = 0; k < 8; ++k)
        rows[k] = numberField(kExpander[k].name, S, std::uint16_t(R::ExpanderCodes + k), 0, 255);
    rows[8] = numberField("HeartBeat", S, R::Heartbeat, 16, 255);
    return rows;
}
constexpr auto kExpanderRows = expanderRows();

// Fills a fixed-size array and returns it with the count used, so only the filled rows are bound.
// There are 29 rows before the message rows, four per message row, and 10 button rows after them.
constexpr auto commonRows()
{
    std::array<FieldBinding, 80> rows{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < 8; ++k)
        rows[n++] = checkField(kSystemOptions3[k], S, std::uint16_t(R::SystemOptions3 + k));
    rows[n++] = numberField("ZScan", S, R::ZoneScanSensitivity, 0, 31);
    // Stored as a little-endian 16-bit value but accepted only from 0 to 255.
    rows[n++] = number16Field("TwoTrig", S, R::TwoTriggerTime, 0, 255);
    rows[n++] = numberField("edtSwVal", S, R::OmbrelResetTime, 0, 255);
    rows[n++] = numberField("edtSupVal", S, R::SupervisionTime, 0, 255);
    rows[n++] = numberField("edtSupVal2", S, R::SecondSupervisionTime, 0, 255);
    rows[n++] = numberField("edtIFVal", S, R::ReceiverFailResetTime, 0, 255);
    rows[n++] = numberField("Duress", S, R::DuressDigit, 0, 9);
    // The start and end settings use fixed offsets 137 to 142, with ranges 0 to 5, 1 to 12 and 0
    // to 23 for the three fields of each.
    rows[n++] = numberField("edtDLSSunday", S, 137, 0, 5);
    rows[n++] = numberField("edtDLSMonth", S, 138, 1, 12);
    rows[n++] = numberField("edtDLSHour", S, 139, 0, 23);
    rows[n++] = numberField("edtDLESunday", S, 140, 0, 5);
    rows[n++] = numberField("edtDLEMonth", S, 141, 1, 12);
    rows[n++] = numberField("edtDLEHour", S, 142, 0, 23);
    // Byte 143 is split into eight bit boxes: bit b goes to kSystemOptions[b].
    for (int b = 0; b < 8; ++b)
        rows[n++] = bitField(kSystemOptions[b], S, 143, b);
    for (std::size_t k = 0; k < R::MessageRowCount; ++k) {
        // Each message row is four consecutive bytes: the message number, then the Use, Can and
        // Rpt flags.
        const auto at = std::uint16_t(R::MessageRow(k));
        rows[n++] = numberField(kMessageRows[k].name, S, at, 0, 255);
        rows[n++] = checkField(kUse[k], S, std::uint16_t(at + 1));
        rows[n++] = checkField(kCan[k], S, std::uint16_t(at + 2));
        rows[n++] = checkField(kRpt[k], S, std::uint16_t(at + 3));
    }
    constexpr const char* buttons[] = {"ChkAA", "ChkAB", "ChkAC", "ChkAD", "ChkAJuv",
                                       "ChkBA", "ChkBB", "ChkBC", "ChkBD", "ChkBJuv"};
    // The A and B rows alternate in the table, but box k still maps to ButtonAAreas + k or
    // ButtonBAreas + k.
    for (std::size_t k = 0; k < 5; ++k) {
        rows[n++] = checkField(buttons[k], S, std::uint16_t(R::ButtonAAreas + k));
        rows[n++] = checkField(buttons[5 + k], S, std::uint16_t(R::ButtonBAreas + k));
    }
    return std::pair{rows, n};
}
constexpr auto kCommon = commonRows();
// Spans only the filled rows, so the unused tail of the array never reaches a binding set.
constexpr std::span<const FieldBinding> kCommonRows(kCommon.first.data(), kCommon.second);

// Places box k at row k % 8 and column k / 8, so box 9 lands at row 1, column 1.
QWidget* boxPanel(QWidget* parent, const char* name, const Named (&boxes)[16])
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto* g = new QGridLayout(panel);
    for (int k = 0; k < 16; ++k)
        g->addWidget(makeCheck(panel, boxes[k].name, QString::fromLatin1(boxes[k].caption)), k % 8, k / 8);
    return panel;
}

// The pictures allow one or two digits; each field's range is set by its binding row when it is
// shown.
QGroupBox* dlsGroup(QWidget* parent, const char* name, const QString& caption, const char* sunday,
                    const char* month, const char* hour)
{
    QGroupBox* g = makeGroup(parent, name, caption);
    auto* grid = new QGridLayout(g);
    addNumberRow(grid, 0, g, sunday, "9", QStringLiteral("Sunday"));
    addNumberRow(grid, 1, g, month, "99", QStringLiteral("Month"));
    addNumberRow(grid, 2, g, hour, "99", QStringLiteral("Hour"));
    return g;
}

// A voice sheet: a message number per row, and the PA flags of the rows in
// the group `group` (a 1A-only group: the numbers stay when it is hidden).
// The group frames its columns from behind, so that every box stays on the
// row of its number; the group, its headings and boxes go to paWidgets.
QWidget* voiceTab(PageNotebook* nb, const char* name, const QString& caption, const char* group, int first, int last,
                  std::vector<QWidget*>& paWidgets)
{
    QWidget* tab = subTab(nb, name, caption);
    auto* grid = new QGridLayout(tab);
    // One grid row per message, from first to last inclusive.
    const int rows = last - first + 1;
    QGroupBox* g = makeGroup(tab, group, QStringLiteral("PA Messages"));
    // The group spans the title row, the headings row and one row per message, across columns 2 to
    // 4.
    grid->addWidget(g, 0, 2, rows + 2, 3);
    paWidgets.push_back(g);
    // Row 0 leaves room for the group's title.
    grid->setRowMinimumHeight(0, g->fontMetrics().height() + 4);
    const char* headings[] = {"lblAllow", "lblPreset", "lblRepeat"};
    const QString texts[] = {QStringLiteral("Allow PA"), QStringLiteral("PA Preset"), QStringLiteral("PA Repeat")};
    for (int c = 0; c < 3; ++c) {
        // The group name is appended to each heading name, for example lblAllowgrpMiscPA1, so the
        // two voice sheets do not share heading names.
        QLabel* l = makeLabel(tab, (QByteArray(headings[c]) + group).constData(), texts[c]);
        grid->addWidget(l, 1, 2 + c, Qt::AlignHCenter);
        paWidgets.push_back(l);
    }
    for (int k = first; k <= last; ++k) {
        // Message k goes to grid row k − first + 2, below the title and heading rows; on Voice II,
        // message 4 is row 2.
        const int r = k - first + 2;
        addNumberRow(grid, r, tab, kMessageRows[k].name, "99", QString::fromLatin1(kMessageRows[k].caption));
        for (int c = 0; c < 3; ++c) {
            const char* box = c == 0 ? kUse[k] : c == 1 ? kCan[k] : kRpt[k];
            QCheckBox* b = makeCheck(tab, box, QString());
            grid->addWidget(b, r, 2 + c, Qt::AlignHCenter);
            paWidgets.push_back(b);
        }
    }
    // The group's bottom edge below the last row.
    grid->setRowMinimumHeight(rows + 2 - 1 + 1, 8);
    grid->setRowStretch(rows + 3, 1);
    grid->setColumnStretch(5, 1);
    return tab;
}
} // namespace

MiscPage::MiscPage(QWidget* sheet, const PageContext& context)
    : QObject(sheet)
    , ConfigPage(context, nullptr)
{
    PageControl9 = new PageNotebook(sheet);
    PageControl9->setObjectName(QStringLiteral("PageControl9"));
    (new QVBoxLayout(sheet))->addWidget(PageControl9);

    QWidget* basic = subTab(PageControl9, "TabMiscBasic", QStringLiteral("Basic Parameters"));
    auto* b = new QVBoxLayout(basic);
    PanelX = boxPanel(basic, "PanelX", kPanelX);
    Panel64X = boxPanel(basic, "Panel64X", kPanel64X);
    // Finds the box that boxPanel just made, so it depends on cbMiscX04 staying in kPanel64X.
    Panel64X->findChild<QWidget*>(QStringLiteral("cbMiscX04"))->setToolTip(QStringLiteral("Off = Short Circuit Tamper"));
    b->addWidget(PanelX);
    b->addWidget(Panel64X);
    b->addStretch(1);

    QWidget* more = subTab(PageControl9, "TabMiscMore", QStringLiteral("More Options"));
    auto* m = new QGridLayout(more);
    m->addWidget(makeCheckGroup(more, "grpSystemOptions3", QStringLiteral("System Options III"),
                                {{"cbMisc30", "Callback Only"}, {"cbMisc31", "Spare"}, {"cbMisc32", "Spare"},
                                 {"cbMisc33", "Spare"}, {"cbMisc34", "Spare"}, {"cbMisc35", "Spare"},
                                 {"cbMisc36", "Spare"}, {"cbMisc37", "Spare"}}),
                 0, 0, 2, 1);
    m->addWidget(dlsGroup(more, "grpDLSStart", QStringLiteral("Daylight Saving Start"), "edtDLSSunday", "edtDLSMonth",
                          "edtDLSHour"),
                 0, 1);
    m->addWidget(dlsGroup(more, "grpDLSEnd", QStringLiteral("Daylight Saving End"), "edtDLESunday", "edtDLEMonth",
                          "edtDLEHour"),
                 1, 1);
    m->addWidget(makeCheckGroup(more, "grpSystemOptions", QStringLiteral("System Options"),
                                {{"cbSystemOptions0", "Spare"}, {"cbSystemOptions1", "Spare"},
                                 {"cbSystemOptions2", "Spare"}, {"cbSystemOptions3", "Spare"},
                                 {"cbSystemOptions4", "Spare"}, {"cbSystemOptions5", "Spare"},
                                 {"cbSystemOptions6", "Spare"}, {"cbSystemOptions7", "Daylight Savings is Active"}}),
                 0, 2, 2, 1);
    m->setRowStretch(2, 1);
    m->setColumnStretch(3, 1);

    QWidget* times = subTab(PageControl9, "TabMiscTimes", QStringLiteral("Times"));
    auto* t = new QGridLayout(times);
    addNumberRow(t, 0, times, "ZScan", "99", QStringLiteral("Zone Scan Sensitivity"));
    addNumberRow(t, 1, times, "TwoTrig", "999", QStringLiteral("Two Trigger Time"));
    addNumberRow(t, 2, times, "edtSwVal", "999", QStringLiteral("Ombrel Alarm Timer"));
    addNumberRow(t, 3, times, "edtSupVal", "999", QStringLiteral("Supervisory Radio Period 1"));
    addNumberRow(t, 4, times, "edtSupVal2", "999", QStringLiteral("Supervisory Radio Period 2"));
    addNumberRow(t, 5, times, "edtIFVal", "999", QStringLiteral("Receiver Fail Period"));
    addNumberRow(t, 6, times, "Duress", "9", QStringLiteral("Duress Code"));
    t->setRowStretch(7, 1);
    t->setColumnStretch(2, 1);

    QWidget* voice = subTab(PageControl9, "TabMiscVoice", QStringLiteral("Voice / PA Messages"));
    auto* voiceNb = new PageNotebook(voice);
    voiceNb->setObjectName(QStringLiteral("PageControl11"));
    (new QVBoxLayout(voice))->addWidget(voiceNb);
    voiceTab(voiceNb, "TabMiscVoice1", QStringLiteral("Voice I"), "grpMiscPA1", 0, 3, paWidgets_);
    voiceTab(voiceNb, "TabMiscVoice2", QStringLiteral("Voice II"), "grpMiscPA2", 4, 8, paWidgets_);

    QWidget* lcd = subTab(PageControl9, "TabMiscLCD", QStringLiteral("LCD Buttons"));
    auto* l = new QHBoxLayout(lcd);
    l->addWidget(makeCheckGroup(lcd, "grpButtonA", QStringLiteral("Button A"),
                                {{"ChkAA", "Area A"}, {"ChkAB", "Area B"}, {"ChkAC", "Area C"}, {"ChkAD", "Area D"},
                                 {"ChkAJuv", "Enable Disarm Msg"}}));
    l->addWidget(makeCheckGroup(lcd, "grpButtonB", QStringLiteral("Button B"),
                                {{"ChkBA", "Area A"}, {"ChkBB", "Area B"}, {"ChkBC", "Area C"}, {"ChkBD", "Area D"},
                                 {"ChkBJuv", "Enable Disarm Msg"}}));
    l->addStretch(1);

    TabMiscVQ64X = subTab(PageControl9, "TabMiscVQ64X", QStringLiteral("VQ64X"));
    auto* x = new QGridLayout(TabMiscVQ64X);
    QGroupBox* codes = makeGroup(TabMiscVQ64X, "grpVQ64XCodes", QStringLiteral("VQ64X 4 + 2 Codes"));
    auto* cg = new QGridLayout(codes);
    // The codes use the "KK" picture, so they are entered as two hexadecimal digits.
    for (int k = 0; k < 8; ++k)
        addNumberRow(cg, k, codes, kExpander[k].name, "KK", QString::fromLatin1(kExpander[k].caption));
    x->addWidget(codes, 0, 0);
    auto* hb = new QGridLayout;
    addNumberRow(hb, 0, TabMiscVQ64X, "HeartBeat", "999", QStringLiteral("VQ64X HeartBeat"));
    x->addLayout(hb, 0, 1, Qt::AlignTop);
    x->setRowStretch(1, 1);
    x->setColumnStretch(2, 1);

    QWidget* notes = subTab(PageControl9, "TabMiscNotes", QStringLiteral("Notes"));
    Memo = new QPlainTextEdit(notes);
    Memo->setObjectName(QStringLiteral("Memo"));
    (new QVBoxLayout(notes))->addWidget(Memo);

    // Any change the operator makes arms the daylight-saving warning: typing,
    // pasting or a click (textEdited and clicked come from the operator only).
    for (const char* g : {"grpDLSStart", "grpDLSEnd", "grpSystemOptions"}) {
        // The group names come from dlsGroup and makeCheckGroup above; findChild searches only the
        // More Options tab.
        QWidget* group = more->findChild<QWidget*>(QLatin1String(g));
        dstGroups_.push_back(group);
        for (MaskEdit* e : group->findChildren<MaskEdit*>())
            connect(e, &QLineEdit::textEdited, this, [] { DstEdited = 1; });
        for (QCheckBox* c : group->findChildren<QCheckBox*>())
            connect(c, &QCheckBox::clicked, this, [] { DstEdited = 1; });
    }
    // A group counts as left when the old focus was inside it and the new focus is not, or is
    // null. GroupBox58Exit runs once for each group left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        for (QWidget* g : dstGroups_)
            if (from && g->isAncestorOf(from) && !(to && g->isAncestorOf(to)))
                GroupBox58Exit();
    });

    // All four sets are built after every tab exists, since they look up their controls by name
    // under sheet.
    fields_ = std::make_unique<BindingSet>(sheet, kCommonRows);
    panel1A_ = std::make_unique<BindingSet>(sheet, kPanel1A);
    panel1BC_ = std::make_unique<BindingSet>(sheet, kPanel1BC);
    expander_ = std::make_unique<BindingSet>(sheet, kExpanderRows);
    reportEntryErrorsOf(this, sheet);
}

// Only visibility changes. The PA boxes stay bound in fields_, so hidden flags are still shown and
// stored.
void MiscPage::ApplyLayout(bool extended)
{
    // The PA flags are 1A only; 1B/1C still show and store them.
    for (QWidget* w : paWidgets_)
        w->setVisible(!extended);
}

void MiscPage::Entered(bool extended)
{
    // The show step may have shown the VQ64X sheet to a translator; the tab
    // the operator works on is the panel's layout.
    PanelX->setVisible(!extended);
    // Only the panel matching the layout is visible. The VQ64X tab is shown only in the extended
    // layout.
    Panel64X->setVisible(extended);
    PageControl9->setTabVisible(PageControl9->indexOf(TabMiscVQ64X), extended);
}

void MiscPage::Show()
{
    const bool extended = ctx_.extendedLayout();
    // The panel shown is the panel bound: a store writes the boxes the operator saw.
    PanelX->setVisible(!extended);
    Panel64X->setVisible(extended);
    // The VQ64X tab is also shown to operators with the translation right, or under a translation
    // override, even outside the extended layout. The expander rows are still shown only when
    // extended.
    const bool vq64x = extended || ctx_.hasRight(operators::AllowTranslationMenu) || translationOverride();
    PageControl9->setTabVisible(PageControl9->indexOf(TabMiscVQ64X), vq64x);

    fields_->show(0);
    // shownPanel_ and shownExpander_ record what this show bound, so Store writes the same sets
    // even if the layout changes in between.
    shownPanel_ = extended ? panel1BC_.get() : panel1A_.get();
    shownPanel_->show(0);
    shownExpander_ = extended;
    if (extended)
        expander_->show(0);
    // The notes are raw bytes converted through the platform code page. Clearing the modified flag
    // makes Store write them only after an edit.
    const std::string notes = MiscOptions.Notes().Text();
    Memo->setPlainText(platform::bytesToText(QByteArray(notes.data(), qsizetype(notes.size()))));
    Memo->document()->setModified(false);
    markShown();
}

void MiscPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    // Every set is stored even after a refusal. The reported problem is the first one in the order
    // common rows, panel, expander.
    std::optional<EntryProblem> problem = fields_->store(0);
    // Null until the first Show, and then the panel section is skipped.
    if (shownPanel_)
        if (auto p = shownPanel_->store(0); p && !problem)
            problem = p;
    if (shownExpander_)
        if (auto p = expander_->store(0); p && !problem)
            problem = p;
    // The notes are converted back to code-page bytes, and the configuration is marked modified
    // only when the memo changed.
    if (Memo->document()->isModified()) {
        MiscOptions.Notes().SetText(platform::textToBytes(Memo->toPlainText()).toStdString());
        Memo->document()->setModified(false);
        setConfigModified();
    }
    reportEntryProblem(problem);
}

void MiscPage::RestoreDefaults() { MiscOptions.RestoreRecord(); }

void MiscPage::GroupBox58Exit()
{
    // Versions 0x1A and 0x1B show the clock warning when DstEdited is set and then clear it. 0x1C
    // only clears it, and any other version leaves it set.
    const int version = panelDataVersion();
    if (version == 0x1A || version == 0x1B) {
        if (DstEdited)
            ctx_.showMessage(ctx_.messageText(MsgSyncClockForDls), ctx_.messageText(msgbox::Caption::Warning),
                             msgbox::Buttons::Ok | msgbox::Icon::Warning);
        DstEdited = 0;
    } else if (version == 0x1C) {
        DstEdited = 0;
    }
}

} // namespace editor
