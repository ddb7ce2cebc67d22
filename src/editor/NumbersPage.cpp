/*
 * Builds the Telephone Numbers tab and moves one phone-number record between its widgets and the
 * PhoneNumbers section. Show fills the record panel, the fields and the number from the record at
 * index(). Store writes them back only when the page still shows the current record and mayStore
 * allows it. The kFields bindings and the dial string in kNumber sit in separate binding sets, so
 * a number that fails dialStringValid can be left out while the rest is stored. ApplyLayout picks
 * which of the two mode groups is visible, and both are bound to the same ReportingMode field.
 */
#include "editor/NumbersPage.h"

#include "config/model/PhoneNumberSection.h"
#include "editor/DialString.h"
#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "editor/RadioGroup.h"
#include "editor/RecordPanel.h"
#include "platform/MessageCodes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editor {

namespace {
using R = PhoneNumberRecord;
constexpr SectionId S = SectionId::PhoneNumbers;
// Item k of the 1A group maps to kModes1A[k], so each of the 15 items stands for the mode equal to
// its own position.
constexpr int kModes1A[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// The 1B/1C group maps six items onto the 1A mode numbers. Voice is item 3 and maps to 4, and 4+2
// DTMF is item 4 and maps to 13, so a record keeps the same value whichever layout edits it. A
// stored 3 (Pager) matches no item here.
constexpr int kModes1BC[] = {0, 1, 2, 4, 13, 14};

// A mode no item maps shows no item and is kept until the operator picks one.
constexpr FieldBinding kFields[] = {
    textField("NumbDesc", S, R::Name, 100),
    choiceField("rgVQ64NumbMode", S, R::ReportingMode, kModes1A),
    choiceField("rgVQ64RNumbMode", S, R::ReportingMode, kModes1BC),
    checkField("NumbProg", S, 119), checkField("NumbBlind", S, 120), checkField("CIDGrps", S, 121),
    checkField("NumbRest", S, 122), checkField("NumbTest", S, 123), checkField("ChkPrefix", S, 124),
    checkField("cbLongDTMF", S, 125), checkField("cbKissoff", S, 126),
};
constexpr FieldBinding kNumber[] = {textField("Number", S, R::Number, 16)};
} // namespace

NumbersPage::NumbersPage(QWidget* sheet, const PageContext& context, int* phoneIndex)
    : QObject(sheet)
    , ConfigPage(context, phoneIndex)
{
    pnlCurrentPhone = new editor::RecordPanel("pnlCurrentPhone", QStringLiteral("1"), sheet);
    NumbDesc = makeEdit(sheet, "NumbDesc", 320);
    Number = makeMask(sheet, "Number", "!");
    btnHelp = new QPushButton(QStringLiteral("?"), sheet);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setMaximumWidth(30);
    rgVQ64NumbMode = new RadioGroup(QStringLiteral("Mode"),
                                    {"None", "Contact ID", "Domestic", "Pager", "Voice", "4+2 A-10", "4+2 B-10",
                                     "4+2 C-10", "4+2 D-10", "4+2 A-20", "4+2 B-20", "4+2 C-20", "4+2 D-20",
                                     "4+2 DTMF", "Callback"},
                                    sheet, 3);
    rgVQ64NumbMode->setObjectName(QStringLiteral("rgVQ64NumbMode"));
    // Its labels follow kModes1BC item for item, matching the 1A labels of the same mode numbers.
    rgVQ64RNumbMode = new RadioGroup(QStringLiteral("Mode"),
                                     {"None", "Contact ID", "Domestic", "Voice", "4+2 DTMF", "Callback"}, sheet, 2);
    rgVQ64RNumbMode->setObjectName(QStringLiteral("rgVQ64RNumbMode"));
    QWidget* options = makeCheckGroup(sheet, "grpNumberOptions", QStringLiteral("Options"),
                                      {{"NumbProg", "Call Progress"}, {"NumbBlind", "Dial Blind"},
                                       {"CIDGrps", "Use CID Groups"}, {"NumbRest", "Send Restores"},
                                       {"NumbTest", "Send Test Calls"}, {"ChkPrefix", "Use Prefix Number"},
                                       {"cbLongDTMF", "Long DTMF"}, {"cbKissoff", "Ignore Domestic Kissoff"}});

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentPhone, 0, 0);
    grid->addWidget(makeLabel(sheet, "lblNumbDesc", QStringLiteral("Description")), 0, 1);
    grid->addWidget(NumbDesc, 0, 2, 1, 2);
    grid->addWidget(makeLabel(sheet, "lblNumber", QStringLiteral("Number")), 1, 1);
    grid->addWidget(Number, 1, 2);
    grid->addWidget(btnHelp, 1, 3);
    grid->addWidget(rgVQ64NumbMode, 2, 1, 1, 3);
    grid->addWidget(rgVQ64RNumbMode, 3, 1, 1, 3);
    grid->addWidget(options, 2, 4, 2, 1);
    // Row 4 and column 5 take the spare space, which keeps the controls packed at the top left;
    // the two mode groups share rows 2 and 3, and ApplyLayout hides one of them.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(5, 1);

    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    number_ = std::make_unique<BindingSet>(sheet, kNumber);
    // ShowDialHelp may be left empty by the owner, so it is tested before the call.
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (ShowDialHelp)
            ShowDialHelp();
    });
    // Warns only when the operator changed the text since the last show. The text stays in the
    // edit, and Store later declines to write it.
    connect(Number, &QLineEdit::editingFinished, this, [this] {
        if (Number->isModified() && !dialStringValid(Number->text()))
            ctx_.showMessage(dialStringErrorText(), QString(), msgbox::Buttons::Ok | msgbox::Icon::Warning);
    });
}

QLabel* NumbersPage::RecordPanel() const { return pnlCurrentPhone; }
QWidget* NumbersPage::DescriptionEdit() const { return NumbDesc; }

void NumbersPage::ApplyLayout(bool extended)
{
    rgVQ64NumbMode->setVisible(!extended);
    rgVQ64RNumbMode->setVisible(extended);
}

void NumbersPage::Show()
{
    const int i = index();
    pnlCurrentPhone->setText(QString::number(i + 1));
    fields_->show(i);
    number_->show(i);
    // Cleared so a number just loaded from the record cannot raise the leave-field warning until
    // the operator edits it.
    Number->setModified(false);
    markShown();
}

void NumbersPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    const int i = index();
    // The problem from the other fields is held and reported only after the number step, so it
    // does not keep a valid number from being stored.
    const std::optional<EntryProblem> problem = fields_->store(i);
    // A number with other characters (reported when the field was left) is
    // not stored: the record keeps the last good one.
    if (dialStringValid(Number->text()))
        number_->store(i);
    reportEntryProblem(problem);
}

// Resets only the record at the current index; nothing in this method refreshes the widgets.
void NumbersPage::RestoreDefaults() { PhoneNumbers.RestoreRecord(std::size_t(index())); }

} // namespace editor
