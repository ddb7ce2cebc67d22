#pragma once
#include "editor/ConfigPage.h"
#include "editor/LinkedFlags.h"

#include <QObject>

class QLabel;
class QLineEdit;

namespace editor {

class PageNotebook;
class RecordPanel;

// The Keypads tab: one of the eight keypads, with its key bits in each area.
class KeypadsPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    KeypadsPage(QWidget* sheet, const PageContext& context, int* keypadIndex);

    void Show() override;  // ShowKeypadRecord
    void Store() override; // StoreKeypadRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    editor::RecordPanel* pnlCurrentKeypad;
    QLineEdit* KbdDesc;
    PageNotebook* PageControl7;

private:
    std::unique_ptr<BindingSet> fields_;
    LinkedFlags links_;
};

} // namespace editor
