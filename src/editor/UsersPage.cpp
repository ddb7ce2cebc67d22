/*
 * Builds and runs the Users tab for one user record or for the installer record, chosen by the
 * shared index. The constructor creates the widgets, lays them out and binds them through two
 * tables: kCommon for the fields every record has and kUsersOnly for the ones the installer lacks.
 * Show fills the widgets from Users.Current() and hides whatever the record kind and the stored
 * user type rule out. Store writes the widgets back using the same split. rgUserTypeClick writes
 * the type byte on the click itself rather than waiting for Store. The pendant code goes through
 * pendant_, outside the binding tables.
 */
#include "editor/UsersPage.h"

#include "config/model/UserSection.h"
#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "editor/RadioGroup.h"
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
// Message numbers passed to ctx_.messageText for the lblDetails caption: one for the installer and
// one for every other user.
constexpr int MsgInstaller = 127;
constexpr int MsgUser = 128;
constexpr int InstallerIndex = int(UserSection::InstallerIndex);
constexpr int FirstTypedUser = 20; // users 21 to 100 choose their type

constexpr FieldBinding kCommon[] = {
    textField("UserDetail", SectionId::Users, UserRecord::Name, 100),
    textField("UserCode", SectionId::Users, UserRecord::AccessCode, 6),
};
// The installer has no access group and no report codes.
constexpr FieldBinding kUsersOnly[] = {
    numberField("AcxGrp", SectionId::Users, UserRecord::AccessGroup, 0, 20),
    numberField("UsArm", SectionId::Users, UserRecord::ArmCode, 0, 255),
    numberField("UsDis", SectionId::Users, UserRecord::DisarmCode, 0, 255),
};
} // namespace

UsersPage::UsersPage(QWidget* sheet, const PageContext& context, int* userIndex)
    : QObject(sheet)
    , ConfigPage(context, userIndex)
    , pendant_(nullptr, 0xFF)
{
    pnlCurrentUser = new editor::RecordPanel("pnlCurrentUser", QStringLiteral("1"), sheet);
    lblDetails = makeLabel(sheet, "lblDetails", QStringLiteral("User"));
    UserDetail = makeEdit(sheet, "UserDetail", 320);
    lblAccess = makeLabel(sheet, "lblAccess", QStringLiteral("Access Code"));
    UserCode = makeMask(sheet, "UserCode", "999999", QStringLiteral("Access Code (up to 6 digits)"));
    lblGroup = makeLabel(sheet, "lblGroup", QStringLiteral("Access Group"));
    AcxGrp = makeMask(sheet, "AcxGrp", "99");
    Grp42 = makeGroup(sheet, "Grp42", QStringLiteral("4+2 Codes"));
    UsArm = makeMask(Grp42, "UsArm", "KK");
    UsDis = makeMask(Grp42, "UsDis", "KK");
    grpPendInf = makeGroup(sheet, "grpPendInf", QStringLiteral("Pendant Code"));
    edtPendInf = makeMask(grpPendInf, "edtPendInf", "!");
    edtPendInf->setMaximumWidth(200);
    rgUserType = new RadioGroup(QStringLiteral("User Type"), {QStringLiteral("Keypad"), QStringLiteral("Radio")}, sheet);
    rgUserType->setObjectName(QStringLiteral("rgUserType"));
    // pendant_ was constructed without an edit box because edtPendInf did not exist yet. Now that
    // it does, pendant_ is rebuilt around it with the same 0xFF argument.
    pendant_ = RadioCodeField(edtPendInf, 0xFF);

    auto* g42 = new QGridLayout(Grp42);
    g42->addWidget(makeLabel(Grp42, "lblUsArm", QStringLiteral("Arm")), 0, 0);
    g42->addWidget(UsArm, 0, 1);
    g42->addWidget(makeLabel(Grp42, "lblUsDis", QStringLiteral("Disarm")), 1, 0);
    g42->addWidget(UsDis, 1, 1);
    (new QHBoxLayout(grpPendInf))->addWidget(edtPendInf);

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentUser, 0, 0);
    grid->addWidget(lblDetails, 0, 1);
    grid->addWidget(UserDetail, 0, 2, 1, 2);
    grid->addWidget(lblAccess, 1, 1);
    grid->addWidget(UserCode, 1, 2);
    grid->addWidget(lblGroup, 2, 1);
    grid->addWidget(AcxGrp, 2, 2);
    grid->addWidget(Grp42, 3, 1, 1, 2);
    grid->addWidget(grpPendInf, 4, 1, 1, 2);
    // rgUserType spans rows 1 to 3 of column 3, beside the access code, access group and 4+2 rows.
    grid->addWidget(rgUserType, 1, 3, 3, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);

    common_ = std::make_unique<BindingSet>(sheet, kCommon);
    usersOnly_ = std::make_unique<BindingSet>(sheet, kUsersOnly);
    reportEntryErrorsOf(this, sheet);

    connect(rgUserType, &RadioGroup::itemClicked, this, &UsersPage::rgUserTypeClick);
    connect(edtPendInf, &QLineEdit::returnPressed, this, [this] { ctx_.startFromCodeBox(); });
}

QLabel* UsersPage::RecordPanel() const { return pnlCurrentUser; }
QWidget* UsersPage::DescriptionEdit() const { return UserDetail; }

void UsersPage::Show()
{
    const int i = index();
    // The record is read before the installer check, so its UserType byte sets the radio item at
    // every index, including where the group is hidden.
    const UserRecord& r = Users.Current()[std::size_t(i)];
    pnlCurrentUser->setText(QString::number(i + 1));
    // The panel access code is a secret for whoever may not change it.
    const bool mayChange = ctx_.hasRight(operators::ChangeConfiguration);
    UserCode->setEchoMode(mayChange ? QLineEdit::Normal : QLineEdit::Password);
    // Without the right, the code shows as password characters and cannot be edited. With the
    // right, it is plain and editable.
    UserCode->setReadOnly(!mayChange);
    common_->show(i);
    markShown();
    const int type = r.u8(UserRecord::UserType);
    // The group is visible only from index 20 up to InstallerIndex - 1, which the panel shows as
    // user 21 and up. For example, index 19 (shown as 20) hides it and index 20 (shown as 21)
    // shows it. The type byte still steers the visibility of lower users.
    rgUserType->setVisible(i >= FirstTypedUser && i < InstallerIndex);
    // Any nonzero stored type selects item 1 (Radio); only 0 selects item 0 (Keypad).
    rgUserType->setItemIndex(type == 0 ? 0 : 1);
    // For the installer, the panel, 4+2 codes, access group, pendant box and type are hidden. The
    // access code row is forced visible, and usersOnly_ is neither shown nor stored.
    if (i == InstallerIndex) {
        for (QWidget* w : std::initializer_list<QWidget*>{pnlCurrentUser, Grp42, lblGroup, AcxGrp, grpPendInf, rgUserType})
            w->hide();
        lblAccess->show();
        UserCode->show();
        lblDetails->setText(ctx_.messageText(MsgInstaller));
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{pnlCurrentUser, Grp42, lblGroup, AcxGrp})
            w->show();
        lblDetails->setText(ctx_.messageText(MsgUser));
        // The type swaps the access code for the pendant code. Type 0 shows only the access code
        // row; any other value shows only the pendant box.
        grpPendInf->setVisible(type != 0);
        lblAccess->setVisible(type == 0);
        UserCode->setVisible(type == 0);
        usersOnly_->show(i);
    }
    // pendant_ is filled for every record, the installer included, even while its group is hidden.
    pendant_.show(r.bytes, UserRecord::PendantCode, ctx_.messageText(msgtext::Vacant));
}

void UsersPage::Store()
{
    // Nothing is written unless the widgets still show the current record and mayStore(true)
    // allows it.
    if (!showsCurrentRecord() || !mayStore(true))
        return;
    const int i = index();
    UserRecord& r = Users.Current()[std::size_t(i)];
    // The common table's problem is kept first. A usersOnly_ problem replaces it only when it is
    // empty, so the reported problem comes from the first table that failed.
    std::optional<EntryProblem> problem = common_->store(i);
    // A rejected pendant code is reported straight away, separately from the binding problem
    // reported at the end. The pendant is stored for the installer too.
    if (!pendant_.store(r.bytes, UserRecord::PendantCode))
        reportBadCode();
    if (i != InstallerIndex)
        if (auto p = usersOnly_->store(i); p && !problem)
            problem = p;
    reportEntryProblem(problem);
}

void UsersPage::RestoreDefaults() { Users.RestoreRecord(std::size_t(index())); }

void UsersPage::rgUserTypeClick(int item)
{
    if (!showsCurrentRecord() || !mayStore(true))
        return;
    // The clicked item index becomes the type byte (0 Keypad, 1 Radio) under the same guard as
    // Store. Only the pendant box is toggled here; the access code row follows the new type the
    // next time Show runs.
    Users.Current()[std::size_t(index())].setU8(UserRecord::UserType, std::uint8_t(item));
    grpPendInf->setVisible(item == 1);
}

} // namespace editor
