/*
 * Declares the Dialler tab page over the single dialler record, a QObject so its constructor can
 * connect signals to it. The public pointers expose the sub-notebook, the prefix field and the
 * radio groups, and ShowDialHelp is the hook the "?" button runs.
 */
#pragma once
#include "editor/ConfigPage.h"
#include "editor/TimeOfDayField.h"

#include <QObject>

#include <functional>

class QLineEdit;

namespace editor {

class PageNotebook;
class RadioGroup;

// The Dialler tab: the single dialler record.
class DiallerPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    DiallerPage(QWidget* sheet, const PageContext& context);

    void Show() override;
    void Store() override;
    void RestoreDefaults() override;
    void ApplyLayout(bool extended) override;

    std::function<void()> ShowDialHelp; // Button1 ("?")

    PageNotebook* PageControl8;
    QLineEdit* Prefix;
    RadioGroup *ModeGrp, *ProtGrp;

private:
    std::unique_ptr<BindingSet> fields_, prefix_;
    std::unique_ptr<TimeOfDayField> testTime_;
};

} // namespace editor
