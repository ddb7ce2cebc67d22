/*
 * Builds the Scenarios sheet (a description, a digit-only scene edit and a masked retry count) and
 * binds them through kFields to the Scenarios record at index(). Show labels the panel with the
 * one-based number and fills the controls. Store writes them back only while the page still shows
 * the current record and storing is allowed, and passes any entry problem to reportEntryProblem.
 */
#include "editor/ScenariosPage.h"

#include "config/model/ScenarioSection.h"
#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace editor {

namespace {
using R = ScenarioRecord;
constexpr SectionId S = SectionId::Scenarios;
// Each entry names a control by its object name; control("Trys") below fetches the one bound under
// that name.
constexpr FieldBinding kFields[] = {
    textField("ScenDesc", S, R::Name, 100),
    textField("Scene", S, R::Instructions, 16),
    numberField("Trys", S, R::Retries, 0, 255),
};
} // namespace

ScenariosPage::ScenariosPage(QWidget* sheet, const PageContext& context, int* scenarioIndex)
    : QObject(sheet)
    , ConfigPage(context, scenarioIndex)
{
    pnlCurrentScenario = new editor::RecordPanel("pnlCurrentScenario", QStringLiteral("1"), sheet);
    ScenDesc = makeEdit(sheet, "ScenDesc", 320);
    QLineEdit* scene = makeEdit(sheet, "Scene", 200);
    scene->setToolTip(QStringLiteral("The Scene"));
    // A digit string: every character a digit.
    scene->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,16}")), scene));

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentScenario, 0, 0);
    grid->addWidget(makeLabel(sheet, "lblScenDesc", QStringLiteral("Description")), 0, 1);
    grid->addWidget(ScenDesc, 0, 2);
    grid->addWidget(makeLabel(sheet, "lblScene", QStringLiteral("Scenario")), 1, 1);
    grid->addWidget(scene, 1, 2);
    grid->addWidget(makeLabel(sheet, "lblTrys", QStringLiteral("Re-tries")), 2, 1);
    grid->addWidget(makeMask(sheet, "Trys", "999"), 2, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);

    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    // The cast holds because the Trys control is the MaskEdit created for the grid above.
    auto* trys = static_cast<MaskEdit*>(fields_->control("Trys"));
    // Mask entry errors are reported as they are raised, tied to the Trys field.
    connect(trys, &MaskEdit::entryErrorRaised, this,
            [this, trys](int code) { reportEntryProblem(EntryProblem{trys, code}); });
}

QLabel* ScenariosPage::RecordPanel() const { return pnlCurrentScenario; }
QWidget* ScenariosPage::DescriptionEdit() const { return ScenDesc; }

void ScenariosPage::Show()
{
    const int i = index();
    // Records are numbered from 1 for the operator: index 0 shows "1".
    pnlCurrentScenario->setText(QString::number(i + 1));
    fields_->show(i);
    markShown();
}

void ScenariosPage::Store()
{
    // Without right 18 this page refuses silently.
    if (!showsCurrentRecord() || !mayStore(true))
        return;
    reportEntryProblem(fields_->store(index()));
}

void ScenariosPage::RestoreDefaults() { Scenarios.RestoreRecord(std::size_t(index())); }

} // namespace editor
