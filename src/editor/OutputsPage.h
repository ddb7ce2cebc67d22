#pragma once
#include "editor/ConfigPage.h"
#include "editor/LinkedFlags.h"

#include <QObject>

class QGroupBox;

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editor {

class PageNotebook;
class RecordPanel;

// The Outputs tab: one of the eight outputs, with its links in each area.
class OutputsPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    OutputsPage(QWidget* sheet, const PageContext& context, int* outputIndex);

    void Show() override;  // ShowOutputRecord
    void ApplyLayout(bool extended) override;
    void Store() override; // StoreOutputRecord
    void RestoreDefaults() override;
    QLabel* RecordPanel() const override;
    QWidget* DescriptionEdit() const override;

    // The shown output's two time-zone masks, edited through the two buttons.
    std::uint8_t OutputAllowedTzMask = 0;
    std::uint8_t OutputAutoTzMask = 0;
    void OutputTZ1BtnClick();
    void OutputTZ2BtnClick();

    editor::RecordPanel* pnlCurrentOutput;
    QLineEdit* OutputDesc;
    PageNotebook* PageControl5;
    QGroupBox* grpOutputsPA;
    QPushButton *OutputTZ1Btn, *OutputTZ2Btn;
    std::array<QListWidget*, 4> AreaChecks{}; // OutAChecks to OutDChecks

private:
    std::unique_ptr<BindingSet> fields_;
    LinkedFlags links_;
    WorkingByte allowedTzMask_;
    WorkingByte autoTzMask_;
};

} // namespace editor
