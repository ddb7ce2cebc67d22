#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace editor {

class RadioGroup;
class RecordPanel;

// The Telephone Numbers tab: one of the six numbers the dialler calls.
class NumbersPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    NumbersPage(QWidget* sheet, const PageContext& context, int* phoneIndex);

    void Show() override;
    void Store() override;
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;
    void ApplyLayout(bool extended) override;

    // The dial-string help ("?").
    std::function<void()> ShowDialHelp;

    editor::RecordPanel* pnlCurrentPhone;
    QLineEdit *NumbDesc, *Number;
    RadioGroup *rgVQ64NumbMode, *rgVQ64RNumbMode;
    QPushButton* btnHelp;

private:
    // Number is bound apart: a number with other characters is refused.
    std::unique_ptr<BindingSet> fields_, number_;
};

} // namespace editor
