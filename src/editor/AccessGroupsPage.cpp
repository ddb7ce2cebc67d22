/*
 * Builds the access group editor page: a record header, a description edit and a four-tab notebook
 * of check boxes, a pendant-mode radio group and an output grid. kFields pairs the object names
 * given to these controls with fields of the AccessGroups section. The BindingSet made from it
 * last in the constructor fills the controls for a record in Show and writes them back in Store.
 * The time-zone mask is handled apart through tzMask_, alongside the bound fields, and is edited
 * through ctx_.EditMask from the expansion button.
 */
#include "editor/AccessGroupsPage.h"

#include "config/model/AccessGroupSection.h"
#include "editor/PageLayout.h"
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
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace {
using R = AccessGroupRecord;
constexpr SectionId S = SectionId::AccessGroups;
// Four values for rgMode's four choices: None, Crow, Ness and Visonic.
constexpr int kPendantTypes[] = {0, 1, 21, 31};

// The name and the flags; the two output bytes.
constexpr auto kFlagFields = std::to_array<FieldBinding>({
    textField("AcxDesc", S, R::Name, 100),
    checkField("InA", S, R::Areas + 0),
    checkField("InB", S, R::Areas + 1),
    checkField("InC", S, R::Areas + 2),
    checkField("InD", S, R::Areas + 3),
    checkField("Set", S, R::CanArm),
    checkField("Unset", S, R::CanDisarm),
    checkField("MonOn", S, R::CanArmStay),
    checkField("MonOff", S, R::CanDisarmStay),
    checkField("UserNums", S, R::ChangePhoneNumbers),
    checkField("UserRTC", S, R::ChangeClock),
    checkField("UserPrint", S, R::PrintEvents),
    checkField("UserAnswer", S, R::AnswerPhone),
    checkField("ChangeOwn", S, R::ChangeOwnCode),
    checkField("ChangeOthers", S, R::ChangeOtherCodes),
    checkField("UserPgm", S, R::InstallerMode),
    checkField("ChkJuv", S, R::ChildUnsetWarning),
    checkField("cbPenOpt0", S, R::PendantOptions + 0),
    checkField("cbPenOpt1", S, R::PendantOptions + 1),
    checkField("cbPenOpt2", S, R::PendantOptions + 2),
    checkField("cbPenOpt3", S, R::PendantOptions + 3),
    checkField("cbPenOpt4", S, R::PendantOptions + 4),
    checkField("cbPenOpt5", S, R::PendantOptions + 5),
    checkField("cbPenOpt6", S, R::PendantOptions + 6),
    checkField("cbPenOpt7", S, R::PendantOptions + 7),
    choiceField("rgMode", S, R::PendantType, kPendantTypes),
});
// Joins the flag table with eight check boxes for each output byte: On1 to On8 go to OutputsOn and
// Off1 to Off8 go to OutputsOff.
constexpr auto kFields =
    joinTables(kFlagFields, byteBits({"On1", "On2", "On3", "On4", "On5", "On6", "On7", "On8"}, S, R::OutputsOn),
               byteBits({"Off1", "Off2", "Off3", "Off4", "Off5", "Off6", "Off7", "Off8"}, S, R::OutputsOff));
} // namespace

// tzMask_ ties AccessGroupTzMask to the TimeZoneMask field of this section. Show and Store call it
// after the bound fields.
AccessGroupsPage::AccessGroupsPage(QWidget* sheet, const PageContext& context, int* accessGroupIndex)
    : QObject(sheet)
    , ConfigPage(context, accessGroupIndex)
    , tzMask_(AccessGroupTzMask, S, R::TimeZoneMask)
{
    // Starts at "1"; Show replaces the text with the shown record's number.
    pnlCurrentAccessGroup = new editor::RecordPanel("pnlCurrentAccessGroup", QStringLiteral("1"), sheet);
    AcxDesc = makeEdit(sheet, "AcxDesc", 320);
    PageControl1 = makeNotebook(sheet, "PageControl1");

    // Access
    auto* access = new QWidget;
    access->setObjectName(QStringLiteral("TabAcxAccess"));
    auto* a = new QHBoxLayout(access);
    // The object names given here are the ones kFields lists, so these boxes are the ones its
    // bindings refer to.
    a->addWidget(makeCheckGroup(access, "grpAcxArm", QStringLiteral("Arm/Disarm Options"),
                                {{"InA", "Area A"}, {"InB", "Area B"}, {"InC", "Area C"}, {"InD", "Area D"},
                                 {"Set", "Code can arm"}, {"Unset", "Code can disarm"},
                                 {"MonOn", "Code can arm stay mode"}, {"MonOff", "Code can disarm stay mode"}}));
    // Its text is also passed to EditMask when clicked, so changing the label changes what
    // EditMask receives.
    btnTimeZoneExpansion = new QPushButton(QStringLiteral("Time Zone Expansion"), access);
    btnTimeZoneExpansion->setObjectName(QStringLiteral("btnTimeZoneExpansion"));
    a->addWidget(btnTimeZoneExpansion, 0, Qt::AlignTop);
    a->addStretch();
    PageControl1->addTab(access, QStringLiteral("Access"));

    // User Options
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("TabAcxUserOptions"));
    auto* o = new QHBoxLayout(options);
    o->addWidget(makeCheckGroup(options, "grpAcxMisc", QStringLiteral("Miscellaneous Options"),
                                {{"UserNums", "Change Phone Numbers"}, {"UserRTC", "Change the Clock"},
                                 {"UserPrint", "Print the Event Buffer"}, {"UserAnswer", "Can Answer Phone"},
                                 {"ChangeOwn", "Can Change Own Code"}, {"ChangeOthers", "Can Change Other Codes"},
                                 {"UserPgm", "Enter Installer Mode"}, {"ChkJuv", "Child Unset Warning"}}));
    o->addStretch();
    PageControl1->addTab(options, QStringLiteral("User Options"));

    // Pendants
    auto* pendants = new QWidget;
    pendants->setObjectName(QStringLiteral("TabAcxPendants"));
    auto* p = new QHBoxLayout(pendants);
    p->addWidget(makeCheckGroup(pendants, "grpPenOpt", QStringLiteral("Pendant Options"),
                                {{"cbPenOpt0", "Disabled when in alarm"}, {"cbPenOpt1", "Immediate Panic"},
                                 {"cbPenOpt2", "Delayed Panic"}, {"cbPenOpt3", "Spare"}, {"cbPenOpt4", "Spare"},
                                 {"cbPenOpt5", "Spare"}, {"cbPenOpt6", "Spare"}, {"cbPenOpt7", "Spare"}}));
    // The choices' order must match kPendantTypes, which lists the values in the same order.
    rgMode = new RadioGroup(QStringLiteral("Mode"),
                            {QStringLiteral("None"), QStringLiteral("Crow"), QStringLiteral("Ness"),
                             QStringLiteral("Visonic")},
                            pendants);
    rgMode->setObjectName(QStringLiteral("rgMode"));
    p->addWidget(rgMode, 0, Qt::AlignTop);
    p->addStretch();
    PageControl1->addTab(pendants, QStringLiteral("Pendants"));

    // Outputs
    auto* outputs = new QWidget;
    outputs->setObjectName(QStringLiteral("TabAcxOutputs"));
    auto* og = new QGridLayout(outputs);
    og->addWidget(makeLabel(outputs, "lblOutputsOn", QStringLiteral("Outputs On")), 1, 0);
    og->addWidget(makeLabel(outputs, "lblOutputsOff", QStringLiteral("Outputs Off")), 2, 0);
    // Row 0 numbers columns 1 to 8. Rows 1 and 2 hold On n and Off n, named as byteBits names them
    // in kFields.
    for (int n = 1; n <= 8; ++n) {
        og->addWidget(makeLabel(outputs, "", QString::number(n)), 0, n, Qt::AlignCenter);
        og->addWidget(makeCheck(outputs, QByteArray("On" + QByteArray::number(n)).constData(), QString()), 1, n);
        og->addWidget(makeCheck(outputs, QByteArray("Off" + QByteArray::number(n)).constData(), QString()), 2, n);
    }
    // An empty stretch row and column keep the grid packed at the top left.
    og->setRowStretch(3, 1);
    og->setColumnStretch(9, 1);
    PageControl1->addTab(outputs, QStringLiteral("Outputs"));

    layoutRecordSheet(sheet, pnlCurrentAccessGroup, "lblAcxDesc", QStringLiteral("Description"), AcxDesc, PageControl1)
        ->setRowStretch(1, 1);

    // Built only after every control named in kFields exists under the sheet.
    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    connect(btnTimeZoneExpansion, &QPushButton::clicked, this, &AccessGroupsPage::btnTimeZoneExpansionClick);
}

QLabel* AccessGroupsPage::RecordPanel() const { return pnlCurrentAccessGroup; }
QWidget* AccessGroupsPage::DescriptionEdit() const { return AcxDesc; }

void AccessGroupsPage::Show()
{
    const int i = index();
    // The index counts from 0 and the panel from 1: index 0 shows "1".
    pnlCurrentAccessGroup->setText(QString::number(i + 1));
    fields_->show(i);
    markShown();
    tzMask_.show(i);
}

void AccessGroupsPage::Store()
{
    // Nothing is stored when showsCurrentRecord() is false or mayStore(false) refuses.
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    const std::optional<EntryProblem> problem = fields_->store(i);
    // The mask is stored even when the fields report a problem. The problem is reported only after
    // both writes.
    tzMask_.store(i);
    reportEntryProblem(problem);
}

// Resets only the record at the current index.
void AccessGroupsPage::RestoreDefaults() { AccessGroups.RestoreRecord(std::size_t(index())); }

void AccessGroupsPage::btnTimeZoneExpansionClick()
{
    // Edits AccessGroupTzMask, the same mask tzMask_ shows and stores.
    ctx_.EditMask(btnTimeZoneExpansion->text(), AccessGroupTzMask);
}

} // namespace editor
