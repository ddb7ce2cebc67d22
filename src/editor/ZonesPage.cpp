/*
 * Builds and runs the Zones tab for one zone record. It binds the description, the zone group and
 * the four 4+2 codes through kFields and keeps the radio code in code_. Show fills both, then
 * shows the radio code box only when radioCodeVisible allows it. That decision reads the stored
 * zone group, and with it that group's HardWired byte, or falls back to a fixed limit on the zone
 * index. Finishing a changed zone-group entry stores the record and shows it again, so the box
 * follows the new group.
 */
#include "editor/ZonesPage.h"

#include "config/model/ZoneGroupSection.h"
#include "config/model/ZoneSection.h"
#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace editor {

namespace {
// 1A panels carry radio data for zones 1 to 60 only.
constexpr int LastRadioZone1A = 59;

// Bound by name to the widgets created below. ZnGrp accepts 0 to 20, and 0 names no group.
constexpr FieldBinding kFields[] = {
    textField("ZoneDetail", SectionId::Zones, ZoneRecord::Name, 100),
    numberField("ZnGrp", SectionId::Zones, ZoneRecord::ZoneGroup, 0, 20),
    numberField("ActS", SectionId::Zones, ZoneRecord::ActivationCode, 0, 255),
    numberField("ActR", SectionId::Zones, ZoneRecord::RestoreCode, 0, 255),
    numberField("ExclS", SectionId::Zones, ZoneRecord::BypassCode, 0, 255),
    numberField("ExclR", SectionId::Zones, ZoneRecord::UnbypassCode, 0, 255),
};
} // namespace

ZonesPage::ZonesPage(QWidget* sheet, const PageContext& context, int* zoneIndex)
    : QObject(sheet)
    , ConfigPage(context, zoneIndex)
    , code_(nullptr, 0x00)
{
    pnlCurrentZone = new editor::RecordPanel("pnlCurrentZone", QStringLiteral("1"), sheet);
    ZoneDetail = makeEdit(sheet, "ZoneDetail", 320);
    ZnGrp = makeMask(sheet, "ZnGrp", "99");
    grp42Zone = makeGroup(sheet, "grp42Zone", QStringLiteral("4+2 Codes"));
    ActS = makeMask(grp42Zone, "ActS", "KK");
    ActR = makeMask(grp42Zone, "ActR", "KK");
    ExclS = makeMask(grp42Zone, "ExclS", "KK");
    ExclR = makeMask(grp42Zone, "ExclR", "KK");
    grpCodeMsg = makeGroup(sheet, "grpCodeMsg", QStringLiteral("Radio Code"));
    edtCodeMsg = makeMask(grpCodeMsg, "edtCodeMsg", "!");
    edtCodeMsg->setMaximumWidth(200);
    // code_ was constructed without an edit box because edtCodeMsg did not exist yet. It is
    // rebuilt now with the same 0x00 argument.
    code_ = RadioCodeField(edtCodeMsg, 0x00);

    auto* g42 = new QGridLayout(grp42Zone);
    const std::pair<MaskEdit*, const char*> codes[] = {
        {ActS, "Activation"}, {ActR, "Restore"}, {ExclS, "Bypass"}, {ExclR, "Un-Bypass"}};
    int row = 0;
    for (const auto& [edit, caption] : codes) {
        // Each 4+2 row gets a label named "lbl" plus the edit's name, for example lblActS, with
        // its caption in column 0 and the edit in column 1.
        g42->addWidget(makeLabel(grp42Zone, QByteArray("lbl" + edit->objectName().toLatin1()).constData(),
                                 QString::fromLatin1(caption)),
                       row, 0);
        g42->addWidget(edit, row++, 1);
    }
    (new QHBoxLayout(grpCodeMsg))->addWidget(edtCodeMsg);

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentZone, 0, 0);
    grid->addWidget(makeLabel(sheet, "lblZoneDetail", QStringLiteral("Description")), 0, 1);
    grid->addWidget(ZoneDetail, 0, 2, 1, 2);
    grid->addWidget(makeLabel(sheet, "lblZnGrp", QStringLiteral("Zone Group")), 1, 1);
    grid->addWidget(ZnGrp, 1, 2);
    grid->addWidget(grp42Zone, 2, 1, 1, 2);
    grid->addWidget(grpCodeMsg, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);

    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    reportEntryErrorsOf(this, sheet);

    // editingFinished also fires when focus leaves without a change, so ZnGrpExit checks
    // isModified first.
    connect(ZnGrp, &QLineEdit::editingFinished, this, &ZonesPage::ZnGrpExit);
    connect(edtCodeMsg, &QLineEdit::returnPressed, this, [this] { ctx_.startFromCodeBox(); });
}

QLabel* ZonesPage::RecordPanel() const { return pnlCurrentZone; }
QWidget* ZonesPage::DescriptionEdit() const { return ZoneDetail; }

bool ZonesPage::radioCodeVisible(int zoneIndex) const
{
    // The group-based rule applies under the extended layout or with the translation-menu right.
    // Otherwise, only the zone index decides.
    if (ctx_.extendedLayout() || ctx_.hasRight(operators::AllowTranslationMenu)) {
        // A zone-group number of 0 or beyond the panel's groups names no
        // group: such a zone is not hard-wired.
        const int group = Zones.Current()[std::size_t(zoneIndex)].u8(ZoneRecord::ZoneGroup);
        // For example, with 20 zone groups a stored group of 3 reads ZoneGroups[2]. The box is
        // hidden only if that group's HardWired byte is nonzero; groups 0 and 21 leave it shown.
        if (group < 1 || group > ctx_.zoneGroupCount())
            return true;
        return ZoneGroups.Current()[std::size_t(group - 1)].u8(ZoneGroupRecord::HardWired) == 0;
    }
    // Indexes 0 to 59, that is, zones 1 to 60.
    return zoneIndex <= LastRadioZone1A;
}

void ZonesPage::Show()
{
    const int i = index();
    pnlCurrentZone->setText(QString::number(i + 1));
    fields_->show(i);
    markShown();
    code_.show(Zones.Current()[std::size_t(i)].bytes, ZoneRecord::RadioCode, ctx_.messageText(msgtext::Vacant));
    // The choice reads the stored zone group, not the ZnGrp box, so an edit to ZnGrp shows its
    // effect only after Store.
    grpCodeMsg->setVisible(radioCodeVisible(i));
}

void ZonesPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    const std::optional<EntryProblem> problem = fields_->store(i);
    // A rejected radio code is reported at once. The binding problem is reported after it.
    if (!code_.store(Zones.Current()[std::size_t(i)].bytes, ZoneRecord::RadioCode))
        reportBadCode();
    reportEntryProblem(problem);
}

void ZonesPage::RestoreDefaults() { Zones.RestoreRecord(std::size_t(index())); }

void ZonesPage::ZnGrpExit()
{
    // Only a changed entry is stored. It is then shown again so grpCodeMsg's visibility follows
    // the new group.
    if (!ZnGrp->isModified())
        return;
    Store();
    Show();
}

} // namespace editor
