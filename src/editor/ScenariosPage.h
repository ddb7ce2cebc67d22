/*
 * Declares the page object for one scenario record. Its panel and description edit are public for
 * the shared page machinery, while its field bindings are private and owned by the page.
 */
#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

class QLabel;
class QLineEdit;

namespace editor {

class RecordPanel;

// The Scenarios tab: one of the four dialler scenarios.
class ScenariosPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    ScenariosPage(QWidget* sheet, const PageContext& context, int* scenarioIndex);

    void Show() override;
    void Store() override;
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    editor::RecordPanel* pnlCurrentScenario;
    QLineEdit* ScenDesc;

private:
    std::unique_ptr<BindingSet> fields_;
};

} // namespace editor
