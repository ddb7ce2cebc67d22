/*
 * Builds and binds the Dialler tab, which edits the one dialler record at index 0. The constructor
 * builds five sub-tabs in a PageNotebook from the name and caption tables. It then makes two
 * BindingSets over the sheet, the makeFields rows and a separate prefix row, plus a TimeOfDayField
 * for the test time. Show and Store drive all three against record 0, and the prefix set is kept
 * apart so Store can skip it when the text fails dialStringValid. Every mask edit except Prefix
 * reports its entry error when raised, and Prefix gets its own dial-string warning.
 */
#include "editor/DiallerPage.h"

#include "config/model/DiallerSection.h"
#include "editor/DialString.h"
#include "editor/FieldRanges.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"
#include "editor/RadioGroup.h"
#include "platform/MessageCodes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace editor {

namespace {
using R = DiallerRecord;
constexpr SectionId S = SectionId::Dialler;
// Record values for the radio buttons in button order, so button k stores k. ProtGrp uses only the
// first three.
constexpr int kIdentity[] = {0, 1, 2, 3};

// An object name and its caption. The binding rows and the label names are built from these names.
struct Named {
    const char* name;
    const char* caption;
};
// Box b binds to bit b of KeypadListen, so table order is bit order, and the eighth entry is bit
// 7.
constexpr Named kKeypadListen[] = {
    {"KDULsn", "Dialling Unarmed"}, {"KDALsn", "Dialling Armed"}, {"KDSLsn", "Dialling in Stay"},
    {"KCULsn", "During Call Unarmed"}, {"KCALsn", "During Call Armed"}, {"KCSLsn", "During Call in Stay"},
    {"KAnsw", "When Answering Call"}, {"KAlways", "Delay hangup and turn on OP4"}};
// Box b binds to bit b of SpeakerListen, in the same bit order as the keypad table.
constexpr Named kSpeakerListen[] = {
    {"ODULsn", "Dialling Unarmed"}, {"ODALsn", "Dialling Armed"}, {"ODSLsn", "Dialling in Stay"},
    {"OCULsn", "During Call Unarmed"}, {"OCALsn", "During Call Armed"}, {"OCSLsn", "During Call in Stay"},
    {"OAnsw", "When Answering Call"}, {"OAlways", "Hold Line after Voice/Dom Kissoff"}};
// Scene k binds to byte Scenes + k, so this order must follow the record. For example, FireScene
// at position 2 binds to Scenes + 2.
constexpr Named kScenes[] = {
    {"DuressScene", "Duress"}, {"KPanScene", "Keypad Panic"}, {"FireScene", "Keypad Fire"},
    {"MediScene", "Keypad Medical"}, {"BLowScene", "Battery Low"}, {"MainsScene", "Mains Fail"},
    {"LineScene", "Line Restored"}, {"RadBattScene", "Radio Battery Low"}, {"PenBattScene", "Pendant Battery Low"},
    {"KTampScene", "Keypad Tamper"}, {"STampScene", "System Tamper"}, {"ZTampScene", "Zone Tamper"},
    {"PenPanScene", "Pendant Panic"}, {"SuperScene", "Radio Supervise Fail"}, {"OmbrelScene", "Ombrel Fail"},
    {"TestScene", "Test"}, {"VQ64XFailScen", "VQ64X Fail"}, {"VQ64XTampScen", "VQ64X Tamper"},
    {"CallBackScen", "Forced Callback"}};
// Code k binds to byte MiscCodes + k. They are laid out three per row on the 4+2 Codes sub-tab.
constexpr Named kCodes[] = {
    {"TampS", "Tamper"}, {"TampR", "Tamper Restore"}, {"ArmButt", "Arm Button"}, {"DisButt", "Disarm Button"},
    {"MonButt", "Stay Button"}, {"BattS", "Battery Low"}, {"BattR", "Battery OK"}, {"MainsS", "Mains Fail"},
    {"MainsR", "Mains OK"}, {"PanicS", "Panic"}, {"PanicR", "Panic Restore"}, {"FireS", "Fire"},
    {"FireR", "Fire Restore"}, {"MediS", "Medical"}, {"MediR", "Medical Restore"}, {"DurS", "Duress"},
    {"TestS", "Test"}};
// Day d binds to TestDays + d, starting with Sunday.
constexpr Named kTestDays[] = {{"Sun", "Sun"}, {"Mon", "Mon"}, {"Tue", "Tue"}, {"Wed", "Wed"},
                               {"Thu", "Thu"}, {"Fri", "Fri"}, {"Sat", "Sat"}};
// makeFields indexes the record by table position, so these sizes must equal the record's counts.
static_assert(std::size(kScenes) == R::SceneCount && std::size(kCodes) == R::MiscCodeCount);

// Fills a fixed array of 80 at compile time and returns it with the count of rows used. That count
// is 5 + 16 + 1 + 19 + 1 + 5 + 7 + 17 + 2 = 73, so adding more than 7 rows needs a larger array.
constexpr auto makeFields()
{
    std::array<FieldBinding, 80> rows{};
    std::size_t n = 0;
    rows[n++] = choiceField("ModeGrp", S, R::DialMode, kIdentity);
    // Three buttons, so only the values 0 to 2 map.
    rows[n++] = choiceField("ProtGrp", S, R::ModemProtocol, std::span<const int>(kIdentity, 3));
    rows[n++] = checkField("cbFaxDefeat", S, R::FaxDefeat);
    rows[n++] = checkField("cbIgnoreLineFail", S, R::IgnoreLineFail);
    rows[n++] = checkField("cbChk24Hr", S, R::Send24HourToVoice);
    for (int b = 0; b < 8; ++b) {
        rows[n++] = bitField(kKeypadListen[b].name, S, R::KeypadListen, b);
        rows[n++] = bitField(kSpeakerListen[b].name, S, R::SpeakerListen, b);
    }
    rows[n++] = numberField("AutoAns", S, R::AutoAnswerRings, 0, 255);
    for (std::size_t k = 0; k < R::SceneCount; ++k)
        rows[n++] = numberField(kScenes[k].name, S, std::uint16_t(R::Scenes + k), 0, 255);
    rows[n++] = numberField("IfereScene", S, R::InterferenceScene, 0, 255);
    // The DTMF codes are limited to four digits (0 to 9999), while the CID codes take the full
    // 16-bit range.
    rows[n++] = number16Field("OutDTMF", S, R::OutputsDtmfCode, 0, 9999);
    rows[n++] = number16Field("PADTMF", S, R::MicrophoneDtmfCode, 0, 9999);
    rows[n++] = number16Field("PanicCID", S, R::PanicCode, 0, 65535);
    rows[n++] = number16Field("FireCID", S, R::FireCode, 0, 65535);
    rows[n++] = number16Field("MediCID", S, R::MedicalCode, 0, 65535);
    for (std::size_t d = 0; d < 7; ++d)
        rows[n++] = checkField(kTestDays[d].name, S, std::uint16_t(R::TestDays + d));
    for (std::size_t k = 0; k < R::MiscCodeCount; ++k)
        rows[n++] = numberField(kCodes[k].name, S, std::uint16_t(R::MiscCodes + k), 0, 255);
    rows[n++] = number16Field("edtMainsFailDelay", S, R::MainsFailDelay, 0, ranges::DiallerDelayMax);
    rows[n++] = number16Field("edtHoldOff", S, R::HoldOffDelay, 0, ranges::DiallerDelayMax);
    return std::pair{rows, n};
}
constexpr auto kTable = makeFields();
// Only the n filled rows are bound; the rest of the array is left out.
constexpr std::span<const FieldBinding> kFields(kTable.first.data(), kTable.second);
// Bound on its own so Store can skip it while the text is not a valid dial string. The limit of 16
// matches what the panel keeps.
constexpr FieldBinding kPrefix[] = {textField("Prefix", S, R::Prefix, 16)};

// Builds a group of eight check boxes in table order, one per bit.
QGroupBox* bitGroup(QWidget* parent, const char* name, const QString& caption, const Named (&boxes)[8])
{
    QGroupBox* g = makeGroup(parent, name, caption);
    auto* v = new QVBoxLayout(g);
    for (const Named& b : boxes)
        v->addWidget(makeCheck(g, b.name, QString::fromLatin1(b.caption)));
    return g;
}

// Numbered rows in a grid of `columns` caption/field pairs.
void numberGrid(QWidget* parent, QGridLayout* grid, std::span<const Named> rows, const char* picture, int columns)
{
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Placement is row-major. With 3 columns, item 4 goes to row 1, caption in grid column 2
        // and field in column 3, because captions take the even columns.
        const int r = int(k) / columns, c = 2 * (int(k) % columns);
        grid->addWidget(makeLabel(parent, QByteArray("lbl").append(rows[k].name).constData(),
                                  QString::fromLatin1(rows[k].caption)),
                        r, c);
        grid->addWidget(makeMask(parent, rows[k].name, picture), r, c + 1);
    }
}
} // namespace

DiallerPage::DiallerPage(QWidget* sheet, const PageContext& context)
    : QObject(sheet)
    , ConfigPage(context, nullptr)
{
    // The sub-tabs live inside the sheet, so the recursive findChildren at the end of the
    // constructor reaches every sub-tab's mask edits.
    PageControl8 = new PageNotebook(sheet);
    PageControl8->setObjectName(QStringLiteral("PageControl8"));
    (new QVBoxLayout(sheet))->addWidget(PageControl8);

    QWidget* options = subTab(PageControl8, "TabDialerOptions", QStringLiteral("Options"));
    auto* o = new QGridLayout(options);
    // Button order matches kIdentity, so Dialler Disabled stores 0 and Reverse Decadic stores 3.
    ModeGrp = new RadioGroup(QStringLiteral("Dial Mode"),
                             {"Dialler Disabled", "DTMF", "Decadic (Pulse)", "Reverse Decadic"}, options);
    ModeGrp->setObjectName(QStringLiteral("ModeGrp"));
    ProtGrp = new RadioGroup(QStringLiteral("Modem Protocol"), {"Bell 103", "CCITT V21", "Auto Detect"}, options);
    ProtGrp->setObjectName(QStringLiteral("ProtGrp"));
    o->addWidget(ModeGrp, 0, 0);
    o->addWidget(ProtGrp, 1, 0);
    o->addWidget(makeCheckGroup(options, "grpDialerFlags", QString(),
                                {{"cbFaxDefeat", "Fax Defeat"}, {"cbIgnoreLineFail", "Ignore Line Fail"},
                                 {"cbChk24Hr", "Send 24 Hour to Voice or Domestic"}}),
                 2, 0);
    o->setRowStretch(3, 1);

    QWidget* misc = subTab(PageControl8, "TabDialerMisc", QStringLiteral("Misc"));
    auto* m = new QGridLayout(misc);
    m->addWidget(makeLabel(misc, "lblPrefix", QStringLiteral("Prefix")), 0, 0);
    Prefix = makeMask(misc, "Prefix", "!");
    m->addWidget(Prefix, 0, 1);
    auto* help = new QPushButton(QStringLiteral("?"), misc);
    help->setObjectName(QStringLiteral("Button1"));
    help->setMaximumWidth(30);
    m->addWidget(help, 0, 2);
    addNumberRow(m, 1, misc, "AutoAns", "999", QStringLiteral("Auto-Answer Rings"));
    addNumberRow(m, 2, misc, "OutDTMF", "9999", QStringLiteral("Output DTMF Code"));
    QGroupBox* mic = makeGroup(misc, "grpMicrophone", QStringLiteral("Microphone"));
    auto* micGrid = new QGridLayout(mic);
    addNumberRow(micGrid, 0, mic, "PADTMF", "9999", QStringLiteral("Microphone DTMF"));
    m->addWidget(mic, 3, 0, 1, 3);
    QGroupBox* cid = makeGroup(misc, "grpCIDCodes", QStringLiteral("CID Codes"));
    auto* cidGrid = new QGridLayout(cid);
    addNumberRow(cidGrid, 0, cid, "PanicCID", "99999", QStringLiteral("Panic"));
    addNumberRow(cidGrid, 1, cid, "FireCID", "99999", QStringLiteral("Fire"));
    addNumberRow(cidGrid, 2, cid, "MediCID", "99999", QStringLiteral("Medical"));
    m->addWidget(cid, 4, 0, 1, 3);
    QGroupBox* test = makeGroup(misc, "grpTest", QStringLiteral("Test"));
    auto* testRow = new QHBoxLayout(test);
    for (const Named& d : kTestDays)
        testRow->addWidget(makeCheck(test, d.name, QString::fromLatin1(d.caption)));
    testRow->addWidget(makeLabel(test, "lblTimStart", QStringLiteral("Time")));
    // Not in the table, because testTime_ stores it into TestTime. Its range is minutes of the
    // day, 0 to 1439 (23:59).
    MaskEdit* time = makeMask(test, "TimStart", "hh:mm");
    time->setRange(0, 23 * 60 + 59);
    testRow->addWidget(time);
    m->addWidget(test, 5, 0, 1, 4);
    addNumberRow(m, 6, misc, "edtMainsFailDelay", "999", QStringLiteral("Mains Fail Delay"));
    addNumberRow(m, 7, misc, "edtHoldOff", "999", QStringLiteral("Dial Holdoff"));
    m->setRowStretch(8, 1);
    m->setColumnStretch(4, 1);

    QWidget* scenes = subTab(PageControl8, "TabDialerScenes", QStringLiteral("Scenes"));
    auto* sc = new QGridLayout(scenes);
    numberGrid(scenes, sc, kScenes, "999", 2);
    // The 19 scenes in two columns fill rows 0 to 9, so (19 + 1) / 2 = 10 puts the interference
    // row right after them.
    const int last = (int(std::size(kScenes)) + 1) / 2;
    addNumberRow(sc, last, scenes, "IfereScene", "999", QStringLiteral("Radio Interference"));
    sc->setRowStretch(last + 1, 1);
    sc->setColumnStretch(4, 1);

    QWidget* audio = subTab(PageControl8, "TabDialerAudio", QStringLiteral("Audio"));
    auto* au = new QGridLayout(audio);
    au->addWidget(bitGroup(audio, "grpKeypadListen", QStringLiteral("Keypad Listen"), kKeypadListen), 0, 0);
    au->addWidget(bitGroup(audio, "grpSpeakerListen", QStringLiteral("Speaker Listen"), kSpeakerListen), 0, 1);
    au->setRowStretch(1, 1);
    au->setColumnStretch(2, 1);

    QWidget* codes = subTab(PageControl8, "TabDialer42", QStringLiteral("4+2 Codes"));
    auto* co = new QGridLayout(codes);
    numberGrid(codes, co, kCodes, "KK", 3);
    // The 17 codes fill rows 0 to 5, so 17 / 3 + 1 = 6 puts the stretch row below them.
    co->setRowStretch(int(std::size(kCodes)) / 3 + 1, 1);
    co->setColumnStretch(6, 1);

    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    prefix_ = std::make_unique<BindingSet>(sheet, kPrefix);
    testTime_ = std::make_unique<TimeOfDayField>(time, R::TestTime);
    // Does nothing while ShowDialHelp is unset.
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowDialHelp)
            ShowDialHelp();
    });
    // Warns only when the operator changed the text since the last show. The text stays in the
    // field, and Store skips the prefix while it is invalid.
    connect(Prefix, &QLineEdit::editingFinished, this, [this] {
        if (Prefix->isModified() && !dialStringValid(Prefix->text()))
            ctx_.showMessage(dialStringErrorText(), QString(), msgbox::Buttons::Ok | msgbox::Icon::Warning);
    });
    // Each mask edit except Prefix reports its entry error at once through the once-only
    // reportEntryProblem. Prefix uses the dial-string check above instead.
    for (MaskEdit* e : sheet->findChildren<MaskEdit*>())
        if (e != Prefix)
            connect(e, &MaskEdit::entryErrorRaised, this,
                    [this, e](int code) { reportEntryProblem(EntryProblem{e, code}); });
}

// The VQ64X fail and tamper scenes are editable only on the extended layout. A control that is not
// found is skipped.
void DiallerPage::ApplyLayout(bool extended)
{
    for (const char* n : {"VQ64XFailScen", "VQ64XTampScen"})
        if (QWidget* w = fields_->control(n))
            w->setEnabled(extended);
}

void DiallerPage::Show()
{
    // Without a record the controls keep their contents and markShown is skipped, so a page never
    // shown stays unstorable.
    const std::uint8_t* rec = recordBytes(S, 0);
    if (!rec)
        return;
    fields_->show(0);
    prefix_->show(0);
    // Clears the flag so the prefix warning fires only for the operator's own edits.
    Prefix->setModified(false);
    testTime_->show(rec);
    markShown();
}

void DiallerPage::Store()
{
    // index_ is null, so index() is 0 and this check only blocks a store before the first show.
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    std::uint8_t* rec = recordBytes(S, 0);
    if (!rec)
        return;
    // The first refused table entry is the one reported. The time's error is used only when the
    // table had none.
    std::optional<EntryProblem> problem = fields_->store(0);
    // A prefix with other characters (reported when the field was left) is not stored.
    if (dialStringValid(Prefix->text()))
        prefix_->store(0);
    if (const int error = testTime_->store(rec); error && !problem)
        problem = EntryProblem{testTime_->edit(), error};
    reportEntryProblem(problem);
}

// Hands the restore to DiallerOptions; the controls are not reshown here.
void DiallerPage::RestoreDefaults() { DiallerOptions.RestoreRecord(); }

} // namespace editor
